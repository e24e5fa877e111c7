/*
 * Builds the SQL text and bound values behind the checked-out bills page. The main query is a
 * filtered list of checkouts joined to the opening bill and to its member, card type, locker,
 * venue and wristband. Fixed queries cover a checkout's lines, its payments and its deposit
 * payments. checkedOutListSql starts from a base that admits only checked-out rows and adds one
 * bound condition for each filter that is set, writing each value into `binds` under its
 * placeholder's name.
 */
#include "orderdesk/checkouts/CheckedOutQuery.h"
#include "db/Database.h"

#include "db/Dialect.h"
#include "db/LikePattern.h"
#include "frontdesk/lines/LineView.h"

namespace vadu::orderdesk {

namespace {

void textEquals(QString& sql, QVariantMap& binds, const QString& column, const QString& name,
                const QString& value) {
    // Adds an exact match only when the value is non-empty after trimming, and binds the trimmed
    // value. For example, column b.CardCode with " 12 " appends " AND b.CardCode = :cardCode" and
    // binds cardCode = "12".
    const QString v = value.trimmed();
    if (v.isEmpty())
        return;
    sql += QStringLiteral(" AND %1 = :%2").arg(column, name);
    binds.insert(name, v);
}

} // namespace

QString checkedOutListSql(const CheckedOutFilter& f, QVariantMap& binds) {
    QString sql = QStringLiteral(
        "SELECT a.*, CASE b.MemberType WHEN '1' THEN '储值卡' WHEN '2' THEN '计次卡' "
        "WHEN '3' THEN '时段卡' END AS MemberTypeName, b.MergevouCode, b.ShouPaiCode, "
        "b.SubShouPaiCode AS subShouPaiCode, b.vouType, c.MemberName, d.CardTypeName, "
        "e.ChuWuGuiName, f.ChangDiName FROM SY_CheckOrder a "
        "LEFT JOIN SY_OpenOrder b ON b.vouCode = a.opvouCode "
        "LEFT JOIN HY_Member c ON c.CardCode = b.CardCode "
        "LEFT JOIN HY_CardType d ON d.CardTypeCode = b.CardTypeCode "
        "LEFT JOIN Bas_ChuWuGui e ON e.ChuWuGuiCode = b.ChuWuGuiCode "
        "LEFT JOIN Bas_ChangDi f ON f.ChangDiCode = b.ChangDiCode "
        "LEFT JOIN Bas_ShouPai g ON g.ShouPaiCode = b.ShouPaiCode "
        "WHERE a.isCheckOut = 'y'");
    // Whole days as a range on the column itself, so the index on it serves the list.
    if (f.from) {
        sql += QStringLiteral(" AND a.CheckOutDateTime >= :fromDay");
        binds.insert(QStringLiteral("fromDay"), db::toDbDate(*f.from));
    }
    if (f.to) {
        // A `to` of day D binds D + 1 with a strict less-than, so every time during D is included.
        sql += QStringLiteral(" AND a.CheckOutDateTime < :toNextDay");
        binds.insert(QStringLiteral("toNextDay"), db::toDbDate(f.to->addDays(1)));
    }
    // Values outside 1..3, including the default 0, add no condition. The number is bound as text,
    // the same form MemberType takes in the CASE above.
    if (f.memberType >= 1 && f.memberType <= 3) {
        sql += QStringLiteral(" AND b.MemberType = :memberType");
        binds.insert(QStringLiteral("memberType"), QString::number(f.memberType));
    }
    static const char* const kVouTypes[] = {"SP", "CD", "CS"};
    // The range check also guards the array index; for example, vouType 2 binds kVouTypes[1].
    if (f.vouType >= 1 && f.vouType <= 3) {
        sql += QStringLiteral(" AND b.vouType = :vouType");
        binds.insert(QStringLiteral("vouType"), QString::fromLatin1(kVouTypes[f.vouType - 1]));
    }
    textEquals(sql, binds, QStringLiteral("b.CardCode"), QStringLiteral("cardCode"), f.cardCode);
    // The name is trimmed both for the emptiness check and for the bound value. likePrefix builds
    // the bound pattern and the dialect writes the LIKE expression.
    if (!f.memberName.trimmed().isEmpty()) {
        sql +=
            QStringLiteral(" AND ") + db::Database::dialect().like(QStringLiteral("b.MemberName"),
                                                                   QStringLiteral(":memberName"));
        binds.insert(QStringLiteral("memberName"), db::likePrefix(f.memberName.trimmed()));
    }
    // Codes compared exactly, each bound under its column's name.
    const std::pair<const char*, const QString*> codes[] = {
        {"a.CreateUser", &f.createUser},
        {"b.CardTypeCode", &f.cardTypeCode},
        {"g.ShouPaiTypeCode", &f.shouPaiTypeCode},
        {"b.ShouPaiCode", &f.shouPaiCode},
        {"e.ChuWuGuiTypeCode", &f.chuWuGuiTypeCode},
        {"b.ChuWuGuiCode", &f.chuWuGuiCode},
        {"f.ChangDiTypeCode", &f.changDiTypeCode},
        {"b.ChangDiCode", &f.changDiCode}};
    for (const auto& [column, value] : codes) {
        // mid(2) strips the one-letter alias and its dot, so a.CreateUser binds as :CreateUser.
        // The names stay distinct because no two entries share a column name.
        const QString name = QString::fromLatin1(column).mid(2);
        textEquals(sql, binds, QString::fromLatin1(column), name, *value);
    }
    return sql + QStringLiteral(" ORDER BY a.vouCode DESC");
}

QString checkedOutLinesSql() {
    // Reuses the front desk's line-view query, so the lines come back in the bill-line view's
    // shape.
    return frontdesk::CheckoutLineViewSql();
}

QString checkedOutPaymentsSql() {
    // The LEFT JOIN keeps payments whose type has no name row. NULLS FIRST puts types without an
    // OrderID first, and the type code breaks ties.
    return QStringLiteral("SELECT a.vouCode, a.CheckoutTypeCode, a.CheckoutMoney, "
                          "b.CheckoutTypeName FROM SY_CheckDetail a LEFT JOIN Sys_CheckoutType "
                          "b ON b.CheckoutTypeCode = a.CheckoutTypeCode WHERE a.vouCode = "
                          ":vouCode ORDER BY b.OrderID NULLS FIRST, a.CheckoutTypeCode");
}

QString checkedOutDepositsSql() {
    // The inner join reaches deposits through their header's ckvouCode, which is what :vouCode is
    // compared with here, not the deposit's own number.
    return QStringLiteral("SELECT a.vouCode, a.RowNo, a.CheckoutTypeCode, a.CheckoutMoney, "
                          "c.CheckoutTypeName FROM SY_OrderDepositaDetail a JOIN "
                          "SY_OrderDeposita b ON b.vouCode = a.vouCode LEFT JOIN "
                          "Sys_CheckoutType c ON c.CheckoutTypeCode = a.CheckoutTypeCode WHERE "
                          "b.ckvouCode = :vouCode ORDER BY a.vouCode, a.RowNo");
}

} // namespace vadu::orderdesk
