#include "members/picker/MemberPickCriteria.h"

#include "members/rules/MemberFilter.h"

namespace vadu::members {

MemberPickQuery memberPickQuery(const MemberPickCriteria& c, bool sqlite) {
    MemberPickQuery q;
    q.sql = QStringLiteral(
        "SELECT CardCode, CardTypeCode, CardTypeName, MemberType, CardStatusName, SexName, "
        "MemberName, CardYuE, CardJiFen, isOverdraft, IDNumber, Mobile, FkDate, CardStartDate, "
        "CardEndDate, LastXFDateTime FROM HY_MemberView WHERE 1 = 1");
    const auto exact = [&q](const QString& column, const QString& value, const QString& name) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        q.sql += QStringLiteral(" AND %1 = :%2").arg(column, name);
        q.binds.insert(name, v);
    };
    const auto prefix = [&q, sqlite](const QString& column, const QString& value,
                                     const QString& name) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        if (sqlite) {
            // SQLite uses no index for LIKE with ESCAPE: the range of texts starting with the
            // value narrows first.
            q.sql +=
                QStringLiteral(" AND (%1 >= :lo_%2 AND %1 < :hi_%2 AND %1 LIKE :%2 ESCAPE '\\')")
                    .arg(column, name);
            q.binds.insert(QStringLiteral("lo_") + name, v);
            q.binds.insert(QStringLiteral("hi_") + name, v + QString::fromUcs4(U"\U0010FFFF"));
        } else {
            q.sql += QStringLiteral(" AND %1 LIKE :%2 ESCAPE '\\'").arg(column, name);
        }
        q.binds.insert(name, likePrefix(v));
    };
    exact(QStringLiteral("MemberType"), c.memberType, QStringLiteral("kind"));
    exact(QStringLiteral("CardCode"), c.cardCode, QStringLiteral("card"));
    prefix(QStringLiteral("MemberName"), c.memberName, QStringLiteral("name"));
    prefix(QStringLiteral("IDNumber"), c.idNumber, QStringLiteral("idno"));
    prefix(QStringLiteral("Mobile"), c.mobile, QStringLiteral("mobile"));
    exact(QStringLiteral("CardTypeCode"), c.cardTypeCode, QStringLiteral("cardtype"));
    q.sql += QStringLiteral(" ORDER BY CardCode");
    return q;
}

} // namespace vadu::members
