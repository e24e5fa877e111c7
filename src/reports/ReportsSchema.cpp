#include "reports/ReportsSchema.h"

#include "db/Schema.h"
#include "db/Sql.h"

namespace vadu::reports {

namespace {

// The reports read checkouts by checkout time, their lines and payment rows by checkout, and
// deposits and locker rentals by creation time. Most of these indexes came with the tables
// under the same names (then nothing happens); the payment rows are found by checkout through
// their primary key (vouCode, CheckoutTypeCode).
const char* const kIndexes = R"(
CREATE INDEX IF NOT EXISTS ix_SY_CheckOrder_CheckOut ON SY_CheckOrder (CheckOutDateTime);
CREATE INDEX IF NOT EXISTS ix_SY_OrderDetail_ckvouCode ON SY_OrderDetail (ckvouCode);
CREATE INDEX IF NOT EXISTS ix_SY_OrderDeposita_Created ON SY_OrderDeposita (CreateDateTime);
CREATE INDEX IF NOT EXISTS ix_SY_ChuWu_Created ON SY_ChuWu (CreateDateTime);
)";

// The member-card reports read each card's ledger rows from a day on, members by registration
// time and visits by day; the line reports read gift, cancel and order times of the lines.
const char* const kCardReportIndexes = R"(
CREATE INDEX IF NOT EXISTS ix_HY_Cardio_CardDate ON HY_Cardio (CardCode, vouDate);
CREATE INDEX IF NOT EXISTS ix_HY_Member_Created ON HY_Member (CreateDateTime);
CREATE INDEX IF NOT EXISTS ix_SY_OpenOrder_vouDate ON SY_OpenOrder (vouDate);
CREATE INDEX IF NOT EXISTS ix_SY_OrderDetail_Given ON SY_OrderDetail (GiveDateTime);
CREATE INDEX IF NOT EXISTS ix_SY_OrderDetail_Cancelled ON SY_OrderDetail (CancelDateTime);
CREATE INDEX IF NOT EXISTS ix_SY_OrderDetail_Created ON SY_OrderDetail (CreateDateTime);
)";

// The year reports read a year of checkouts and, through them, their payment rows and bill
// lines. These indexes hold every column those reads need, so that they need not visit the
// table rows: the checkouts of a range with their numbers, the payment rows of a checkout
// with their amounts, and the counted lines of a checkout with what is summed of them. The
// card reports read each card's ledger rows of a range (kind and amounts) and ask whether a
// card visited in a range; the ledger index replaces the narrower one on card and day.
const char* const kYearReportIndexes = R"(
CREATE INDEX IF NOT EXISTS ix_SY_CheckOrder_CheckOutCover ON SY_CheckOrder (CheckOutDateTime, isCheckOut, vouCode);
CREATE INDEX IF NOT EXISTS ix_SY_CheckDetail_Cover ON SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney);
CREATE INDEX IF NOT EXISTS ix_SY_OrderDetail_CheckoutCover ON SY_OrderDetail (ckvouCode, isCancel, isGive, ItemCode, MoneyTotal, number, Itemprice);
CREATE INDEX IF NOT EXISTS ix_HY_Cardio_CardDateCover ON HY_Cardio (CardCode, vouDate, bill_no, AddMoney, ZsMoney);
DROP INDEX IF EXISTS ix_HY_Cardio_CardDate;
CREATE INDEX IF NOT EXISTS ix_SY_OpenOrder_CardDate ON SY_OpenOrder (CardCode, vouDate, isCancel);
)";

// The early-warning lists read members in the order of member kind and card number; with
// the first index a long list comes in that order without a sort, its first rows at once.
// The card-type analysis counts and sums a period of recharge or spending rows of the ledger
// by card type, optionally of one member kind or card type: the second index holds every
// column it reads, so a year of a large ledger is read from the index alone.
const char* const kStatisticsIndexes = R"(
CREATE INDEX IF NOT EXISTS ix_HY_Member_KindCard ON HY_Member (MemberType, CardCode);
CREATE INDEX IF NOT EXISTS ix_HY_Cardio_KindCover ON HY_Cardio (bill_no, vouDate, CardTypeCode, MemberType, AddMoney);
)";

// The member month report sums each card's spending of each day of a range: this index holds
// every column of that read, so a month of spending is read from the index alone instead of a
// table row per ledger row. It begins with the columns of the narrower index on kind and day,
// which it replaces.
const char* const kLedgerDayIndexes = R"(
CREATE INDEX IF NOT EXISTS ix_HY_Cardio_KindDayCard ON HY_Cardio (bill_no, vouDate, CardCode, AddMoney);
DROP INDEX IF EXISTS IX_HY_Cardio_Type;
)";

// The commission and sales reports of a period pick the order lines checked out in it: without
// this index a month's lines are found by reading every order line ever written.
const char* const kOrderLineCheckoutIndex = R"(
CREATE INDEX IF NOT EXISTS ix_SY_OrderDetail_CheckedOut ON SY_OrderDetail (CheckOutDateTime);
)";

// The item day sums are read two ways. The day comparisons group a month's sums by day and
// item: the first index gives them in that order with the amounts, so neither a sort nor a
// table row is needed. The decision analysis sums each item's day, month and year to date:
// the second index gives each item's days as one range, so a year of sums is read item by
// item without sorting it.
const char* const kItemDaySumIndexes = R"(
CREATE INDEX IF NOT EXISTS ix_SY_ItemDaySum_DayItem ON SY_ItemDaySum (CheckDate, ItemCode, NetMoney, ListMoney, number);
CREATE INDEX IF NOT EXISTS ix_SY_ItemDaySum_ItemDay ON SY_ItemDaySum (ItemCode, CheckDate, NetMoney);
)";

// 信用卡 has a column of its own in the business summary; a club that has not defined it
// gets it as an optional (not built-in) payment type.
void seedCreditCard() {
    db::execute(QStringLiteral(
        "INSERT INTO Sys_CheckoutType (CheckoutTypeCode, CheckoutTypeName, isDefault, Memo, "
        "isStop, OrderID) SELECT 'XYK', '信用卡', 'n', '', 'n', 7 WHERE NOT EXISTS (SELECT 1 "
        "FROM Sys_CheckoutType WHERE CheckoutTypeCode = 'XYK')"));
}

} // namespace

void registerSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("reports"),
        {db::Migration{QStringLiteral("reports/0001-report-indexes"), QString::fromUtf8(kIndexes),
                       seedCreditCard},
         db::Migration{QStringLiteral("reports/0003-card-report-indexes"),
                       QString::fromUtf8(kCardReportIndexes)},
         db::Migration{QStringLiteral("reports/0004-year-report-indexes"),
                       QString::fromUtf8(kYearReportIndexes)},
         db::Migration{QStringLiteral("reports/0006-statistics-indexes"),
                       QString::fromUtf8(kStatisticsIndexes)},
         db::Migration{QStringLiteral("reports/0007-ledger-day-index"),
                       QString::fromUtf8(kLedgerDayIndexes)},
         db::Migration{QStringLiteral("reports/0008-order-line-checkout-index"),
                       QString::fromUtf8(kOrderLineCheckoutIndex)},
         db::Migration{QStringLiteral("reports/0009-item-day-sum-indexes"),
                       QString::fromUtf8(kItemDaySumIndexes)}});
}

} // namespace vadu::reports
