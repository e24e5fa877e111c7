#pragma once

#include "framework/pickers/EntryDateEdit.h"

#include "framework/numbers/TypedNumber.h"
#include "framework/pages/CodePick.h"
#include "framework/pickers/ReloadingComboBox.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vadu::framework {

class DataSet;

// A code edit, a "…" button and the read-only name beside it, on one line.
struct CodeWithName {
    QWidget* box;
    QLineEdit* code;
    QToolButton* button;
};

// Makes the editors of a record page, each bound to its field of the page's dataset, named
// "edt" (edits) or "cbb" (drop-downs) + the field, and kept by field (without regard to case)
// as the editor a refusal of that field sends the focus to.
class BoundEditors {
public:
    using Items = std::vector<std::pair<QString, QString>>;

    BoundEditors(DataSet* data, CodePicker picker);

    // `maxLength` 0: no limit.
    QLineEdit* text(QWidget* parent, const QString& field, int maxLength = 0);
    QComboBox* choice(QWidget* parent, const QString& field, const Items& items);
    // A drop-down of a dictionary kept on another page, read again whenever it drops down.
    QComboBox* dictionary(QWidget* parent, const QString& field, ReloadingComboBox::Source source);
    EntryDateEdit* date(QWidget* parent, const QString& field);
    // A typed number under `rule`, blank for none.
    QLineEdit* number(QWidget* parent, const QString& field, const NumberRule& rule);
    // A measure (height in cm, weight in kg): one decimal, 0 to 1000, blank for none.
    QLineEdit* measure(QWidget* parent, const QString& field, const QString& caption);
    // Whether every typed number reads under its rule. The record's save is an operation, not
    // a post of the dataset, so it checks here first: the first refused text is shown with
    // the parse's message, its tab brought to the front and the edit focused.
    bool checkNumbers() const;
    // Whether every text of the record fits its column, checked before that save too: the
    // first too long is refused naming the caption of its box, which takes the focus.
    bool checkTexts() const;
    // The code edit of `field` with its button and `nameField` beside it.
    CodeWithName codeWithName(QWidget* parent, const QString& field, const QString& nameField);
    // A code with its name, picked from the pick's list while the row is added or edited; a
    // code typed instead fills the name as the pick would.
    QWidget* picked(QWidget* parent, const CodePick& pick);
    // Keeps an editor made elsewhere as the editor of `field`.
    void remember(const QString& field, QWidget* editor);

    DataSet* dataSet() const { return data_; }
    // The editor of `field`, if one was made.
    QWidget* editorOf(const QString& field) const { return editors_.value(field.toLower()); }
    // The line edit of `field`, if one was made.
    QLineEdit* edit(const QString& field) const;

private:
    DataSet* data_;
    CodePicker picker_;
    QHash<QString, QWidget*> editors_;
    std::vector<std::pair<QLineEdit*, NumberRule>> numbers_;
};

} // namespace vadu::framework
