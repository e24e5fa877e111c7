#pragma once

#include <QString>
#include <QStringList>

namespace vadu::admin {

// The searches of 号码查询 over the region dictionaries. Each answers the result lines as the
// dialog shows them (the "nothing found" line when there is no row). Inputs are bound; the
// code inputs match the beginning of the stored value, the names any part of it, and an
// empty input matches everything. Throws db::DbError.

// The mobile search runs only for exactly 7 characters (trimmed); otherwise no lines at all.
QStringList lookupMobile(const QString& number);
QStringList lookupAreaCode(const QString& code, const QString& city);
QStringList lookupPostcode(const QString& postcode, const QString& name);
QStringList lookupIdNumber(const QString& number, const QString& name);

} // namespace vadu::admin
