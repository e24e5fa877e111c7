/*
 * Writes one card-ledger row into HY_Cardio from a CardLedgerEntry and passes the same row on to
 * the day sums and the month sums. AppendCardLedgerRow first rejects any non-finite amount or
 * unreachable end date. It then draws a document number with the entry's code and today's date and
 * inserts the row, binding every unset triple as a typed null. Last, it queues the row's money
 * change for the per-transaction sum writers. The helpers in the anonymous namespace turn an
 * optional LedgerChange into its before, change or after column value.
 */
#include "framework/services/CardLedger.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/Money.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/CardLedgerDaySums.h"
#include "framework/services/CardLedgerMonths.h"
#include "framework/services/DatabaseServices.h"

#include <cmath>

namespace vadu {

namespace {

// Checks only a set triple; an empty optional passes because its columns are written null. after()
// is checked as well, since two finite values can still sum to infinity, e.g. 1e308 + 1e308.
void requireFinite(const std::optional<LedgerChange>& triple) {
    if (triple && !(std::isfinite(triple->before) && std::isfinite(triple->change) &&
                    std::isfinite(triple->after())))
        throw db::DbError(QStringLiteral("卡流水金额无效,不能记账!"));
}

QVariant beforeOf(const std::optional<LedgerChange>& t) {
    // An empty triple binds a Double-typed null QVariant, so the numeric column is left null
    // rather than zero.
    return t ? QVariant(t->before) : QVariant(QMetaType(QMetaType::Double));
}
QVariant changeOf(const std::optional<LedgerChange>& t) {
    return t ? QVariant(t->change) : QVariant(QMetaType(QMetaType::Double));
}
// Uses and points after the row, to their kind's decimals as the card stores them.
QVariant afterOf(const std::optional<LedgerChange>& t, db::ColumnKind kind) {
    return t ? QVariant(framework::kindValue(kind, t->after()))
             : QVariant(QMetaType(QMetaType::Double));
}
QVariant amountAfterOf(const std::optional<LedgerChange>& t) {
    return t ? QVariant(t->afterInCents()) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

// Rounds the raw sum rather than after(), so the stored amount keeps whole cents while after()
// stays unrounded for callers.
double LedgerChange::afterInCents() const {
    return framework::roundCents(before + change);
}

QString AppendCardLedgerRow(const CardLedgerEntry& e) {
    // All four triples are validated before anything is written, so a bad value throws with no row
    // inserted and no sum queued.
    for (const auto* t : {&e.money, &e.shipFree, &e.time, &e.points})
        requireFinite(*t);
    // ZsMoney is checked even when money is empty, although it is then written null; TcMoney is
    // checked only when set.
    if (!std::isfinite(e.ZsMoney) || (e.TcMoney && !std::isfinite(*e.TcMoney)))
        throw db::DbError(QStringLiteral("卡流水金额无效,不能记账!"));
    // Both end dates and ZsDays start as typed nulls, so an entry without days leaves all three
    // columns empty.
    QVariant lEnd(QMetaType(QMetaType::QDate)), newEnd(QMetaType(QMetaType::QDate));
    QVariant zsDays(QMetaType(QMetaType::Double));
    if (e.days) {
        // after() is invalid when neither before nor start is a valid date, so such an entry
        // throws instead of writing an empty end date.
        if (!std::isfinite(e.days->days) || !e.days->after().isValid())
            throw db::DbError(QStringLiteral("卡有效期无效,不能记账!"));
        // An invalid old end date stays null in lCardEndDate, while the new end date is counted
        // from start.
        if (e.days->before.isValid())
            lEnd = db::toDbDate(e.days->before);
        newEnd = db::toDbDate(e.days->after());
        // days is stored as given, but after() truncates it through qint64, e.g. 30.7 stores
        // ZsDays 30.7 and moves the end date 30 days.
        zsDays = e.days->days;
    }

    const QString code = e.NumberCode.isEmpty() ? e.BillType : e.NumberCode;
    const QDateTime now = Clock::now();
    // The number is drawn for the same date that is written to vouDate and passed to both sum
    // writers below.
    const QString vouCode = GetNextBillNo(code, now.date());
    // Throws before the insert, so an empty number never reaches the table.
    if (vouCode.isEmpty())
        throw db::DbError(QStringLiteral("取单号[%1]失败!").arg(code));
    // isSend is fixed to 'n' in the statement text; an empty lvouCode or SalePnl binds a typed
    // null instead of an empty string.
    db::execute(
        QStringLiteral(
            "INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, CardCode, MemberType, "
            "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, lShipFree, AddShipFree, "
            "ShipFreeTotal, lCardTime, AddTime, CardTime, lCardJiFen, AddJiFen, CardJiFen, "
            "lCardEndDate, ZsDays, CardEndDate, SalePnl, TcMoney, BanCiCode, isSend, CreateUser, "
            "CreateDateTime, Memo) VALUES (:vou, :vdate, :bill, :lvou, :card, :mtype, :ctype, "
            ":ly, :am, :zs, :y, :ls, :as, :s, :lt, :at, :t, :lj, :aj, :j, :le, :zd, :en, :sale, "
            ":tc, :banci, 'n', :user, :created, :memo)"),
        {{"vou", vouCode},
         {"vdate", db::toDbDate(now.date())},
         {"bill", e.BillType},
         {"lvou", e.lvouCode.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : e.lvouCode},
         {"card", e.CardCode},
         {"mtype", e.MemberType},
         {"ctype", e.CardTypeCode},
         {"ly", beforeOf(e.money)},
         {"am", changeOf(e.money)},
         {"zs", e.money ? QVariant(e.ZsMoney) : QVariant(QMetaType(QMetaType::Double))},
         {"y", amountAfterOf(e.money)},
         {"ls", beforeOf(e.shipFree)},
         {"as", changeOf(e.shipFree)},
         {"s", amountAfterOf(e.shipFree)},
         {"lt", beforeOf(e.time)},
         {"at", changeOf(e.time)},
         {"t", afterOf(e.time, db::ColumnKind::Quantity)},
         {"lj", beforeOf(e.points)},
         {"aj", changeOf(e.points)},
         {"j", afterOf(e.points, db::ColumnKind::Points)},
         {"le", lEnd},
         {"zd", zsDays},
         {"en", newEnd},
         {"sale", e.SalePnl.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : e.SalePnl},
         {"tc", e.TcMoney ? QVariant(*e.TcMoney) : QVariant(QMetaType(QMetaType::Double))},
         {"banci", e.BanCiCode},
         {"user", LoginUserId()},
         {"created", db::toDbDateTime(now)},
         {"memo", e.Memo}});
    // Only queued here and written at commit; an entry without money still adds a row with amount
    // 0, so the row count grows.
    addToCardLedgerDaySums(now.date(), e.BillType, e.CardTypeCode, e.MemberType,
                           e.money ? e.money->change : 0);
    // The gift counts only with a money triple, matching the zs column, which is null without one.
    addToCardLedgerMonths(now.date(), e.CardCode, e.BillType, e.money ? e.money->change : 0,
                          e.money ? e.ZsMoney : 0);
    return vouCode;
}

} // namespace vadu
