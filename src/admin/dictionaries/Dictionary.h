#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace vadu::admin {

// One column of a dictionary's grid.
struct DictionaryColumn {
    enum class Kind { Text, Flag, Number, Choice };
    QString field;
    QString caption;
    int width = 0; // longest text typed into the cell (0: no limit)
    Kind kind = Kind::Text;
    QStringList choices; // Choice: the only values accepted
};

// Where a dictionary's code is in use, which refuses its deletion.
struct InUseTest {
    QString table;  // e.g. HY_Member
    QString field;  // the column holding the code
    QString screen; // named in the refusal: "[code]在【screen】已使用,请查证!"
};

// Everything the dictionary page and its operations need to know of one dictionary: its
// table and key, the texts of its checks, its grid and the values of its new rows.
struct Dictionary {
    QString dataSet; // component name of its dataset (MainData, qryGJ, ...)
    QString table;
    QString codeField;
    QString nameField; // empty: no name check
    QString codeMessage;
    QString nameMessage;
    QString parentField; // a child list: the column holding its parent's code
    QString from;        // "from <table> order by ..." of a list that is not a child list
    std::vector<DictionaryColumn> columns; // shown in the grid, in order
    QString remarkField;                   // a description box bound to this column (empty: none)
    std::optional<InUseTest> inUse;
    bool editTest = true;        // the duplicate test also runs on edit
    bool trimCodeOnEdit = false; // the edit test looks for the trimmed new code
    std::vector<std::pair<QString, QVariant>> newRowValues; // set after an insert

    int columnOf(const QString& field) const;
    // "select <the grid's columns, then the description and parent columns> " + rest: the
    // grid shows the columns in the dictionary's order.
    QString select(const QString& rest) const;
};

// The thirteen dictionaries of the system dictionaries page.
const Dictionary& certificateDictionary();
const Dictionary& countryDictionary();
const Dictionary& provinceDictionary();
const Dictionary& cityDictionary();
const Dictionary& districtDictionary();
const Dictionary& mobileDictionary();
const Dictionary& ethnicDictionary();
const Dictionary& hobbyGroupDictionary();
const Dictionary& hobbyDictionary();
const Dictionary& occupationDictionary();
const Dictionary& positionDictionary();
const Dictionary& religionDictionary();
const Dictionary& reminderItemDictionary();
const std::vector<const Dictionary*>& allDictionaries();

} // namespace vadu::admin
