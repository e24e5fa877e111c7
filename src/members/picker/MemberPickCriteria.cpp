/*
 * Builds the member picker's SELECT over HY_MemberView from the criteria and returns the statement
 * with its named binds. It appends one AND clause per non-blank criterion. The dialect supplies
 * the starts-with condition, so prefix matching is written in the database's own form.
 */
#include "members/picker/MemberPickCriteria.h"

namespace vadu::members {

MemberPickQuery memberPickQuery(const MemberPickCriteria& c, const db::Dialect& dialect) {
    MemberPickQuery q;
    q.sql = QStringLiteral(
        "SELECT CardCode, CardTypeCode, CardTypeName, MemberType, CardStatusName, SexName, "
        "MemberName, CardYuE, CardJiFen, isOverdraft, IDNumber, Mobile, FkDate, CardStartDate, "
        "CardEndDate, LastXFDateTime FROM HY_MemberView WHERE 1 = 1");
    // Values are trimmed first, so a criterion of only spaces adds no clause. The bind name is
    // also the placeholder, so each call needs its own name or a later insert would overwrite an
    // earlier bind.
    const auto exact = [&q](const QString& column, const QString& value, const QString& name) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        q.sql += QStringLiteral(" AND %1 = :%2").arg(column, name);
        q.binds.insert(name, v);
    };
    const auto prefix = [&q, &dialect](const QString& column, const QString& value,
                                       const QString& name) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        q.sql += QStringLiteral(" AND ") +
                 db::bindCondition(dialect.startsWith(column, v), name, q.binds);
    };
    // Example: kind "1" and card " A01 " give " AND MemberType = :kind AND CardCode = :card" with
    // binds kind="1" and card="A01".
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
