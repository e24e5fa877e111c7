#pragma once

#include "framework/pickers/PickerQuery.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vadu {
class TBase_frm;
}

namespace vadu::framework {

// A code and its name chosen from a pick list.
struct PickedCode {
    QString code;
    QString name;
};

// Opens the shared pick list: the statement with its bound values and the column captions;
// answers the picked code and name (the first two columns), or nothing when cancelled.
using CodePicker =
    std::function<std::optional<PickedCode>(const PickerQuery& query, const QStringList& captions)>;

// The page's own pick list (PickFromSql), answering the first two columns of the picked row.
CodePicker pagePicker(TBase_frm* page);

// A code picked from a list, with the picked name beside it.
struct CodePick {
    QString field;     // the code's field (or column of a query panel)
    QString nameField; // the name's field
    QString sql;       // the list: code and name first; ends in a WHERE clause when narrowed
    QStringList captions;
    // When the narrowing value is filled, only rows whose `narrowColumn` equals it; the value
    // is that of `narrowField` (a field of the record, or another picker of the panel).
    QString narrowField = {};
    QString narrowColumn = {};
    QString orderBy = {};
};

// The statement and bound values of a pick list, narrowed by `narrowValue` (trimmed; ignored
// when empty or the pick has no narrowing).
PickerQuery codePickQuery(const CodePick& pick, const QString& narrowValue);

} // namespace vadu::framework
