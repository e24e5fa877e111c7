/*
 * Declares the order desk's tables and registers them with the database layer. These are checkout
 * heads and their payment rows; private-training purchases, consumptions and trainer bookings; and
 * the per-day and per-month sum tables. registerSchema records the kind of each number column,
 * then lists the migrations by name, each with its SQL text and an optional function. The sum
 * tables put the date first in their keys, so a range of days or months is read in key order. The
 * DDL sits in raw string literals and is converted from UTF-8 when the migrations are built.
 */
#include "orderdesk/OrderdeskSchema.h"

#include "db/ColumnKinds.h"
#include "db/Schema.h"
#include "orderdesk/StoredKindsRounding.h"
#include "orderdesk/checkout/CheckoutDaySums.h"

namespace vadu::orderdesk {

namespace {

// Checkouts: one head per checkout ("JZ") and one payment row per payment type.
const char* const kCheckouts = R"(
CREATE TABLE SY_CheckOrder (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouDate TIMESTAMP NOT NULL,
  opvouCode VARCHAR(16),
  CardCode VARCHAR(16) NOT NULL DEFAULT '',
  MemberType VARCHAR(1),
  CardTypeCode VARCHAR(10),
  ItemMoney DOUBLE PRECISION DEFAULT 0,
  ItemChengBen DOUBLE PRECISION DEFAULT 0,
  ItemMoneyisDiscount DOUBLE PRECISION DEFAULT 0,
  ItemDiscountMoney DOUBLE PRECISION DEFAULT 0,
  ItemMoneyisHWF DOUBLE PRECISION DEFAULT 0,
  HWFRate DOUBLE PRECISION DEFAULT 0,
  HWFMoney DOUBLE PRECISION DEFAULT 0,
  HWFTotal DOUBLE PRECISION DEFAULT 0,
  ItemMoneyisGive DOUBLE PRECISION DEFAULT 0,
  TotalMoney DOUBLE PRECISION DEFAULT 0,
  TotalMoneyDiscountRate DOUBLE PRECISION DEFAULT 1,
  TotalMoneyDiscountMoney DOUBLE PRECISION DEFAULT 0,
  TotalMoneyTotalDiscountMoney DOUBLE PRECISION DEFAULT 0,
  LtGiveMoney DOUBLE PRECISION DEFAULT 0,
  DiscountTotal DOUBLE PRECISION DEFAULT 0,
  YaJiMoney DOUBLE PRECISION DEFAULT 0,
  RealMoney DOUBLE PRECISION DEFAULT 0,
  SSMoney DOUBLE PRECISION DEFAULT 0,
  ZLMoney DOUBLE PRECISION DEFAULT 0,
  CheckTimes DOUBLE PRECISION DEFAULT 0,
  BanCiCode VARCHAR(2),
  Memo VARCHAR(2000),
  CheckOutUser VARCHAR(8),
  CheckOutDateTime TIMESTAMP,
  MC_NM VARCHAR(30),
  CreateUser VARCHAR(8),
  CreateDateTime TIMESTAMP,
  isCheckOut VARCHAR(1) NOT NULL DEFAULT 'y'
);
CREATE INDEX ix_SY_CheckOrder_CheckOut ON SY_CheckOrder (CheckOutDateTime);
CREATE INDEX ix_SY_CheckOrder_opvouCode ON SY_CheckOrder (opvouCode);

CREATE TABLE SY_CheckDetail (
  vouCode VARCHAR(16) NOT NULL,
  CheckoutTypeCode VARCHAR(20) NOT NULL,
  CheckoutMoney DOUBLE PRECISION DEFAULT 0,
  CardCode VARCHAR(16),
  MemberType VARCHAR(1),
  CardTypeCode VARCHAR(10),
  PRIMARY KEY (vouCode, CheckoutTypeCode)
);
CREATE INDEX ix_SY_CheckDetail_CardCode ON SY_CheckDetail (CardCode);
)";

// Private training: purchases of trainer hours ("SJ"), their consumptions ("SX") and trainer
// bookings ("SD", one row per trainer of a confirmation).
const char* const kPrivateTraining = R"(
CREATE TABLE SY_PrivateTeach (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouDate TIMESTAMP NOT NULL,
  CardCode VARCHAR(16) NOT NULL,
  MemberType VARCHAR(1) NOT NULL,
  CardTypeCode VARCHAR(10) NOT NULL,
  pnl VARCHAR(10) NOT NULL,
  Price DOUBLE PRECISION DEFAULT 0,
  Number DOUBLE PRECISION DEFAULT 0,
  GiveNumber DOUBLE PRECISION DEFAULT 0,
  NumberTotal DOUBLE PRECISION DEFAULT 0,
  UseNumber DOUBLE PRECISION,
  MoneyTotal DOUBLE PRECISION DEFAULT 0,
  MC_NM VARCHAR(30),
  BanCiCode VARCHAR(2),
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP
);
CREATE INDEX ix_SY_PrivateTeach_CardCode ON SY_PrivateTeach (CardCode);
CREATE INDEX ix_SY_PrivateTeach_pnl ON SY_PrivateTeach (pnl);
CREATE INDEX ix_SY_PrivateTeach_Created ON SY_PrivateTeach (CreateDateTime);

CREATE TABLE SY_PrivateTeachXF (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  sjvouCode VARCHAR(16) NOT NULL,
  vouDate TIMESTAMP NOT NULL,
  CardCode VARCHAR(16) NOT NULL,
  MemberType VARCHAR(1) NOT NULL,
  CardTypeCode VARCHAR(10) NOT NULL,
  pnl VARCHAR(10) NOT NULL,
  Number DOUBLE PRECISION DEFAULT 0,
  MC_NM VARCHAR(30),
  BanCiCode VARCHAR(2),
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP
);
CREATE INDEX ix_SY_PrivateTeachXF_sjvouCode ON SY_PrivateTeachXF (sjvouCode);
CREATE INDEX ix_SY_PrivateTeachXF_CardCode ON SY_PrivateTeachXF (CardCode);
CREATE INDEX ix_SY_PrivateTeachXF_Created ON SY_PrivateTeachXF (CreateDateTime);

CREATE TABLE SY_PrivateTeachOrder (
  vouCode VARCHAR(16) NOT NULL,
  vouDate TIMESTAMP,
  pnl VARCHAR(10) NOT NULL,
  Status VARCHAR(1),
  CardCode VARCHAR(16),
  MemberType VARCHAR(1),
  CardTypeCode VARCHAR(10),
  OrderClient VARCHAR(60),
  Phone VARCHAR(30),
  BegDateTime TIMESTAMP,
  EndDateTime TIMESTAMP,
  Memo VARCHAR(200),
  MC_NM VARCHAR(30),
  BanCiCode VARCHAR(2),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  QxUser VARCHAR(8),
  QxDate TIMESTAMP,
  PRIMARY KEY (vouCode, pnl)
);
CREATE INDEX ix_SY_PrivateTeachOrder_Trainer ON SY_PrivateTeachOrder (pnl, Status, BegDateTime);
CREATE INDEX ix_SY_PrivateTeachOrder_Begin ON SY_PrivateTeachOrder (BegDateTime);
)";

// Trainer bookings: the board's day and the list's booking interval read the bookings ending
// after the day begins (past bookings, the bulk of the table, are skipped); the list's
// filters by booking date, card and cancellation date.
const char* const kTrainerBookingIndexes = R"(
CREATE INDEX ix_SY_PrivateTeachOrder_End ON SY_PrivateTeachOrder (EndDateTime);
CREATE INDEX ix_SY_PrivateTeachOrder_vouDate ON SY_PrivateTeachOrder (vouDate);
CREATE INDEX ix_SY_PrivateTeachOrder_CardCode ON SY_PrivateTeachOrder (CardCode);
CREATE INDEX ix_SY_PrivateTeachOrder_QxDate ON SY_PrivateTeachOrder (QxDate);
)";

// The checkouts summed per day, shift and cashier (see CheckoutDaySums.h); each key begins
// with the day, so a range of days is read in key order.
const char* const kCheckoutDaySums = R"(
CREATE TABLE SY_CheckDaySum (
  CheckDate DATE NOT NULL,
  BanCiCode VARCHAR(2) NOT NULL,
  CheckOutUser VARCHAR(8) NOT NULL,
  Checkouts INTEGER NOT NULL DEFAULT 0,
  ItemMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  ItemMoneyisGive DOUBLE PRECISION NOT NULL DEFAULT 0,
  ItemDiscountMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  HWFTotal DOUBLE PRECISION NOT NULL DEFAULT 0,
  TotalMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  TotalMoneyTotalDiscountMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  LtGiveMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  RealMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  YaJiMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  PRIMARY KEY (CheckDate, BanCiCode, CheckOutUser)
);
CREATE TABLE SY_PayDaySum (
  CheckDate DATE NOT NULL,
  BanCiCode VARCHAR(2) NOT NULL,
  CheckOutUser VARCHAR(8) NOT NULL,
  CheckoutTypeCode VARCHAR(20) NOT NULL,
  CheckoutMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  PRIMARY KEY (CheckDate, BanCiCode, CheckOutUser, CheckoutTypeCode)
);
CREATE TABLE SY_ItemDaySum (
  CheckDate DATE NOT NULL,
  BanCiCode VARCHAR(2) NOT NULL,
  CheckOutUser VARCHAR(8) NOT NULL,
  ItemCode VARCHAR(6) NOT NULL,
  number DOUBLE PRECISION NOT NULL DEFAULT 0,
  ListMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  NetMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  SaleLines INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (CheckDate, BanCiCode, CheckOutUser, ItemCode)
);
)";

// The net amount of each item per month of checkout (see CheckoutDaySums.h), keyed by the
// month first so that a range of months is read in key order.
const char* const kItemMonthSums = R"(
CREATE TABLE SY_ItemMonthSum (
  CheckMonth DATE NOT NULL,
  ItemCode VARCHAR(6) NOT NULL,
  NetMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  PRIMARY KEY (CheckMonth, ItemCode)
);
)";

} // namespace

// Only registers entries and runs no SQL itself. Both registries receive their entries under the
// same "orderdesk" key.
void registerSchema() {
    // What the number columns of these tables hold (a name shared with an earlier
    // library is declared there).
    using K = db::ColumnKind;
    // Maps each number column name to money, rate or quantity. The mapping is by name alone, so a
    // name used in several tables, such as ItemMoney in both the checkout head and the day sums,
    // gets one kind in all of them.
    db::ColumnKinds::instance().add(QStringLiteral("orderdesk"),
                                    {
                                        {QStringLiteral("ItemMoney"), K::Money},
                                        {QStringLiteral("ItemChengBen"), K::Money},
                                        {QStringLiteral("ItemMoneyisDiscount"), K::Money},
                                        {QStringLiteral("ItemDiscountMoney"), K::Money},
                                        {QStringLiteral("ItemMoneyisHWF"), K::Money},
                                        {QStringLiteral("HWFRate"), K::Rate},
                                        {QStringLiteral("HWFMoney"), K::Money},
                                        {QStringLiteral("HWFTotal"), K::Money},
                                        {QStringLiteral("ItemMoneyisGive"), K::Money},
                                        {QStringLiteral("TotalMoney"), K::Money},
                                        {QStringLiteral("TotalMoneyDiscountRate"), K::Rate},
                                        {QStringLiteral("TotalMoneyDiscountMoney"), K::Money},
                                        {QStringLiteral("TotalMoneyTotalDiscountMoney"), K::Money},
                                        {QStringLiteral("LtGiveMoney"), K::Money},
                                        {QStringLiteral("DiscountTotal"), K::Money},
                                        {QStringLiteral("YaJiMoney"), K::Money},
                                        {QStringLiteral("RealMoney"), K::Money},
                                        {QStringLiteral("SSMoney"), K::Money},
                                        {QStringLiteral("ZLMoney"), K::Money},
                                        {QStringLiteral("CheckTimes"), K::Quantity},
                                        {QStringLiteral("GiveNumber"), K::Quantity},
                                        {QStringLiteral("NumberTotal"), K::Quantity},
                                        {QStringLiteral("UseNumber"), K::Quantity},
                                        // the uses left on a purchase, read as a computed column
                                        {QStringLiteral("wUseNumber"), K::Quantity},
                                        {QStringLiteral("ListMoney"), K::Money},
                                        {QStringLiteral("NetMoney"), K::Money},
                                    });
    // Each migration pairs a name with SQL text and an optional function. The day-sum and
    // month-sum migrations pair their table DDL with rebuildCheckoutDayTables and
    // rebuildItemMonthSums. The trainer-booking migration only adds indexes to
    // SY_PrivateTeachOrder, which the private-training migration creates. The rounding migration
    // has no SQL and only names roundStoredPointsAndQuantities.
    db::SchemaRegistry::instance().add(
        QStringLiteral("orderdesk"),
        {db::Migration{
             QStringLiteral("orderdesk/0001-checkouts"), QString::fromUtf8(kCheckouts), {}},
         db::Migration{QStringLiteral("orderdesk/0002-private-training"),
                       QString::fromUtf8(kPrivateTraining),
                       {}},
         db::Migration{QStringLiteral("orderdesk/0003-checkout-day-sums"),
                       QString::fromUtf8(kCheckoutDaySums), rebuildCheckoutDayTables},
         db::Migration{QStringLiteral("orderdesk/0007-trainer-booking-indexes"),
                       QString::fromUtf8(kTrainerBookingIndexes),
                       {}},
         // After every desk table exists: the points and quantities of the member, front-desk
         // and order-desk tables to their kind's decimals.
         db::Migration{QStringLiteral("orderdesk/0008-points-and-quantities-rounded"),
                       {},
                       roundStoredPointsAndQuantities},
         db::Migration{QStringLiteral("orderdesk/0010-item-month-sums"),
                       QString::fromUtf8(kItemMonthSums), rebuildItemMonthSums}});
}

} // namespace vadu::orderdesk
