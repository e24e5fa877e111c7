#pragma once

#include "framework/pages/Refusal.h"

#include <QString>
#include <vector>

namespace vadu::staff {

// One of the six personnel dictionaries: a two-character code, a name, OrderID, and the one
// table whose rows keep a code from being deleted.
struct PersonnelDictionary {
    QString tab;       // tab caption
    QString component; // query component name
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString codeLabel;
    QString nameLabel;
    QString word; // "职务": "请输入职务编码!"
    QString usedByTable;
    QString usedByColumn;
    QString inUseText; // "在【人事档案】已使用,请查证!"
};

// In tab order: staff categories, positions, leave types, change types, reward and
// penalty types, dismissal types.
const std::vector<PersonnelDictionary>& personnelDictionaries();

struct DictionarySaveInput {
    bool inserting = true;
    QString previousCode;
    QString code;
    QString name;
};

// Code, name, then a code already in the same table.
framework::Check checkDictionarySave(const PersonnelDictionary& dictionary,
                                     const DictionarySaveInput& input);
// A code still used by the dictionary's using table.
framework::Check checkDictionaryDelete(const PersonnelDictionary& dictionary, const QString& code);

} // namespace vadu::staff
