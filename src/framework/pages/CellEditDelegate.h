#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace vadu::framework {

// The one editing behaviour of every in-place grid cell; each grid delegate derives from it.
// - An editor remembers what it showed when it opened: left holding that (a Tab through the
//   cell, a stored value that is not among a drop-down's choices, an empty date), it writes
//   nothing, so passing through a cell never changes it.
// - Date columns (setDateColumn) are edited with the program's date box ("yyyy-MM-dd", a
//   calendar, an empty cell blank) and date-time columns (setDateTimeColumn) with its
//   date-time box (shown as "yyyy-MM-dd HH:mm" and read by the one table of typed dates and
//   times; a moment kept as text is written back as such text).
//   A typed date or moment no calendar has is refused as
//   a page's date box refuses it: nothing is written, the grid tells the refusal and opens
//   the cell again with the typed text.
// - Up and Down leave the editor for the row above or below in every cell (a date box or a
//   drop-down would step its value instead); Alt+Down still opens a calendar or a list.
// - A message box over the grid does not close the open editor.
// - The wheel over an open drop-down or date box scrolls the grid; it never steps the value.
// - A pick column (setPickColumn) holds a code from a list: its editor carries a pick icon
//   that shows the list, and a code typed into the cell is a pick from the same list when
//   the editor is committed (framework::TypedCodeLookup): the code it is, exactly after
//   trimming, is written with what the pick fills; one the list does not offer is refused
//   with its message, nothing is written, and the cell opens again with the typed text.
// Derived delegates show and write their own editors through showInEditor and
// writeFromEditor; the base's setEditorData and setModelData wrap them.
class CellEditDelegate : public QStyledItemDelegate {
public:
    explicit CellEditDelegate(QObject* parent);

    void setMaxLength(int column, int length) { maxLengths_[column] = length; }
    void setDateColumn(int column) { dateColumns_.insert(column); }
    void setDateTimeColumn(int column) { dateTimeColumns_.insert(column); }
    // Every cell this delegate edits is a date-time (a delegate given to one field with
    // DataGrid::setFieldDelegate, wherever the field is shown).
    void setAllDateTime() { allDateTime_ = true; }

    // The page's pick for the cell being edited: shows the list (or, while a typed code is
    // looked up, answers it), fills the row as a pick does, and answers the picked code.
    using CellPick = std::function<std::optional<QString>()>;
    // Makes `column` a pick column: its list is `pick`; a code it does not offer is refused
    // with "[code]不存在,请查证!", or with the answer of `refusal` for it (the reason a
    // stopped or taken code cannot be had) when that is not empty.
    using CellRefusal = std::function<QString(const QString& code)>;
    void setPickColumn(int column, CellPick pick, CellRefusal refusal = {});

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const final;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const final;

    // What an editor holds, as compared with what it showed: its text for text, date and
    // drop-down editors, its user property otherwise.
    static QVariant editorValue(const QWidget* editor);

protected:
    // Puts the cell's value into the editor (the base: dates, date-times, then Qt's way).
    virtual void showInEditor(QWidget* editor, const QModelIndex& index) const;
    // Writes the editor's value to the cell; only called when the editor holds something
    // other than what it showed and no typed date in it was refused.
    virtual void writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QHash<int, int> maxLengths_;
    QSet<int> dateColumns_;
    QSet<int> dateTimeColumns_;
    bool allDateTime_ = false;
    struct PickColumn {
        CellPick pick;
        CellRefusal refusal;
    };
    QHash<int, PickColumn> pickColumns_;

    // Looks a code typed into a pick column up; false when it was refused (told and the cell
    // opened again), true when the picked code was written or nothing was typed.
    bool takeTypedCode(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;

    bool isDateTime(int column) const { return allDateTime_ || dateTimeColumns_.contains(column); }
};

} // namespace vadu::framework
