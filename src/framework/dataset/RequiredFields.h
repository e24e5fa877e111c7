#pragma once

#include <QString>
#include <QStringList>

namespace vadu::framework {

class DataSet;

// The fields a row of `dataSet` is never posted without: columns the database keeps NOT NULL
// with no default of its own (one engine may fill such a key by itself where the other
// refuses the row). post() asks missingRequiredText() after the before-post handlers and
// refuses the row, writing nothing and keeping the edits, the same on both engines.
void setRequiredFields(DataSet& dataSet, const QStringList& fields);

// "[caption]不能为空!" for the first required field of the current row that is empty (no
// value or only blanks); empty when every one has a value.
QString missingRequiredText(const DataSet& dataSet);

} // namespace vadu::framework
