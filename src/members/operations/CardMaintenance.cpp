/*
 * Freezes, activates, reports lost or extends one card and logs the operation. maintainCard maps
 * the operation code to its log code and new status through maintenanceKind. Checks that need no
 * lock run first: a known code, valid dates, an existing card and, for activation, the hashed
 * password. Inside runRefusable it asks for the operator's right and locks the card. It then
 * applies the status rule and the password match and writes a "WH"-numbered HY_CardWeiHu row. Last
 * comes one guarded member update, which must change exactly one row.
 */
#include "members/operations/CardMaintenance.h"

#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/refusal/Refusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"
#include "members/ledger/CardLedger.h"
#include "members/rules/CardStatusRules.h"

namespace vadu::members {

namespace {

// A plain info refusal with no editor to return focus to.
MaintenanceResult refused(const QString& text) {
    return framework::refusedWith<MaintenanceResult>(framework::Refusal::info(text));
}

} // namespace

MaintenanceResult maintainCard(const MaintenanceInput& in) {
    const MaintenanceKind kind = maintenanceKind(in.OperationCode);
    const QString card = in.CardCode.trimmed();
    // An unknown operation code yields an empty logCode and is refused with the generic text.
    if (kind.logCode.isEmpty() || !in.vouDate.isValid())
        return refused(QStringLiteral("操作失败!"));
    if (in.OperationCode == QLatin1String("XQ") && !in.newEndDate.isValid())
        return refused(QStringLiteral("请选择续期日期!"));
    if (!db::exists(QStringLiteral("SELECT 1 FROM HY_Member WHERE CardCode = :c"), {{"c", card}}))
        return refused(enterCardCodeText());
    // For operations other than "JH", storedPwd stays null and passwordOk stays true. The check
    // inside the transaction tests the password only for "JH".
    QVariant storedPwd;
    bool passwordOk = true;
    if (in.OperationCode == QLatin1String("JH")) {
        storedPwd = db::scalar(QStringLiteral("SELECT CardPwd FROM HY_Member WHERE CardCode = :c"),
                               {{"c", card}});
        passwordOk = db::PasswordHash::verify(in.password, storedPwd);
    }

    return framework::runRefusable<MaintenanceResult>([&] {
        framework::askRightNow(in.right);
        MaintenanceResult res;
        const PostingCard c = lockCardForPosting(card);
        // An empty status is later bound as "1", the same default COALESCE gives a null
        // CardStatus.
        const QString status = c.CardStatus.trimmed();
        if (const QString refusal = maintenanceStatusRefusal(in.OperationCode, status, c.CardCode);
            !refusal.isEmpty())
            throw framework::Refused(refusal);
        if (in.OperationCode == QLatin1String("JH") &&
            (!passwordOk || c.CardPwd.toString() != storedPwd.toString()))
            throw framework::Refused(wrongPasswordText(), QStringLiteral("edtPwd"));
        // Only activation and extension get a memo. Freezing and reporting lost leave it empty.
        if (in.OperationCode == QLatin1String("JH"))
            res.memo = activationMemo(status);
        else if (in.OperationCode == QLatin1String("XQ"))
            res.memo = extensionMemo(c.CardEndDate.isValid()
                                         ? c.CardEndDate.toString(QStringLiteral("yyyy-MM-dd"))
                                         : QString(),
                                     in.newEndDate.toString(QStringLiteral("yyyy-MM-dd")));
        res.vouCode = GetNextBillNo(QStringLiteral("WH"), in.vouDate);
        db::execute(QStringLiteral("INSERT INTO HY_CardWeiHu (vouCode, vouDate, bill_no, CardCode, "
                                   "MemberType, CardTypeCode, isSend, Memo, CreateUser, "
                                   "CreateDateTime) VALUES (:v, :d, :b, :c, :t, :ct, 'n', :m, :u, "
                                   ":now)"),
                    {{"v", res.vouCode},
                     {"d", db::toDbDate(in.vouDate)},
                     {"b", kind.logCode},
                     {"c", c.CardCode},
                     {"t", c.MemberType},
                     {"ct", c.CardTypeCode},
                     // Freezing and reporting lost write no memo: the empty text.
                     {"m", db::emptyText(res.memo)},
                     {"u", LoginUserId()},
                     {"now", db::toDbDateTime(Clock::now())}});
        // Each update is guarded. An extension applies only while the card's status is "1" or
        // null. A status change applies only while the status is still the one read under the
        // lock, e.g. a read empty status binds old "1" and matches a null column.
        int n = 0;
        if (in.OperationCode == QLatin1String("XQ"))
            n = db::execute(QStringLiteral("UPDATE HY_Member SET CardEndDate = :e WHERE CardCode "
                                           "= :c AND COALESCE(CardStatus, '1') = '1'"),
                            {{"e", db::toDbDate(in.newEndDate)}, {"c", c.CardCode}});
        else
            n = db::execute(QStringLiteral("UPDATE HY_Member SET CardStatus = :s WHERE CardCode = "
                                           ":c AND COALESCE(CardStatus, '1') = :old"),
                            {{"s", kind.newStatus},
                             {"c", c.CardCode},
                             {"old", status.isEmpty() ? QStringLiteral("1") : status}});
        // No matched row means the card no longer meets the guard. The refusal rolls back the log
        // row already inserted.
        if (n != 1)
            throw framework::Refused(QStringLiteral("会员卡号[%1]已更改,请重试!").arg(c.CardCode));
        return res;
    });
}

} // namespace vadu::members
