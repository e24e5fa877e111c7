/*
 * Records deposits taken on an open bill and sums them per bill. takeDeposit runs its work inside
 * runDeskOperation, whose returned string is the new deposit number: it checks the operator's
 * right, validates the amounts, locks the open bill row, then writes the head with a zero total,
 * one detail row per payment and finally the head's real total. depositsOfBill adds up the head
 * totals of a bill.
 */
#include "frontdesk/deposits/Deposit.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/numbers/Money.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/billlock/BillLock.h"

namespace vadu::frontdesk {

DeskOutcome takeDeposit(const DepositInput& input) {
    return runDeskOperation([&]() -> QString {
        // The right is asked before anything is read or checked, so an operator without it is
        // refused even when the input is also incomplete.
        framework::askRightNow(input.right);
        if (input.payments.empty())
            throw framework::Refused(QStringLiteral("请输入结账方式!"));
        const framework::NumberRule amountRule = framework::moneyRule(QStringLiteral("结账金额"));
        double sum = 0;
        for (const DepositPayment& p : input.payments) {
            sum += p.CheckoutMoney;
            // Both each payment and the running total are checked, so two payments that each fit
            // the money range but whose sum does not are refused before any row is written.
            for (const double amount : {p.CheckoutMoney, sum})
                if (const QString refused = framework::numberRefusal(amount, amountRule);
                    !refused.isEmpty())
                    throw framework::Refused(refused);
        }
        // The trimmed number is used for the lock and stored as opvouCode; depositsOfBill trims
        // its argument the same way, so the two match.
        const QString bill = input.opvouCode.trimmed();
        // The bill row is locked first, so a checkout running now either sees this deposit
        // or refuses it.
        if (!db::firstRow(QStringLiteral("SELECT vouCode FROM SY_OpenOrder WHERE vouCode = :v "
                                         "AND isCancel = 'n' AND isCheckOut = 'n'") +
                              db::Database::dialect().forUpdate(),
                          {{"v", bill}}))
            throw framework::Refused(billClosedText());
        // One clock reading feeds the number's date, vouDate and CreateDateTime, so they cannot
        // fall on different days around midnight.
        const QDateTime now = Clock::now();
        const QString vou = GetNextBillNo(QStringLiteral("YJ"), now.date());
        db::execute(
            QStringLiteral("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, "
                           "CheckoutMoney, MC_NM, BanCiCode, Memo, CreateUser, CreateDateTime) "
                           "VALUES (:v, :op, :d, 0, :mc, :banci, :memo, :u, :now)"),
            {{"v", vou},
             {"op", bill},
             {"d", db::toDbDate(now.date())},
             {"mc", input.MachineName},
             {"banci", input.BanCiCode},
             {"memo", input.Memo},
             {"u", LoginUserId()},
             {"now", db::toDbDateTime(now)}});
        // The total is rounded to cents after each addition, so floating error does not build up
        // over many payments.
        double total = 0;
        int row = 0;
        // RowNo counts from 1 in the order the payments were given.
        for (const DepositPayment& p : input.payments) {
            db::execute(
                QStringLiteral("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, "
                               "CheckoutTypeCode, CheckoutMoney) VALUES (:v, :n, :t, :m)"),
                {{"v", vou}, {"n", ++row}, {"t", p.CheckoutTypeCode}, {"m", p.CheckoutMoney}});
            total = framework::roundCents(total + p.CheckoutMoney);
        }
        db::execute(
            QStringLiteral("UPDATE SY_OrderDeposita SET CheckoutMoney = :t WHERE vouCode = :v"),
            {{"t", total}, {"v", vou}});
        return vou;
    });
}

double depositsOfBill(const QString& opvouCode) {
    // COALESCE turns the empty sum of a bill with no deposits into 0.
    return db::scalar(QStringLiteral("SELECT COALESCE(SUM(CheckoutMoney), 0) FROM "
                                     "SY_OrderDeposita WHERE opvouCode = :v"),
                      {{"v", opvouCode.trimmed()}})
        .toDouble();
}

} // namespace vadu::frontdesk
