/*
 * Builds the order desk's queries over open bills: the list SQL with the query panel's filters,
 * and the card-box lookups that answer the first open bill for a card or wristband. Both lookups
 * go through firstOpenBill, which appends the open-bill conditions and the order by vouCode, then
 * reads the first row into an OpenBillRef. It also sets or clears a bill's lock directly and
 * strips a trailing keypad operator from the card box's text.
 */
#include "orderdesk/openbills/OpenBillList.h"

#include "db/Sql.h"

#include <QSqlRecord>

namespace vadu::orderdesk {

namespace {

// COALESCE prefers the member record's name and falls back to the name stored on the bill when the
// card has no HY_Member row; the CASE gives NULL for any MemberType other than '1', '2' or '3'.
const char* const kOpenBills =
    "SELECT o.isLock, o.vouCode, o.MergevouCode, o.vouDate, o.CardCode, "
    "COALESCE(m.MemberName, o.MemberName) AS MemberName, "
    "CASE o.MemberType WHEN '1' THEN '储值卡' WHEN '2' THEN '计次卡' WHEN '3' THEN '时段卡' END "
    "AS MemberTypeName, t.CardTypeName, sp.ShouPaiName, g.ChuWuGuiName, o.CreateDateTime, "
    "o.CreateUser, o.Memo, o.vouType, o.MemberType, o.ShouPaiCode, o.ChuWuGuiCode, "
    "o.ChangDiCode "
    "FROM SY_OpenOrder o "
    "LEFT JOIN HY_Member m ON m.CardCode = o.CardCode "
    "LEFT JOIN HY_CardType t ON t.CardTypeCode = o.CardTypeCode "
    "LEFT JOIN Bas_ShouPai sp ON sp.ShouPaiCode = o.ShouPaiCode "
    "LEFT JOIN Bas_ChuWuGui g ON g.ChuWuGuiCode = o.ChuWuGuiCode "
    "LEFT JOIN Bas_ChangDi cd ON cd.ChangDiCode = o.ChangDiCode "
    "WHERE o.isCancel = 'n' AND o.isCheckOut = 'n' AND o.isLC = 'n' AND o.Status = '0'";

// The open-bill conditions of the card box's lookups.
const char* const kOpen = "isCancel = 'n' AND isCheckOut = 'n' AND isLC = 'n' AND Status = '0'";

// The caller's condition is parenthesised so its ORs stay inside: "CardCode = :t OR ShouPaiCode =
// :t" becomes "(CardCode = :t OR ShouPaiCode = :t) AND isCancel = 'n' ...", where without the
// brackets a card match would skip the open-bill tests.
std::optional<OpenBillRef> firstOpenBill(const QString& where, const QVariantMap& binds) {
    const auto r = db::firstRow(
        QStringLiteral("SELECT vouCode, MergevouCode, isLock FROM SY_OpenOrder WHERE (%1) AND %2 "
                       "ORDER BY vouCode")
            .arg(where, QLatin1String(kOpen)),
        binds);
    if (!r)
        return std::nullopt;
    OpenBillRef ref;
    ref.vouCode = r->value(QStringLiteral("vouCode")).toString().trimmed();
    ref.MergevouCode = r->value(QStringLiteral("MergevouCode")).toString().trimmed();
    // Only a trimmed 'y' counts as locked; any other value, NULL included, reads as unlocked.
    ref.locked = r->value(QStringLiteral("isLock")).toString().trimmed() == QLatin1String("y");
    return ref;
}

} // namespace

QString openBillListSql(const frontdesk::VisitFilter& filter, QVariantMap* binds) {
    // The filter's SQL and its bound values follow the fixed WHERE conditions, and the ordering is
    // added last.
    return QString::fromUtf8(kOpenBills) + frontdesk::visitFilterSql(filter, binds) +
           QStringLiteral(" ORDER BY o.vouCode");
}

std::optional<OpenBillRef> findOpenBillForCheckout(const QString& text) {
    const QString t = text.trimmed();
    // Blank text answers no bill without running a query.
    if (t.isEmpty())
        return std::nullopt;
    // One value :t is tested against both columns; if a card code and a wristband code happen to
    // match the same text, the bill with the lowest vouCode wins.
    return firstOpenBill(QStringLiteral("CardCode = :t OR ShouPaiCode = :t"), {{"t", t}});
}

OrderingLookup findOpenBillForOrdering(const QString& text) {
    OrderingLookup out;
    const QString t = text.trimmed();
    const auto band = db::firstRow(
        QStringLiteral("SELECT isStop FROM Bas_ShouPai WHERE ShouPaiCode = :t"), {{"t", t}});
    const auto refused = [](const QString& text) {
        return framework::refusedWith<OrderingLookup>(framework::Refusal::info(text));
    };
    // A blank text or a code with no Bas_ShouPai row is refused as not existing, before the stop
    // flag is looked at.
    if (t.isEmpty() || !band)
        return refused(QStringLiteral("手牌号[%1]不存在!").arg(t));
    if (band->value(QStringLiteral("isStop")).toString().trimmed() == QLatin1String("y"))
        return refused(QStringLiteral("手牌号[%1]已停用!").arg(t));
    // The wristband whose chip number is the text, looked up first so the bill is found by
    // plain equality on its own columns.
    const QString byChip =
        db::scalar(QStringLiteral("SELECT MIN(ShouPaiCode) FROM Bas_ShouPai WHERE "
                                  "ShouPaiChipCode = :t"),
                   {{"t", t}})
            .toString()
            .trimmed();
    out.bill =
        firstOpenBill(QStringLiteral("CardCode = :t OR ShouPaiCode = :t OR ShouPaiCode = :chip"),
                      {{"t", t}, {"chip", byChip.isEmpty() ? t : byChip}});
    // Finding no bill is not a refusal: the outcome carries an empty bill.
    return out;
}

void setBillLockByHand(const QString& vouCode, bool locked) {
    // The lock is written unconditionally as 'y' or 'n', without reading the current lock or
    // whether the bill is still open.
    db::execute(
        QStringLiteral("UPDATE SY_OpenOrder SET isLock = :l WHERE vouCode = :v"),
        {{"l", locked ? QStringLiteral("y") : QStringLiteral("n")}, {"v", vouCode.trimmed()}});
}

QString withoutKeypadOperator(const QString& text) {
    // Only the last character is tested, once: "12+" becomes "12", "1+2" stays, and "12++" becomes
    // "12+".
    if (text.isEmpty())
        return text;
    const QChar last = text.back();
    if (last == QLatin1Char('-') || last == QLatin1Char('/') || last == QLatin1Char('+') ||
        last == QLatin1Char('*'))
        return text.left(text.size() - 1);
    return text;
}

} // namespace vadu::orderdesk
