#include "frontdesk/FrontdeskSchema.h"

#include "db/ColumnKinds.h"
#include "db/Schema.h"

namespace vadu::frontdesk {

namespace {

// Venue bookings: one row per booked venue; the venues of one confirmation share vouCode.
// Status "0" booked, "1" taken up (the venue was opened from it), "2" cancelled; "3" counts
// as "0" wherever active bookings are searched.
const char* const kVenueBookings = R"(
CREATE TABLE SY_ChangDiOrder (
  vouCode VARCHAR(16) NOT NULL,
  vouDate DATE,
  ChangDiCode VARCHAR(10) NOT NULL,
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
  Deposita DOUBLE PRECISION,
  PRIMARY KEY (vouCode, ChangDiCode)
);
CREATE INDEX ix_SY_ChangDiOrder_Venue ON SY_ChangDiOrder (ChangDiCode, Status, BegDateTime);
CREATE INDEX ix_SY_ChangDiOrder_Begin ON SY_ChangDiOrder (BegDateTime);
)";

// Bills: one row per visit, venue party or shop sale. The four state flags are never NULL,
// so the open-bill lists can read the partial index below with plain equality tests.
const char* const kBills = R"(
CREATE TABLE SY_OpenOrder (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouDate TIMESTAMP,
  vouType VARCHAR(2),
  Status VARCHAR(1) DEFAULT '0',
  MergevouCode VARCHAR(16),
  isMainVouCode VARCHAR(1) DEFAULT 'n',
  SubShouPaiCode VARCHAR(2000),
  CardCode VARCHAR(16),
  MemberName VARCHAR(30),
  MemberType VARCHAR(1),
  CardTypeCode VARCHAR(10),
  ShouPaiCode VARCHAR(10),
  ChuWuGuiCode VARCHAR(10),
  ChangDiCode VARCHAR(10),
  BegDateTime TIMESTAMP,
  EndDateTime TIMESTAMP,
  NumOfPeople INTEGER,
  isRCFree VARCHAR(1) DEFAULT 'n',
  RCFree DOUBLE PRECISION DEFAULT 0,
  MC_NM VARCHAR(30),
  BanCiCode VARCHAR(2),
  CreateUser VARCHAR(8),
  CreateDateTime TIMESTAMP,
  Memo VARCHAR(2000),
  isCancel VARCHAR(1) NOT NULL DEFAULT 'n',
  CancelUser VARCHAR(8),
  CancelDateTime TIMESTAMP,
  CancelReasonCode VARCHAR(2),
  isLC VARCHAR(1) NOT NULL DEFAULT 'n',
  LCDateTime TIMESTAMP,
  isCheckOut VARCHAR(1) NOT NULL DEFAULT 'n',
  CheckOutUser VARCHAR(8),
  CheckOutDateTime TIMESTAMP,
  CheckBanCiCode VARCHAR(2),
  ckvouCode VARCHAR(16),
  isTheCheckOut VARCHAR(1) DEFAULT 'n',
  isLock VARCHAR(1) NOT NULL DEFAULT 'n'
);
CREATE INDEX ix_SY_OpenOrder_CardCode ON SY_OpenOrder (CardCode);
CREATE INDEX ix_SY_OpenOrder_ShouPai ON SY_OpenOrder (ShouPaiCode);
CREATE INDEX ix_SY_OpenOrder_ChangDi ON SY_OpenOrder (ChangDiCode);
CREATE INDEX ix_SY_OpenOrder_Merge ON SY_OpenOrder (MergevouCode);
CREATE INDEX ix_SY_OpenOrder_ckvouCode ON SY_OpenOrder (ckvouCode);
CREATE INDEX ix_SY_OpenOrder_vouDate ON SY_OpenOrder (vouDate);
CREATE INDEX ix_SY_OpenOrder_Open ON SY_OpenOrder (vouCode) WHERE isCancel = 'n' AND isCheckOut = 'n';
CREATE INDEX ix_SY_OpenOrder_Inside ON SY_OpenOrder (CardCode) WHERE isCancel = 'n' AND isLC = 'n';

CREATE TABLE SY_OrderDetail (
  kvouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouCode VARCHAR(16) NOT NULL,
  ItemCode VARCHAR(6),
  UnitCode VARCHAR(2),
  number DOUBLE PRECISION,
  Itemprice DOUBLE PRECISION DEFAULT 0,
  price DOUBLE PRECISION,
  CbPrice DOUBLE PRECISION DEFAULT 0,
  Discount DOUBLE PRECISION DEFAULT 1,
  DiscountMemo VARCHAR(200),
  MoneyTotal DOUBLE PRECISION DEFAULT 0,
  MinsTotal INTEGER,
  Status VARCHAR(1) DEFAULT '0',
  BegDateTime TIMESTAMP,
  EndDateTime TIMESTAMP,
  isGive VARCHAR(1) NOT NULL DEFAULT 'n',
  GiveNum DOUBLE PRECISION DEFAULT 0,
  GiveUser VARCHAR(8),
  GiveDateTime TIMESTAMP,
  GiveReasonCode VARCHAR(2),
  isCancel VARCHAR(1) NOT NULL DEFAULT 'n',
  CancelUser VARCHAR(8),
  CancelDateTime TIMESTAMP,
  CancelReasonCode VARCHAR(2),
  ChangDiCode VARCHAR(10),
  SalePnl VARCHAR(10),
  PeiLPnl VARCHAR(10),
  TcMoney DOUBLE PRECISION DEFAULT 0,
  Memo VARCHAR(200),
  editPriceUser VARCHAR(8),
  editPriceDateTime TIMESTAMP,
  editPriceMemo VARCHAR(200),
  editNumberUser VARCHAR(8),
  editNumberDateTime TIMESTAMP,
  editNumberMemo VARCHAR(200),
  MC_NM VARCHAR(30),
  BanCiCode VARCHAR(2),
  CreateUser VARCHAR(8),
  CreateDateTime TIMESTAMP,
  isCheckOut VARCHAR(1) NOT NULL DEFAULT 'n',
  CheckOutUser VARCHAR(8),
  CheckOutDateTime TIMESTAMP,
  CheckBanCiCode VARCHAR(2),
  ckvouCode VARCHAR(16)
);
CREATE INDEX ix_SY_OrderDetail_vouCode ON SY_OrderDetail (vouCode);
CREATE INDEX ix_SY_OrderDetail_ckvouCode ON SY_OrderDetail (ckvouCode);
CREATE INDEX ix_SY_OrderDetail_Created ON SY_OrderDetail (CreateDateTime);

CREATE TABLE SY_ChuWu (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouDate DATE NOT NULL,
  CardCode VARCHAR(16) NOT NULL,
  MemberType VARCHAR(1) NOT NULL,
  CardTypeCode VARCHAR(10) NOT NULL,
  ChuWuGuiCode VARCHAR(10) NOT NULL,
  BegDate DATE,
  EndDate DATE,
  HireType VARCHAR(2),
  HireMoney DOUBLE PRECISION DEFAULT 0,
  HireTotal DOUBLE PRECISION DEFAULT 0,
  opvouCode VARCHAR(16),
  BanCiCode VARCHAR(2),
  MC_NM VARCHAR(30),
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shDate TIMESTAMP
);
CREATE INDEX ix_SY_ChuWu_opvouCode ON SY_ChuWu (opvouCode);
CREATE INDEX ix_SY_ChuWu_Locker ON SY_ChuWu (ChuWuGuiCode, shUser);
CREATE INDEX ix_SY_ChuWu_vouDate ON SY_ChuWu (vouDate);
CREATE INDEX ix_SY_ChuWu_CardCode ON SY_ChuWu (CardCode);

CREATE TABLE SY_OrderDeposita (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  opvouCode VARCHAR(16) NOT NULL,
  vouDate TIMESTAMP,
  CheckoutMoney DOUBLE PRECISION DEFAULT 0,
  MC_NM VARCHAR(30),
  BanCiCode VARCHAR(2),
  Memo VARCHAR(200),
  CreateUser VARCHAR(8),
  CreateDateTime TIMESTAMP,
  isCheckout VARCHAR(1) NOT NULL DEFAULT 'n',
  CheckOutUser VARCHAR(8),
  CheckOutDateTime TIMESTAMP,
  CheckBanCiCode VARCHAR(2),
  ckvouCode VARCHAR(16)
);
CREATE INDEX ix_SY_OrderDeposita_opvouCode ON SY_OrderDeposita (opvouCode);
CREATE INDEX ix_SY_OrderDeposita_Created ON SY_OrderDeposita (CreateDateTime);
CREATE INDEX ix_SY_OrderDeposita_ckvouCode ON SY_OrderDeposita (ckvouCode);

CREATE TABLE SY_OrderDepositaDetail (
  vouCode VARCHAR(16) NOT NULL,
  RowNo INTEGER NOT NULL,
  CheckoutTypeCode VARCHAR(20) NOT NULL,
  CheckoutMoney DOUBLE PRECISION DEFAULT 0,
  PRIMARY KEY (vouCode, RowNo)
);
)";

// Visits still on the premises (not left, not cancelled), checked out or not: the leaving
// pages and the leave lookups read them without scanning the visits of past days. Partial,
// so that its statistics count only those few rows and both engines choose it.
const char* const kVisitIndexes = R"(
CREATE INDEX ix_SY_OpenOrder_NotLeft ON SY_OpenOrder (isLC, isCancel)
  WHERE isLC = 'n' AND isCancel = 'n';
)";

// The boards' reads: the open rentals of every locker, and the open bill of a wristband (the
// refresh's repair looks each in-use wristband up among a million past visits).
const char* const kBoardIndexes = R"(
CREATE INDEX ix_SY_ChuWu_Open ON SY_ChuWu (ChuWuGuiCode) WHERE COALESCE(shUser, '') = '';
CREATE INDEX ix_SY_OpenOrder_OpenShouPai ON SY_OpenOrder (ShouPaiCode) WHERE isCancel = 'n' AND isCheckOut = 'n';
)";

// The booking grid's day: active bookings ending after the day begins (past bookings, the
// bulk of the table, are never read).
const char* const kVenueIndexes = R"(
CREATE INDEX ix_SY_ChangDiOrder_ActiveEnd ON SY_ChangDiOrder (EndDateTime) WHERE Status IN ('0', '3');
)";

// The booking list's filters: booking date (the list opens on today's), bookings covering a
// day (by their end), cancellation date and card.
const char* const kBookingListIndexes = R"(
CREATE INDEX ix_SY_ChangDiOrder_vouDate ON SY_ChangDiOrder (vouDate);
CREATE INDEX ix_SY_ChangDiOrder_End ON SY_ChangDiOrder (EndDateTime);
CREATE INDEX ix_SY_ChangDiOrder_QxDate ON SY_ChangDiOrder (QxDate);
CREATE INDEX ix_SY_ChangDiOrder_Card ON SY_ChangDiOrder (CardCode);
)";

} // namespace

void registerSchema() {
    // What the number columns of these tables hold (a name shared with an earlier
    // library is declared there).
    using K = db::ColumnKind;
    db::ColumnKinds::instance().add(QStringLiteral("frontdesk"),
                                    {
                                        {QStringLiteral("Deposita"), K::Money},
                                        {QStringLiteral("RCFree"), K::Money},
                                        {QStringLiteral("Itemprice"), K::Price},
                                        {QStringLiteral("Discount"), K::Rate},
                                        {QStringLiteral("MoneyTotal"), K::Money},
                                        {QStringLiteral("GiveNum"), K::Quantity},
                                        {QStringLiteral("HireMoney"), K::Money},
                                        {QStringLiteral("HireTotal"), K::Money},
                                    });
    db::SchemaRegistry::instance().add(
        QStringLiteral("frontdesk"),
        {db::Migration{QStringLiteral("frontdesk/0001-venue-bookings"),
                       QString::fromUtf8(kVenueBookings),
                       {}},
         db::Migration{QStringLiteral("frontdesk/0002-bills"), QString::fromUtf8(kBills), {}},
         db::Migration{
             QStringLiteral("frontdesk/0003-visit-indexes"), QString::fromUtf8(kVisitIndexes), {}},
         db::Migration{
             QStringLiteral("frontdesk/0004-board-indexes"), QString::fromUtf8(kBoardIndexes), {}},
         db::Migration{
             QStringLiteral("frontdesk/0005-venue-indexes"), QString::fromUtf8(kVenueIndexes), {}},
         db::Migration{QStringLiteral("frontdesk/0008-booking-list-indexes"),
                       QString::fromUtf8(kBookingListIndexes),
                       {}}});
}

} // namespace vadu::frontdesk
