#pragma once

#include "framework/dataset/Field.h"
#include "framework/dataset/PackedRow.h"
#include "framework/dataset/RowMatcher.h"
#include "framework/refusal/Refusal.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vadu::framework {

class TableWriter;
class RowStream;
struct StepFailure;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Thrown by a before-handler or a row operation to refuse the step (post, insert, edit,
// delete, cancel, scroll): a refusal like any other (framework::Refused), which also stops the
// step when thrown as Refused. The dataset stays in its state and keeps the operator's edits;
// the refusal becomes lastRefusal() and its text lastError(). A refusal without text means
// the handler has already told the operator.
class DataSetAbort : public Refused {
public:
    DataSetAbort() : Refused(Refusal{}) {}
    explicit DataSetAbort(Refusal refusal) : Refused(std::move(refusal)) {}
    // A refusal told in an information box, with no editor to focus.
    explicit DataSetAbort(const QString& text) : Refused(Refusal::info(text)) {}
};

// A query's rows on the shared connection, edited in place and posted back.
//
// open() returns as soon as the first screenful of rows is read; the remaining rows are read
// on a connection of the dataset's own (see RowStream) and arrive while the event loop runs
// (rowsAboutToBeAppended / rowsAppended). Whatever needs every row waits for them: last(),
// next() at the last row read so far, sort(), sum(), fetchAll() (for locate() see there).
// While a transaction is open on the shared connection, or for an in-memory database, every
// row is read on the shared connection before open() returns, so the dataset sees that
// transaction's own writes. Rows are held packed (see PackedRow), the edited row also as read.
//
// One row is current. Browse, Edit and Insert states work as on a classic desktop dataset:
// edit() or the first setValue() puts the current row into Edit, append() adds a row in
// Insert, post() writes the row to the update table (INSERT, or UPDATE of the changed columns
// by the key columns' original values) and returns to Browse, cancel() drops the pending
// change, remove() deletes the current row. The dataset may read a view or a join: only the
// columns that the update table has are written. A dataset without SQL whose fields are
// defined with defineFields() is a local scratch table: posting keeps the rows in memory only.
//
// Failures: open() throws db::DbError; a failure while the later rows arrive leaves the rows
// read so far, sets lastError() and is shown in an error box. post(), remove(), append() and
// edit() return false with lastFailure() and lastError() (a refusal, also as lastRefusal(), or
// the database's message) and keep the dataset in its state with the edits intact; the caller
// shows it (see showDataSetError in framework/dataset/DataSetErrors.h).
//
// Fields are found by name without regard to case.
class DataSet : public QObject {
    Q_OBJECT

public:
    enum class Event {
        AfterOpen,
        BeforeClose,
        BeforeInsert,
        AfterInsert, // set default values here
        BeforeEdit,
        AfterEdit,
        BeforePost,
        AfterPost,
        BeforeDelete,
        AfterDelete,
        BeforeCancel,
        AfterCancel,
        BeforeScroll,
        AfterScroll,
    };
    enum class Failure { None, Refused, Database };
    using Handler = std::function<void(DataSet&)>;

    explicit DataSet(QObject* parent = nullptr, const QString& name = {});
    ~DataSet() override;

    // --- query ---------------------------------------------------------------------------
    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }
    // Values of the ":name" placeholders of the SQL (always bound, never pasted into it).
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams() { params_.clear(); }

    // Runs the SQL and reads the first rows (or all of them, see above); the first row becomes
    // current. Throws db::DbError.
    void open();
    // Waits until every row of the query has been read.
    void fetchAll();
    // Reads the rest of the rows as fetchAll() does, for an operator who asked for the last
    // row; when that takes more than a moment, the progress window shows over `owner` until
    // the last row is there.
    void fetchToEnd(QWidget* owner);
    // Whether rows of the query are still arriving.
    bool isFetching() const { return stream_ != nullptr; }
    // Closes the dataset. A pending insert or edit is posted first, as a move to another row
    // posts it, and so is a pending row of each detail (setMaster, postDetailFirst): when a
    // post is refused the dataset stays open with its rows and the pending row, and the answer
    // is false with lastFailure(). open() and defineFields() close an open dataset this way
    // and throw that failure (DataSetAbort or db::DbError) when the close is refused.
    bool close();
    // Runs the query again and returns to the row with the same key values when it is still
    // there (otherwise to the same position). A pending change is posted first; when that is
    // refused nothing is read again and the answer is false (see close()).
    bool refresh();
    // A local table with these fields and no rows (no SQL, nothing is written anywhere).
    void defineFields(const QStringList& names);
    // Adds `rows` at the end as rows that were read, not typed: no edit, no events, no
    // position change (a procedure's result shown in a local table). A row's values are in
    // field order; missing ones are null and extra ones are dropped. False, with nothing
    // added, while a row is being edited.
    bool loadRows(const std::vector<QVariantList>& rows);

    // --- posting -------------------------------------------------------------------------
    // The table that post() and remove() write, and the columns that identify a row in it.
    void setUpdateTable(const QString& table, const QStringList& keyFields);
    const QString& updateTable() const { return updateTable_; }
    const QStringList& keyFields() const { return keyFields_; }
    // A serial key column the database fills on insert; read back into the row after post.
    void setAutoIncField(const QString& name) { autoIncField_ = name; }
    // Rows saved by the screen's own operation (its checks and the write in one transaction)
    // instead of the update table: `post` runs in place of the INSERT or UPDATE and may set
    // values of the row, which is still in Insert or Edit; `remove` runs in place of the
    // DELETE. Either refuses by throwing DataSetAbort or fails with db::DbError; the dataset
    // then keeps its state and the edits.
    struct RowOperations {
        Handler post;
        Handler remove;
    };
    void setRowOperations(RowOperations operations) { rowOperations_ = std::move(operations); }
    // The dataset's own INSERT or UPDATE of the current row into its update table, as `post`
    // runs it without row operations: a row operation that only adds a lock or a check around
    // the write calls it inside its own transaction. Throws db::DbError.
    void writeRow();
    // The first text of the current row longer than its column of the update table: the field
    // and the refusal, which names the field by its caption ("[紧急联络人姓名]的内容太长…").
    // post() refuses such a row before any write, its row operations' too; a page whose save
    // is an operation of its own asks here first.
    struct TooLongText {
        QString field;
        QString refusal;
    };
    std::optional<TooLongText> tooLongText() const;

    // --- state ---------------------------------------------------------------------------
    DataSetState state() const { return state_; }
    bool isActive() const { return state_ != DataSetState::Inactive; }
    bool isEditing() const {
        return state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    // True when the operator may change values now (open, not read-only, a row to change).
    bool canModify() const;
    // An edit that outlasts row moves: a page's 新增 or 编辑 until its 保存 or 取消. While it
    // lasts the dataset is writable; a move to another row posts the row (the dataset is back
    // in Browse) and the next row may be changed in the same edit. Beginning it makes the
    // dataset writable, ending it (or setReadOnly(true)) read-only again; either emits
    // stateChanged.
    void beginEditSession();
    void endEditSession();
    bool inEditSession() const { return editSession_; }
    // A cell that may not be changed by the operator although its field may (a built-in row's
    // code and name): the rule is asked per row and field, by grids for their cells' flags.
    using CellRule = std::function<bool(const DataSet& dataSet, int row, int fieldIndex)>;
    void setReadOnlyCells(CellRule rule) { readOnlyCells_ = std::move(rule); }
    // Whether the operator may not change this cell: its field is read-only, or the rule above
    // says so for the row.
    bool isCellReadOnly(int row, int fieldIndex) const;

    // Free number for the screen's own use; the generic page actions leave datasets with
    // a tag above 0 alone.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The name under which the screen offers this dataset to report templates; empty when
    // it is not offered. Only an open dataset with an object name (the component name, given
    // to the constructor) that is a child of the screen is offered, with its visible fields
    // under their display labels.
    const QString& reportName() const { return reportName_; }
    void setReportName(const QString& name) { reportName_ = name; }

    // --- rows and navigation -------------------------------------------------------------
    // The rows read so far (all of them once isFetching() is false).
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // The position of the current row; waits for a located row still on its way (locate()).
    int currentRow() const;
    // The position of the current row as known now: -1 while a located row is on its way.
    int currentRowSoFar() const { return current_; }
    bool hasCurrent() const { return located_ || (current_ >= 0 && current_ < rowCount()); }
    // Each returns false when the move was refused (a pending change that cannot be posted,
    // or a before-scroll handler). A pending change is posted before moving.
    bool first();
    bool last();
    bool next(); // at the last row sets eof() and stays (after waiting for more rows)
    bool prior();
    bool moveTo(int row);
    bool eof() const { return eof_; }
    // Makes the first row whose field equals `value` current; false when there is none (the
    // current row then stays) or the move was refused.
    //
    // While rows are still arriving, a row beyond those read so far is looked up at once by
    // the dataset's query restricted to the value: locate() answers without waiting, and the
    // row's values are there at once (value(), the bound fields, a detail dataset). Its
    // position follows when the rows before it have arrived (currentChanged with the row;
    // before that currentChanged(-1)); whatever needs the position waits for it: currentRow(),
    // next(), prior(), editing and deleting. Several rows with the value, or a value the
    // database may compare otherwise than the dataset (not text in a text column nor an
    // integer in an integer column), are found by waiting for the rows instead. Either way
    // the answer is that of a dataset that has read every row.
    bool locate(const QString& field, const QVariant& value);
    bool bof() const { return bof_; }

    // --- fields --------------------------------------------------------------------------
    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index) const { return *fields_.at(size_t(index)); }
    // The field of that name. While the dataset is closed an unknown name declares the field
    // (its settings apply once a query returns it); when open an unknown name throws.
    Field& field(const QString& name);
    Field* findField(const QString& name) const;
    int fieldIndex(const QString& name) const;
    QStringList fieldNames() const;
    // Convenience: captions for several fields at once.
    void setDisplayLabels(const std::vector<std::pair<QString, QString>>& labels);
    // Only these fields are visible (the others are hidden, also columns a later open
    // brings), shown in this order.
    void showOnlyFields(const QStringList& names);
    // The visible fields' indexes in the order grids and reports show them: the fields of
    // the last showOnlyFields() in its order, then any other visible field in field order.
    std::vector<int> visibleFields() const;

    // --- values --------------------------------------------------------------------------
    QVariant value(const QString& field) const;
    QVariant valueAt(int row, int fieldIndex) const;
    // Every cell of a row in field order, read in one walk over the row and without making
    // values of them (for going through many columns of many rows: valueAt finds each cell
    // from the row's start). A Text cell points into the row and lasts while it does.
    void rowCells(int row, std::vector<PackedRow::Cell>& out) const;
    // Text of a value, empty for null.
    QString text(const QString& field) const { return value(field).toString(); }
    // Number of a value, 0 for null.
    double number(const QString& field) const { return value(field).toDouble(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // Sets a value of the current row, putting it into Edit first when browsing. Returns
    // false when that is refused (read-only, no row, a before-edit handler). setValueAt moves
    // to `row` first. A value the cell holds already changes nothing: no move, no edit.
    // While post() or cancel() tells the row's values (valueChanged, and post's AfterPost
    // handlers) a change is refused, so a hook on those signals never reopens the row.
    bool setValue(const QString& field, const QVariant& value);
    bool setValueAt(int row, int fieldIndex, const QVariant& value);
    // Shows in `row` what another write stored in its table (a total the lines keep), without
    // editing the row or counting it as a change of the operator's.
    void showStoredValue(int row, const QString& field, const QVariant& value);
    // The row's values as read or last posted (the pending change excluded).
    QVariant originalValue(const QString& field) const;
    // Whether the pending change touched this field.
    bool isModified(const QString& field) const;

    // --- editing -------------------------------------------------------------------------
    bool append();
    bool edit();
    bool post();
    void cancel();
    bool remove();
    // remove() in two steps, for a caller that runs the before-delete handlers (which may ask
    // or refuse) before it opens the transaction of the delete: checkRemove() runs them,
    // removeChecked() then deletes without running them again.
    bool checkRemove();
    bool removeChecked();
    const QString& lastError() const { return lastError_; }
    Failure lastFailure() const { return lastFailure_; }
    // The last step's refusal (lastFailure() Refused), with its box and field.
    const Refusal& lastRefusal() const { return lastRefusal_; }
    // Throws the last step's failure again, for a handler whose step failed on this dataset:
    // its refusal as DataSetAbort, a database failure as db::DbError.
    [[noreturn]] void throwLastFailure() const;

    // Sorts all rows by a field; the current row stays current. Posts a pending change first.
    bool sort(int fieldIndex, Qt::SortOrder order);
    // The sum of a numeric field over all rows (nulls count as 0).
    double sum(const QString& field);

    // --- events --------------------------------------------------------------------------
    void on(Event event, Handler handler);

    // --- master and detail ---------------------------------------------------------------
    // Makes this dataset a detail of `master`: whenever the master's current row changes (or
    // it is opened, refreshed or posted) this dataset is re-opened with each parameter set to
    // the master's field of the pair (parameter name, master field name). A pending change
    // of this dataset is posted before the master moves; when that fails the master stays.
    void setMaster(DataSet* master, const std::vector<std::pair<QString, QString>>& links);
    DataSet* master() const { return master_; }
    // Rows of `detail` belong to this dataset's current row although the screen reloads them
    // itself: before this dataset moves to another row or closes, a pending row of `detail`
    // is posted, and a refused post stops the move or the close (setMaster does this too).
    void postDetailFirst(DataSet* detail);

signals:
    void stateChanged(vadu::framework::DataSetState state);
    void currentChanged(int row);
    void valueChanged(int row, int fieldIndex);
    void rowInserted(int row);
    void rowRemoved(int row);
    // Rows or fields replaced as a whole (open, close, refresh, sort).
    void dataReset();
    // Captions, visibility or formats of the fields changed.
    void fieldsChanged();
    // A field was made read-only or writable again.
    void fieldAccessChanged();
    // Rows first..last of the query are about to arrive at the end / have arrived.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended(int first, int last);
    // Every row of the query has been read (also after an error, which is then shown).
    void fetchFinished();

private:
    friend class Field;
    using Row = std::vector<QVariant>;
    // Field values a located row has: (field index, value) pairs.
    using Match = std::vector<std::pair<int, QVariant>>;
    enum class LookAhead { None, One, Unknown };
    // A located row whose position is not known yet: its values, read by a query of its own.
    struct Located {
        RowMatcher matches;
        PackedRow row;
    };

    void fieldLayoutChanged();
    void setState(DataSetState state);
    void fire(Event event);
    bool fireBefore(Event event);
    void setCurrent(int row);
    bool leaveRow();
    bool fail(Failure failure, const QString& message);
    bool fail(const Refusal& refusal);
    bool fail(const StepFailure& failed);
    void clearFailure();
    void requireField(int index, const QString& name) const;
    // The writer of the update table; throws DbError when the dataset names none.
    TableWriter tableWriter() const;
    // Throws the refusal, naming the field by its caption, of a text longer than its column.
    void refuseTooLongTexts(const Row& row) const;
    std::optional<TooLongText> tooLongTextIn(const Row& row) const;
    // Takes the current row out of the buffer (not out of the database) and moves to the row
    // at `next`, or to the last row when fewer remain.
    void dropCurrentRow(int next);
    // Takes the rows that have arrived; with `wait` waits for more (or the end) first.
    void takeRows(bool wait);
    void stopFetching();
    // The first row (from `from` on) that `match` accepts, waiting for rows as needed; -1
    // when there is none.
    int findRow(int from, const std::function<bool(int row)>& match);
    QVariant cell(int row, int fieldIndex) const;
    // A value of the current row (also of a located row on its way).
    QVariant currentCell(int fieldIndex) const;
    RowMatcher matcher(const Match& match) const { return RowMatcher(match, nullTypes_); }
    // Makes the first row with these values current (see locate()).
    bool locateRow(const Match& match);
    // Looks the rows with these values up by the dataset's query restricted to them. One:
    // exactly one, in `found`; Unknown: the query cannot tell (several rows, a value the
    // database compares otherwise, a refused statement, an open transaction).
    LookAhead lookAhead(const Match& match, const RowMatcher& matches, PackedRow& found) const;
    // Waits until a located row has arrived and is current by its position.
    void settleLocated();
    Row unpack(int row) const;
    void applyMasterParams();
    void followMaster();

    QString sql_;
    QVariantMap params_;
    QString updateTable_;
    QStringList keyFields_;
    QString autoIncField_;
    RowOperations rowOperations_;
    bool localOnly_ = false;

    std::vector<std::unique_ptr<Field>> declared_;
    std::vector<Field*> fields_;
    QStringList shownOrder_; // the names of the last showOnlyFields()
    std::vector<PackedRow> rows_;
    std::vector<QMetaType> nullTypes_; // type of a null value per field
    QStringList columnNames_;          // the query's own column names
    int current_ = -1;
    int rowBeforeInsert_ = -1;
    // The current row as it was before Edit (the values post() writes by and cancel() restores).
    Row editBackup_;
    std::unique_ptr<RowStream> stream_;
    quint64 streamId_ = 0;
    bool taking_ = false; // inside takeRows()
    std::optional<Located> located_;
    bool eof_ = true;
    bool bof_ = true;

    DataSetState state_ = DataSetState::Inactive;
    bool readOnly_ = false;
    bool editSession_ = false;
    // Inside a post's or cancel's telling of the row's values (valueChanged for each field,
    // and post's AfterPost): a write that would change a value is refused.
    int announcing_ = 0;
    struct Announcing {
        explicit Announcing(int& depth) : depth_(depth) { ++depth_; }
        ~Announcing() { --depth_; }
        Announcing(const Announcing&) = delete;
        Announcing& operator=(const Announcing&) = delete;
        int& depth_;
    };
    CellRule readOnlyCells_;
    int tag_ = 0;
    QString reportName_;
    QString lastError_;
    Failure lastFailure_ = Failure::None;
    Refusal lastRefusal_;

    std::vector<std::pair<Event, Handler>> handlers_;
    DataSet* master_ = nullptr;
    std::vector<std::pair<QString, QString>> masterLinks_;
};

} // namespace vadu::framework
