#pragma once

#include "framework/pickers/ReloadingComboBox.h"
#include "members/pages/ShownFields.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vadu::framework {
class DataSet;
}

namespace vadu::members {

// A code field picked from a list, with the picked name beside it.
struct CodePick {
    QString field;     // the code's field
    QString nameField; // the name's field
    QString sql;       // the list: code and name first, ending in a WHERE clause
    QStringList captions;
    // When the row's `narrowField` is filled, only rows whose `narrowColumn` equals it.
    QString narrowField = {};
    QString narrowColumn = {};
    QString orderBy = {};
};

// The statement and bound values of a pick list, narrowed by `narrowValue` (trimmed; ignored
// when empty or the pick has no narrowing).
std::pair<QString, QVariantMap> codePickQuery(const CodePick& pick, const QString& narrowValue);

// A code edit, a "…" button and the read-only name beside it, on one line.
struct CodeWithName {
    QWidget* box;
    QLineEdit* code;
    QToolButton* button;
};

// The editors of the member record, each bound to its field of the page's dataset and named
// "edt" (edits) or "cbb" (drop-downs) + the field. Line edits are kept by field.
class MemberRecordEdits {
public:
    // Opens the shared pick list: sql with bound values, captions; answers the picked code
    // and name, or false.
    using Picker = std::function<bool(const QString& sql, const QVariantMap& binds,
                                      const QStringList& captions, QString* code, QString* name)>;
    using Items = std::vector<std::pair<QString, QString>>;

    MemberRecordEdits(framework::DataSet* data, Picker picker);

    QLineEdit* text(QWidget* parent, const QString& field, bool readOnly = false);
    QComboBox* choice(QWidget* parent, const QString& field, const Items& items);
    // A drop-down of a dictionary kept on another page, read again whenever it drops down.
    QComboBox* dictionary(QWidget* parent, const QString& field,
                          framework::ReloadingComboBox::Source source);
    // A read-only edit showing `field` as `shown` writes it.
    QLineEdit* shown(QWidget* parent, const QString& field, ShownText shown);
    QDateEdit* date(QWidget* parent, const QString& field);
    // A measure (height, weight): one decimal, 0 to 1000, blank for none.
    QLineEdit* measure(QWidget* parent, const QString& field, const QString& caption);
    // The code edit of `field` with its button and `nameField` beside it.
    CodeWithName codeWithName(QWidget* parent, const QString& field, const QString& nameField);
    // A code with its name, picked from the pick's list while the row is edited.
    QWidget* picked(QWidget* parent, const CodePick& pick);

    framework::DataSet* dataSet() const { return data_; }
    // The line edit of `field`, if one was made.
    QLineEdit* edit(const QString& field) const { return edits_.value(field); }

private:
    framework::DataSet* data_;
    Picker picker_;
    QMap<QString, QLineEdit*> edits_;
};

// Labelled editors three to a line of a grid (a red star after a required one's label).
class FormGrid {
public:
    FormGrid(QGridLayout* grid, QWidget* parent) : grid_(grid), parent_(parent) {}
    void add(const QString& label, QWidget* editor, bool required = false);
    // The line the next editor goes on (the current one when it is partly filled).
    int row() const { return row_; }

private:
    QGridLayout* grid_;
    QWidget* parent_;
    int row_ = 0;
    int column_ = 0;
};

} // namespace vadu::members
