#pragma once

#include "framework/dataset/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vadu::framework {

class EntryDateEdit;

// Keeps one widget and one field of a DataSet's current row in step. Showing the value and
// the widget's access are refreshed apart:
// - the value is shown when the row, the value or the dataset as a whole changes, never while
//   the widget's own change is being written (that write may put the row into Edit, and the
//   box being typed into must not get the old value back under the typing);
// - the access follows the dataset's state and the field: the widget is read-only while the
//   dataset cannot be changed (closed, read-only, no row) and always while the Field is
//   read-only. A box filled only by code or a picker is made so on its Field, never on the
//   widget, whose read-only flag the binding sets itself.
// The operator's change is written to the dataset at once (which enters Edit). A binding is a
// child of its widget and ends with it.
class FieldBinding : public QObject {
    Q_OBJECT

public:
    FieldBinding(QWidget* widget, DataSet* dataSet, const QString& field);
    DataSet* dataSet() const { return dataSet_; }
    const QString& fieldName() const { return field_; }

protected:
    // Puts the current value into the widget.
    virtual void show(const QVariant& value) = 0;
    virtual void setEditable(bool editable) = 0;
    // Writes the operator's value; returns false when the dataset refused it (the widget
    // then shows the dataset's value again).
    bool store(const QVariant& value);
    // Shows the value and applies the access.
    void refresh();
    void showValue();
    void applyAccess();
    bool loading() const { return loading_; }
    // The value as the field's kind shows it ("85.00" for an amount); empty when the field has
    // no kind or the value is no number.
    QString kindText(const QVariant& value) const;

private:
    QPointer<DataSet> dataSet_;
    QString field_;
    bool loading_ = false;
    bool storing_ = false;
};

// Text edits: the text as the value ("" for null); a number of a column with a kind shows as
// the kind shows it.
FieldBinding* bindLineEdit(QLineEdit* edit, DataSet* dataSet, const QString& field);
// Memo edits.
FieldBinding* bindPlainTextEdit(QPlainTextEdit* edit, DataSet* dataSet, const QString& field);
// Check boxes over a flag: checked is `on` ("y"), unchecked `off` ("n").
FieldBinding* bindCheckBox(QCheckBox* box, DataSet* dataSet, const QString& field,
                           const QString& on = QStringLiteral("y"),
                           const QString& off = QStringLiteral("n"));
// Combo boxes over a code: the items are (code, caption) pairs; the caption is shown, the
// code stored. A code that is not among the items shows an empty box.
FieldBinding* bindComboBox(QComboBox* box, DataSet* dataSet, const QString& field,
                           const std::vector<std::pair<QString, QString>>& items);
// A line edit over an amount, price, quantity or rate, which tells empty from 0: the text is
// read by the one parse of typed numbers under `rule` (which the field keeps, so its grid
// cells read typed text the same way). Empty stores NULL, a number stores the number (whole
// numbers when the rule has no decimals); a refused text stores nothing and refuses the
// post with the parse's message, the focus on the edit, so nothing typed is lost or changed.
FieldBinding* bindTypedNumber(QLineEdit* edit, DataSet* dataSet, const QString& field,
                              const NumberRule& rule);
// Date edits: a null date shows an empty box (the edit's minimum date stands for null).
FieldBinding* bindDateEdit(EntryDateEdit* edit, DataSet* dataSet, const QString& field);

// The dataset a widget (an edit or a grid) is bound to, found from the widget or its nearest
// bound parent; nullptr when none. Page actions use it to find the dataset of the focused
// control.
DataSet* boundDataSet(const QWidget* widget);
// The caption a page shows beside `box`, given to the fields bound to it and to the boxes
// inside it (a code with its name), so that a refusal of what is typed there names it as the
// clerk sees it.
void captionBoundFields(QWidget* box, const QString& caption);
void markBound(QWidget* widget, DataSet* dataSet);

} // namespace vadu::framework
