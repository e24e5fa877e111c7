/*
 * Validates and approves member leave records in HY_Cardleave, keyed by leave date and card code,
 * and shifts the card's CardEndDate in HY_Member by the leave's length. checkLeave vets an entry
 * before it is saved: required dates, a known card, an end not before the begin, and no second
 * record with the same key. pro_Memberlv approves ("1") or unapproves ("2") one record. It locks
 * the card row and then the leave row, and moves the end date forward or back by the leave's days.
 * runMemberlv runs it through db::runOperation. Results come back as message text, and any other
 * flag returns an empty string.
 */
#include "members/leave/MemberLeave.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"

namespace vadu::members {

using framework::Check;
using framework::Refusal;

namespace {

// Invalid values, null values and whitespace-only text such as "  " all count as empty.
bool isEmpty(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// An empty value gives an invalid QDate instead of being parsed.
QDate dateOf(const QVariant& v) {
    return isEmpty(v) ? QDate() : db::readDate(v);
}

// The leave's days, both ends counted; 0 without two dates in order.
int leaveDays(const QDate& begin, const QDate& end) {
    // Example: begin on the 1st and end on the 3rd gives daysTo 2, plus 1, so 3 days. Missing or
    // reversed dates give 0, and a 0 leaves the card unmoved.
    if (!begin.isValid() || !end.isValid() || end < begin)
        return 0;
    return int(begin.daysTo(end)) + 1;
}

// Moves the card's end date by `days` when it has one. The member row is locked first, so
// the date read is the one the update replaces.
void moveCardEnd(const QString& cardCode, int days) {
    // With zero days nothing is read or locked.
    if (days == 0)
        return;
    const auto row =
        db::firstRow(QStringLiteral("SELECT CardEndDate FROM HY_Member WHERE CardCode = :c") +
                         db::Database::dialect().forUpdate(),
                     {{QStringLiteral("c"), cardCode}});
    // A card with no end date is left as it is, with no error.
    if (!row || row->value(0).isNull() || row->value(0).toString().isEmpty())
        return;
    const QDate end = db::readDate(row->value(0));
    if (!end.isValid())
        return;
    // Putting the old date in the WHERE clause makes this a compare-and-set. If any count other
    // than one row changes, DbError is thrown, so the caller does not reach its success text.
    const int n = db::execute(QStringLiteral("UPDATE HY_Member SET CardEndDate = :n "
                                             "WHERE CardCode = :c AND CardEndDate = :o"),
                              {{QStringLiteral("n"), db::toDbDate(end.addDays(days))},
                               {QStringLiteral("c"), cardCode},
                               {QStringLiteral("o"), db::toDbDate(end)}});
    if (n != 1)
        throw db::DbError(QStringLiteral("会员卡[%1]的有效日期已被修改,请重试!").arg(cardCode));
}

} // namespace

Check checkLeave(const LeaveInput& in) {
    // Checks run field by field and stop at the first failure; each refusal names the field it
    // concerns.
    if (isEmpty(in.lvDate))
        return Refusal::info(QStringLiteral("请输入请假日期!"), QStringLiteral("lvDate"));
    const QString card = in.cardCode.trimmed();
    if (card.isEmpty())
        return Refusal::info(enterCardCodeText(), QStringLiteral("CardCode"));
    if (!db::exists(QStringLiteral("SELECT CardCode FROM HY_Member WHERE CardCode = :c"),
                    {{QStringLiteral("c"), card}}))
        return Refusal::error(QStringLiteral("会员卡号[%1]不存在,请查证!").arg(card),
                              QStringLiteral("CardCode"));
    if (isEmpty(in.lvBegDate))
        return Refusal::info(QStringLiteral("请输入开始日期!"), QStringLiteral("lvBegDate"));
    if (isEmpty(in.lvEndDate))
        return Refusal::info(QStringLiteral("请输入结束日期!"), QStringLiteral("lvEndDate"));
    // Only the order of the dates is checked; equal dates pass as a one-day leave.
    if (dateOf(in.lvEndDate) < dateOf(in.lvBegDate))
        return Refusal::info(QStringLiteral("结束日期不能早于开始日期!"),
                             QStringLiteral("lvEndDate"));
    const QDate day = dateOf(in.lvDate);
    QString sql =
        QStringLiteral("SELECT CardCode FROM HY_Cardleave WHERE lvDate = :d AND CardCode = :c");
    QVariantMap binds{{QStringLiteral("d"), db::toDbDate(day)}, {QStringLiteral("c"), card}};
    // When editing, the record's previous key is excluded, so saving it unchanged is not a
    // duplicate. A changed key is still checked against every other record.
    if (!in.inserting) {
        sql += QStringLiteral(" AND (lvDate <> :od OR CardCode <> :oc)");
        binds.insert(QStringLiteral("od"), db::toDbDate(in.previousLvDate));
        binds.insert(QStringLiteral("oc"), in.previousCardCode);
    }
    if (db::exists(sql, binds))
        return Refusal::error(QStringLiteral("[%1->%2]不能建立重复数据,请查证!")
                                  .arg(day.toString(QStringLiteral("yyyy-MM-dd")), card));
    return std::nullopt;
}

QString cardKind(const QString& cardCode) {
    // The code is trimmed before the lookup, as in checkLeave.
    return db::scalar(QStringLiteral("SELECT MemberType FROM HY_Member WHERE CardCode = :c"),
                      {{QStringLiteral("c"), cardCode.trimmed()}})
        .toString();
}

QString pro_Memberlv(const QString& cardCode, const QDate& lvDate, const QString& userId,
                     const QString& flag) {
    const QVariantMap key{{QStringLiteral("d"), db::toDbDate(lvDate)},
                          {QStringLiteral("c"), cardCode}};
    // The card first (lock order): approvals of one card's leaves wait for each other, so
    // two overlapping leaves cannot both pass the overlap check.
    db::firstRow(QStringLiteral("SELECT CardCode FROM HY_Member WHERE CardCode = :c") +
                     db::Database::dialect().forUpdate(),
                 {{QStringLiteral("c"), cardCode}});
    // The leave's row is locked as it is read: an edit of its dates saved meanwhile is seen,
    // and one saved later waits, so the card moves by the days the approved leave has.
    const auto row = db::firstRow(
        QStringLiteral("SELECT lvBegDate, lvEndDate, shUser, CancelDate FROM HY_Cardleave "
                       "WHERE lvDate = :d AND CardCode = :c") +
            db::Database::dialect().forUpdate(),
        key);
    // This also covers a leave deleted after it was listed.
    if (!row)
        return QStringLiteral("该请假单不存在,请刷新!");
    const QDate begin = dateOf(row->value(QStringLiteral("lvBegDate")));
    const QDate end = dateOf(row->value(QStringLiteral("lvEndDate")));
    // The days come from the locked row, so the card moves by the dates actually being approved.
    const int days = leaveDays(begin, end);

    if (flag == QLatin1String("1")) {
        // An approval without a user would leave the row looking unapproved with the card
        // already extended.
        if (userId.trimmed().isEmpty())
            return QStringLiteral("审核用户不能为空!");
        // Refuses when another approved, uncancelled leave of the same card overlaps this one,
        // counting both ends. For example, ranges 1–5 and 5–8 overlap, because 5 <= 5 and 8 >= 1.
        // The test is skipped when either date is missing.
        if (begin.isValid() && end.isValid() &&
            db::exists(
                QStringLiteral("SELECT CardCode FROM HY_Cardleave WHERE CardCode = :c "
                               "AND lvDate <> :d AND COALESCE(shUser, '') <> '' "
                               "AND CancelDate IS NULL AND lvBegDate <= :e AND lvEndDate >= :b"),
                {{QStringLiteral("c"), cardCode},
                 {QStringLiteral("d"), db::toDbDate(lvDate)},
                 {QStringLiteral("b"), db::toDbDate(begin)},
                 {QStringLiteral("e"), db::toDbDate(end)}}))
            return QStringLiteral("请假期间与已审核的请假重叠,请查证!");
        QVariantMap binds = key;
        binds.insert(QStringLiteral("u"), userId);
        // The empty-shUser condition lets only an unapproved row be approved. A second approval
        // updates nothing and returns before the card moves.
        const int n = db::execute(
            QStringLiteral("UPDATE HY_Cardleave SET shUser = :u, shdate = %1 "
                           "WHERE lvDate = :d AND CardCode = :c AND COALESCE(shUser, '') = ''")
                .arg(db::Database::dialect().currentTimestamp()),
            binds);
        if (n != 1)
            return QStringLiteral("该请假单已审核!");
        moveCardEnd(cardCode, days);
        return auditDoneText();
    }
    // Only an approved, uncancelled row can be unapproved, and the end date then moves back by the
    // same day count.
    if (flag == QLatin1String("2")) {
        const int n = db::execute(
            QStringLiteral("UPDATE HY_Cardleave SET shUser = NULL, shdate = NULL "
                           "WHERE lvDate = :d AND CardCode = :c AND COALESCE(shUser, '') <> '' "
                           "AND CancelDate IS NULL"),
            key);
        if (n != 1) {
            // When nothing was updated, the approver tells the cases apart: no approver means the
            // leave was never approved; otherwise it was cancelled.
            const QString approver =
                db::scalar(QStringLiteral("SELECT shUser FROM HY_Cardleave "
                                          "WHERE lvDate = :d AND CardCode = :c"),
                           key)
                    .toString();
            if (approver.isEmpty())
                return QStringLiteral("该请假单未审核!");
            return QStringLiteral("该请假单已销假,不能反审核!");
        }
        moveCardEnd(cardCode, -days);
        return unauditDoneText();
    }
    // Any other flag changes nothing and returns an empty string.
    return QString();
}

QString runMemberlv(const QString& cardCode, const QDate& lvDate, const QString& userId,
                    const QString& flag) {
    // A DbError from moveCardEnd is thrown inside the operation that db::runOperation runs.
    return db::runOperation([&] { return pro_Memberlv(cardCode, lvDate, userId, flag); });
}

} // namespace vadu::members
