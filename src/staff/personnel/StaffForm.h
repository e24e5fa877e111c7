#pragma once

#include "framework/pickers/PickerQuery.h"
#include "framework/pickers/ReloadingComboBox.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace vadu::framework {
class DataSet;
}

namespace vadu::staff {

// Lays out captioned edits of the staff row, row by row in a grid of `columns` caption/edit
// pairs, each edit bound to its field and registered (by the field in lower case) as the edit
// refusals of that field go to.
class StaffForm {
public:
    // Runs a pick list (query, captions) and answers the chosen code and name, or false.
    using Pick =
        std::function<bool(const framework::PickerQuery&, const QStringList&, QVariantList&)>;
    StaffForm(QWidget* parent, int columns, framework::DataSet* data,
              QHash<QString, QWidget*>* edits, Pick pick);

    QGridLayout* grid() const { return grid_; }
    int row() const { return row_; }
    // Places `edit` with its caption (none when empty) over `span` caption/edit pairs, on a new
    // row when the current one has no room.
    void add(const QString& caption, QWidget* edit, int span = 1);
    void newRow();

    QLineEdit* line(const QString& caption, const char* field, int length, int span = 1);
    QDateEdit* date(const QString& caption, const char* field);
    QComboBox* combo(const QString& caption, const char* field,
                     const std::vector<std::pair<QString, QString>>& items);
    // A drop-down of a dictionary kept on another page, read again whenever it drops down.
    QComboBox* dictionary(const QString& caption, const char* field,
                          framework::ReloadingComboBox::Source source);
    // A measure (height, weight): one decimal, 0 to 999, blank for none.
    QLineEdit* number(const QString& caption, const char* field);
    // A code with a pick button and its name beside it; the pick fills both.
    QLineEdit* picker(const QString& caption, const char* field, const char* nameField,
                      std::function<framework::PickerQuery()> query, const QStringList& captions);

private:
    template <typename Edit>
    Edit* placed(const QString& caption, const char* field, Edit* edit, int span = 1);

    QWidget* parent_;
    QGridLayout* grid_;
    int columns_;
    framework::DataSet* data_;
    QHash<QString, QWidget*>* edits_;
    Pick pick_;
    int row_ = 0;
    int column_ = 0;
};

} // namespace vadu::staff
