#pragma once

#include "db/Dialect.h"

#include <QString>
#include <QVariantMap>

namespace vadu::members {

// What the member picker searches by. Texts are trimmed; an empty one does not narrow. The
// kind is "" for every kind or "1", "2", "3".
struct MemberPickCriteria {
    QString memberType;
    QString cardCode;     // exact
    QString memberName;   // starts with
    QString idNumber;     // starts with
    QString mobile;       // starts with
    QString cardTypeCode; // exact
};

struct MemberPickQuery {
    QString sql;
    QVariantMap binds;
};

// The picker's statement over HY_MemberView with every criterion bound, ordered by card.
// Prefixes are matched so that the name, ID and mobile indexes serve.
MemberPickQuery memberPickQuery(const MemberPickCriteria& criteria, const db::Dialect& dialect);

} // namespace vadu::members
