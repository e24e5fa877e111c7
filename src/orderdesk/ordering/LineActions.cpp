/*
 * Changes to a single order line, found by kvouCode: cancel, give, ungive, staff, quantity, price,
 * venue, remark and end of timing. Each public action goes through lineAction, which asks the
 * write right inside frontdesk::runDeskOperation. Each then calls openLine, which holds the bill
 * row before locking the line row and refuses a closed line. Most actions end in one UPDATE of
 * SY_OrderDetail. freeVenue, checkLineNumbers and WriteOperationLog add the venue release, number
 * checks and log entries that some actions need.
 */
#include "orderdesk/ordering/LineActions.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/pickers/VenueChoiceQuery.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/billlock/BillLock.h"

#include <QLocale>
#include <QSqlRecord>

namespace vadu::orderdesk {

using framework::Refused;
using frontdesk::DeskOutcome;
using frontdesk::runDeskOperation;

namespace {

QString field(const QSqlRecord& r, const char* name) {
    // A missing column or an empty record yields an empty string. This is why every itemFlag is
    // false once the item row is gone.
    return r.value(QLatin1String(name)).toString().trimmed();
}

// Shortest decimal form of a number, as the operation log and the edit memos show it.
QString shortest(double v) {
    // Gives 2.5 as "2.5" and 3.0 as "3", so the memos and the log show no trailing zeros.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The line as it stands in this transaction, row-locked, with its item's flags (empty when
// the item is gone). Refuses a line that is gone, cancelled or checked out. Its bill's row is
// taken first (bills before their lines, as a checkout takes them): a checkout that has
// summed the lines holds that row until it commits, so a line is never changed between the
// checkout's sum and its close of the lines.
struct Line {
    QSqlRecord row;
    // Left as an empty record when the item no longer exists, so any action that needs an item
    // flag refuses.
    QSqlRecord item;
    QString code(const char* name) const { return field(row, name); }
    bool itemFlag(const char* name) const { return field(item, name) == QLatin1String("y"); }
    QString ItemCode() const { return code("ItemCode"); }
};

Line openLine(const QString& kvouCode, const QString& checkedOutText = {}) {
    // The bill code is read without a lock only to know which bill row to hold first. A missing
    // line gives an empty code, skips the hold and is then refused below.
    const QString bill =
        db::scalar(QStringLiteral("SELECT vouCode FROM SY_OrderDetail WHERE kvouCode = :k"),
                   {{"k", kvouCode.trimmed()}})
            .toString();
    if (!bill.isEmpty())
        frontdesk::holdBillRow(bill);
    const auto row =
        db::firstRow(QStringLiteral("SELECT * FROM SY_OrderDetail WHERE kvouCode = :k") +
                         db::Database::dialect().forUpdate(),
                     {{"k", kvouCode.trimmed()}});
    // Any isCancel other than 'n', NULL included, refuses with lineClosedText. The caller's
    // checkedOutText replaces that text only for a checked-out line.
    if (!row || field(*row, "isCancel") != QLatin1String("n"))
        throw framework::Refused(lineClosedText());
    if (field(*row, "isCheckOut") != QLatin1String("n"))
        throw framework::Refused(checkedOutText.isEmpty() ? lineClosedText() : checkedOutText);
    Line l;
    l.row = *row;
    if (const auto item =
            db::firstRow(QStringLiteral("SELECT isGive, isEditPrice, isSaleTc, isPeiL, isChangDi, "
                                        "isPriceRule FROM Sp_ItemDetail WHERE ItemCode = :c"),
                         {{"c", l.ItemCode()}}))
        l.item = *item;
    return l;
}

// Refuses a quantity or price that is not finite or out of range, and a line total
// (price × number × Discount) that would be.
void checkLineNumbers(double number, double price, double discount) {
    using framework::numberRefusal;
    // The checks run in order, and the first failing one is thrown. For example, price 10, number
    // 3 and Discount 0.8 check a total of 24 against the money rule.
    for (const QString& refused :
         {numberRefusal(number, framework::quantityRule(QStringLiteral("数量"))),
          numberRefusal(price, framework::unsignedMoneyRule(QStringLiteral("单价"))),
          numberRefusal(price * number * discount, framework::moneyRule(QStringLiteral("金额")))})
        if (!refused.isEmpty())
            throw framework::Refused(refused);
}

// Frees the venue when the line's bill holds it; a venue another bill has taken since is
// left alone.
void freeVenue(const QString& ChangDiCode, const QString& vouCode) {
    if (ChangDiCode.isEmpty())
        return;
    // Matching on vouCode as well means zero rows may change, which is not an error.
    db::execute(QStringLiteral("UPDATE Bas_ChangDi SET Status = 'KX', vouCode = '' WHERE "
                               "ChangDiCode = :c AND vouCode = :v"),
                {{"c", ChangDiCode}, {"v", vouCode}});
}

// Runs one line action under `right`: `fn` throws framework::Refused or writes.
template <class Fn> DeskOutcome lineAction(const framework::WriteRight& right, Fn&& fn) {
    // The operation returns an empty string because a line action creates no new line.
    return runDeskOperation([&]() -> QString {
        framework::askRightNow(right);
        fn();
        return {};
    });
}

} // namespace

QString lineClosedText() {
    return QStringLiteral("此项目已减单或已结账,请刷新!");
}

DeskOutcome CancelLine(const QString& kvouCode, const QString& actingUser,
                       const QString& reasonCode, const framework::WriteRight& right) {
    return lineAction(right, [&] {
        const Line l =
            openLine(kvouCode, QStringLiteral("此单已结账,不允许减单,请用负值加单冲账!"));
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET isCancel = 'y', CancelUser = :u, "
                                   "CancelDateTime = :t, CancelReasonCode = :r WHERE kvouCode = "
                                   ":k"),
                    {{"u", db::trimmedText(actingUser)},
                     {"t", db::toDbDateTime(Clock::now())},
                     {"r", db::trimmedText(reasonCode)},
                     {"k", kvouCode.trimmed()}});
        // The venue is released only after the cancel is written, and only if this line's bill
        // still holds it.
        freeVenue(l.code("ChangDiCode"), l.code("vouCode"));
    });
}

DeskOutcome GiveLine(const QString& kvouCode, const QString& actingUser, const QString& reasonCode,
                     const framework::WriteRight& right) {
    return lineAction(right, [&] {
        const Line l = openLine(kvouCode);
        // The item must allow gifts (isGive 'y'), and the line must not already be given.
        if (!l.itemFlag("isGive"))
            throw framework::Refused(QStringLiteral("项目[%1]不允许赠送!").arg(l.ItemCode()));
        if (l.code("isGive") == QLatin1String("y"))
            throw framework::Refused(QStringLiteral("项目[%1]已经赠送!").arg(l.ItemCode()));
        // Discount goes back to 1, GiveNum takes the whole number, and MoneyTotal keeps the full
        // price × number rounded to cents.
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET isGive = 'y', Discount = 1, "
                                   "GiveNum = number, MoneyTotal = %1, GiveUser = :u, "
                                   "GiveDateTime = :t, GiveReasonCode = :r WHERE kvouCode = :k")
                        .arg(db::centsOf(QStringLiteral("price * number"))),
                    {{"u", db::trimmedText(actingUser)},
                     {"t", db::toDbDateTime(Clock::now())},
                     {"r", db::trimmedText(reasonCode)},
                     {"k", kvouCode.trimmed()}});
    });
}

DeskOutcome UngiveLine(const QString& kvouCode, const framework::WriteRight& right) {
    return lineAction(right, [&] {
        const Line l = openLine(kvouCode);
        // A line that is not given is left untouched, and the action still succeeds.
        if (l.code("isGive") != QLatin1String("y"))
            return;
        // Only the gift mark and GiveNum are reset; Discount and MoneyTotal keep what the gift
        // set.
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET isGive = 'n', GiveNum = 0 WHERE "
                                   "kvouCode = :k"),
                    {{"k", kvouCode.trimmed()}});
    });
}

namespace {

// An empty pnl clears the column without any checks. A non-empty pnl needs the item flag and an
// HR_Personnel row whose staff flag is 'y'. The column and flag names are put into the SQL text
// and come from the two callers below. notNeeded takes the item code as %1.
DeskOutcome setStaff(const QString& kvouCode, const QString& pnl, const char* itemFlag,
                     const char* staffFlag, const char* column, const QString& notNeeded,
                     const framework::WriteRight& right) {
    return lineAction(right, [&] {
        const Line l = openLine(kvouCode);
        const QString code = pnl.trimmed();
        if (!code.isEmpty()) {
            if (!l.itemFlag(itemFlag))
                throw framework::Refused(notNeeded.arg(l.ItemCode()));
            if (!db::exists(QStringLiteral("SELECT 1 FROM HR_Personnel WHERE pnl = :p AND %1 = "
                                           "'y'")
                                .arg(QLatin1String(staffFlag)),
                            {{"p", code}}))
                throw framework::Refused(QStringLiteral("工号[%1]不存在,请查证!").arg(code));
        }
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET %1 = :p WHERE kvouCode = :k")
                        .arg(QLatin1String(column)),
                    {{"p", code}, {"k", kvouCode.trimmed()}});
    });
}

} // namespace

DeskOutcome SetLineSalesperson(const QString& kvouCode, const QString& pnl,
                               const framework::WriteRight& right) {
    // Salesperson: item flag isSaleTc, staff flag isSale, stored in SalePnl.
    return setStaff(kvouCode, pnl, "isSaleTc", "isSale", "SalePnl",
                    QStringLiteral("项目[%1]不需要销售员"), right);
}

DeskOutcome SetLineSparringPartner(const QString& kvouCode, const QString& pnl,
                                   const framework::WriteRight& right) {
    // Sparring partner: isPeiL is both the item flag and the staff flag, and the code is stored in
    // PeiLPnl.
    return setStaff(kvouCode, pnl, "isPeiL", "isPeiL", "PeiLPnl",
                    QStringLiteral("项目[%1]不需要陪练员"), right);
}

DeskOutcome SetLineQuantity(const QString& kvouCode, double number, const QString& userId,
                            const framework::WriteRight& right) {
    return lineAction(right, [&] {
        const Line l = openLine(kvouCode);
        // Price-rule (timed) lines keep their quantity.
        if (l.itemFlag("isPriceRule"))
            throw framework::Refused(
                QStringLiteral("项目[%1]按计费规则计费,不允许修改数量!").arg(l.ItemCode()));
        // The new number is checked with the line's current price and Discount, the same values
        // the update multiplies.
        checkLineNumbers(number, l.row.value(QStringLiteral("price")).toDouble(),
                         l.row.value(QStringLiteral("Discount")).toDouble());
        const QString old = shortest(l.row.value(QStringLiteral("number")).toDouble());
        const QString now = shortest(number);
        // The memo records old and new, for example "修改数量：[2]->[3]", and the operation log repeats
        // the change with the bill and item.
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET number = :n, MoneyTotal = %1, "
                                   "editNumberUser = :u, editNumberDateTime = :t, "
                                   "editNumberMemo = :m WHERE kvouCode = :k")
                        .arg(db::centsOf(QStringLiteral("price * :n * Discount"))),
                    {{"n", number},
                     {"u", db::trimmedText(userId)},
                     {"t", db::toDbDateTime(Clock::now())},
                     {"m", QStringLiteral("修改数量：[%1]->[%2]").arg(old, now)},
                     {"k", kvouCode.trimmed()}});
        WriteOperationLog(QStringLiteral("修改数量"), QStringLiteral("6"),
                          QStringLiteral("单号[%1]项目编码[%2]修改数量[%3]->%4")
                              .arg(l.code("vouCode"), l.ItemCode(), old, now));
    });
}

DeskOutcome SetLinePrice(const QString& kvouCode, double price, const QString& userId,
                         const framework::WriteRight& right) {
    return lineAction(right, [&] {
        const Line l = openLine(kvouCode);
        // Refusals come in this order: timed item, price not editable, then negative price.
        if (l.itemFlag("isPriceRule"))
            throw framework::Refused(
                QStringLiteral("计时项目[%1],不允许修改单价!").arg(l.ItemCode()));
        if (!l.itemFlag("isEditPrice"))
            throw framework::Refused(QStringLiteral("项目[%1],不允许修改单价!").arg(l.ItemCode()));
        if (price < 0)
            throw framework::Refused(QStringLiteral("项目单价不能小于0!"));
        // The check uses a Discount of 1 because the update resets Discount to 1.
        checkLineNumbers(l.row.value(QStringLiteral("number")).toDouble(), price, 1);
        const QString old = shortest(l.row.value(QStringLiteral("price")).toDouble());
        const QString now = shortest(price);
        // The memo "手改单价" is not among the memos ResetAutoDiscounts resets, so a hand price
        // survives it.
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET price = :p, Discount = 1, "
                                   "DiscountMemo = '手改单价', MoneyTotal = %1, "
                                   "editPriceUser = :u, editPriceDateTime = :t, editPriceMemo = "
                                   ":m WHERE kvouCode = :k")
                        .arg(db::centsOf(QStringLiteral(":p * number"))),
                    {{"p", price},
                     {"u", db::trimmedText(userId)},
                     {"t", db::toDbDateTime(Clock::now())},
                     {"m", QStringLiteral("修改单价：[%1]->[%2]").arg(old, now)},
                     {"k", kvouCode.trimmed()}});
        WriteOperationLog(QStringLiteral("修改单价"), QStringLiteral("6"),
                          QStringLiteral("单号[%1]项目编码[%2]修改单价[%3]->%4")
                              .arg(l.code("vouCode"), l.ItemCode(), old, now));
    });
}

DeskOutcome ChangeLineVenue(const QString& kvouCode, const QString& ChangDiCode,
                            const framework::WriteRight& right, bool openBooking) {
    return lineAction(right, [&] {
        const Line l = openLine(kvouCode);
        if (!l.itemFlag("isChangDi"))
            throw framework::Refused(QStringLiteral("项目[%1]不需要场地").arg(l.ItemCode()));
        const QString venue = ChangDiCode.trimmed();
        // A blank venue changes nothing, and the action still succeeds.
        if (venue.isEmpty())
            return;
        const QString bill = l.code("vouCode");
        // The old venue is released before the new one is taken. Picking the line's current venue
        // again frees it and then takes it back, which succeeds.
        freeVenue(l.code("ChangDiCode"), bill);
        // Only a venue that is free ('KX') or booked ('YD') can be taken. Any other status, or an
        // unknown code, gives a count other than 1 and is refused.
        if (db::execute(QStringLiteral("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v "
                                       "WHERE ChangDiCode = :c AND Status IN ('KX', 'YD')"),
                        {{"v", bill}, {"c", venue}}) != 1)
            throw framework::Refused(QStringLiteral("场地号[%1]已在使用,请查证!").arg(venue));
        db::execute(
            QStringLiteral("UPDATE SY_OrderDetail SET ChangDiCode = :c WHERE kvouCode = :k"),
            {{"c", venue}, {"k", kvouCode.trimmed()}});
        if (openBooking)
            framework::openVenueBooking(venue, Clock::now());
    });
}

DeskOutcome SetLineRemark(const QString& kvouCode, const QString& memo,
                          const framework::WriteRight& right) {
    return lineAction(right, [&] {
        openLine(kvouCode);
        if (memo.trimmed().isEmpty())
            return;
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET Memo = :m WHERE kvouCode = :k"),
                    {{"m", memo.trimmed()}, {"k", kvouCode.trimmed()}});
    });
}

DeskOutcome EndLineTiming(const QString& kvouCode, const QString& ChangDiCode,
                          const framework::WriteRight& right, bool openBooking) {
    return lineAction(right, [&] {
        const Line l = openLine(kvouCode);
        // Status '2' marks a line whose timing has already ended.
        if (l.code("Status") == QLatin1String("2"))
            throw framework::Refused(QStringLiteral("计时已结束!"));
        QString venue = l.code("ChangDiCode");
        // A venue already on the line is kept. Only a line without one takes the passed venue, and
        // opens its booking when asked.
        if (venue.isEmpty()) {
            venue = ChangDiCode.trimmed();
            if (openBooking && !venue.isEmpty())
                framework::openVenueBooking(venue, Clock::now());
        }
        const QString old = l.code("Memo");
        // The note is appended, so an old memo "A" becomes "A;计时结束".
        const QString memo =
            old.isEmpty() ? QStringLiteral("计时结束") : old + QStringLiteral(";计时结束");
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET Memo = :m, Status = '2', "
                                   "EndDateTime = :t, ChangDiCode = :c WHERE kvouCode = :k"),
                    {{"m", memo},
                     {"t", db::toDbDateTime(Clock::now())},
                     {"c", venue},
                     {"k", kvouCode.trimmed()}});
        // Only items that need a venue release it, and only while this line's bill still holds it.
        if (l.itemFlag("isChangDi"))
            freeVenue(venue, l.code("vouCode"));
    });
}

} // namespace vadu::orderdesk
