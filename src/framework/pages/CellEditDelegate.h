#pragma once

#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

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

    bool isDateTime(int column) const { return allDateTime_ || dateTimeColumns_.contains(column); }
};

} // namespace vadu::framework
