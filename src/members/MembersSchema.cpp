#include "members/MembersSchema.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/dataset/StoredRowLocks.h"

namespace vadu::members {

namespace {

// Card types with their recharge gift tiers, commission tiers, item-type discounts and
// member prices; the points ranges. Tiers may repeat an amount, so they carry a serial key;
// a card type lists an item type or an item once.
const char* const kCardTypes = R"(
CREATE TABLE HY_CardType (
  CardTypeCode VARCHAR(10) NOT NULL PRIMARY KEY,
  CardTypeName VARCHAR(20) NOT NULL,
  DiscountRate DOUBLE PRECISION,
  ValidMonths DOUBLE PRECISION,
  isTopUpTc VARCHAR(1) DEFAULT 'n',
  isItemTypeDiscount VARCHAR(1) DEFAULT 'n',
  isItemPrice VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10,
  isStop VARCHAR(1) DEFAULT 'n'
);
CREATE INDEX IX_HY_CardType_Order ON HY_CardType (OrderID, CardTypeCode);
CREATE TABLE HY_CardTypeTopUpGive (
  ID {{SERIAL_PK}},
  CardTypeCode VARCHAR(10) NOT NULL,
  TopUpMoney DOUBLE PRECISION NOT NULL,
  GiveRate DOUBLE PRECISION,
  GiveMoney DOUBLE PRECISION
);
CREATE INDEX IX_HY_CardTypeTopUpGive_Type ON HY_CardTypeTopUpGive (CardTypeCode, TopUpMoney);
CREATE TABLE HY_CardTypeTopUpTc (
  ID {{SERIAL_PK}},
  CardTypeCode VARCHAR(10) NOT NULL,
  TopUpMoney DOUBLE PRECISION NOT NULL,
  TcRate DOUBLE PRECISION,
  TcMoney DOUBLE PRECISION
);
CREATE INDEX IX_HY_CardTypeTopUpTc_Type ON HY_CardTypeTopUpTc (CardTypeCode, TopUpMoney);
CREATE TABLE HY_CardTypeItemTypeDiscount (
  CardTypeCode VARCHAR(10) NOT NULL,
  ItemTypeCode VARCHAR(10) NOT NULL,
  DiscountRate DOUBLE PRECISION,
  PRIMARY KEY (CardTypeCode, ItemTypeCode)
);
CREATE TABLE HY_CardTypeItemSalePrice (
  CardTypeCode VARCHAR(10) NOT NULL,
  ItemCode VARCHAR(10) NOT NULL,
  DiscountRate DOUBLE PRECISION,
  Price DOUBLE PRECISION,
  PRIMARY KEY (CardTypeCode, ItemCode)
);
CREATE TABLE HY_PointRule (
  ID {{SERIAL_PK}},
  XFMoney DOUBLE PRECISION NOT NULL,
  JiFen INTEGER
);
CREATE INDEX IX_HY_PointRule_Money ON HY_PointRule (XFMoney);
)";

// The member's images (one row per card) and ticked hobbies (one row per hobby).
const char* const kMemberRows = R"(
CREATE TABLE HY_Photo (
  CardCode VARCHAR(16) NOT NULL PRIMARY KEY,
  Photo1 {{BLOB}},
  Photo2 {{BLOB}},
  TwoCode {{BLOB}},
  ZhiWen1 {{BLOB}},
  ZhiWen2 {{BLOB}}
);
CREATE TABLE HY_AiHao (
  CardCode VARCHAR(16) NOT NULL,
  AiHaoTypeCode VARCHAR(2),
  AiHaoCode VARCHAR(3) NOT NULL,
  PRIMARY KEY (CardCode, AiHaoCode)
);
)";

// A chip number answers for one card: the key refuses a second card with the same chip
// number (the save also checks chip against card numbers). The lists filter on kind with
// the issue date and on the staff columns.
const char* const kMemberKeys = R"(
DROP INDEX IX_HY_Member_ChipCode;
CREATE UNIQUE INDEX UX_HY_Member_ChipCode ON HY_Member (ChipCode);
CREATE INDEX IX_HY_Member_KindDate ON HY_Member (MemberType, FkDate);
CREATE INDEX IX_HY_Member_Birthday ON HY_Member (Birthday);
CREATE INDEX IX_HY_Member_Sale ON HY_Member (SalePnl);
CREATE INDEX IX_HY_Member_Consultant ON HY_Member (ConsultantPnl);
CREATE INDEX IX_HY_Member_Trainer ON HY_Member (TrainerPnl);
)";

// The consultant and trainer columns hold staff numbers, as wide as HR_Personnel.pnl.
// Nothing to do on an engine that does not enforce text widths.
void widenStaffColumns() {
    for (const char* column : {"ConsultantPnl", "TrainerPnl"}) {
        const QString widen = db::Database::dialect().alterColumnType(
            QStringLiteral("HY_Member"), QLatin1String(column), QStringLiteral("VARCHAR(10)"));
        if (!widen.isEmpty())
            db::execute(widen);
    }
}

// Reading view of the members: every member column plus the names of the coded ones, one row
// per member whatever lookups are missing. Writes go to HY_Member.
const char* const kMemberView = R"(
CREATE VIEW HY_MemberView AS
SELECT m.*,
  ct.CardTypeName AS CardTypeName,
  CASE m.CardStatus WHEN '1' THEN '正常' WHEN '2' THEN '冻结' WHEN '3' THEN '挂失' END
    AS CardStatusName,
  CASE m.MemberType WHEN '1' THEN '储值卡' WHEN '2' THEN '计次卡' WHEN '3' THEN '时段卡' END
    AS MemberTypeName,
  CASE m.Sex WHEN '1' THEN '男' WHEN '2' THEN '女' END AS SexName,
  ce.Certificate_Nm AS Certificate_Nm,
  tr.pname AS TrainerPname,
  co.pname AS ConsultantPame,
  sa.pname AS SalePname,
  mz.MZ_Name AS MZ_Name,
  cn.Country_Nm AS Country_Nm,
  sf.SF_Name AS SF_Name,
  cs.CS_Name AS Cs_Name,
  qy.QY_Name AS QY_Name,
  xsf.SF_Name AS XJSF_Name,
  xcs.CS_Name AS XJCs_Name,
  xqy.QY_Name AS XJQY_Name,
  zj.ZJXYName AS ZJXYName,
  zy.ZYName AS ZYName,
  zw.ZWName AS ZWName
FROM HY_Member m
LEFT JOIN HY_CardType ct ON ct.CardTypeCode = m.CardTypeCode
LEFT JOIN sys_certificate ce ON ce.Certificate_ID = m.Certificate_ID
LEFT JOIN HR_Personnel tr ON tr.pnl = m.TrainerPnl
LEFT JOIN HR_Personnel co ON co.pnl = m.ConsultantPnl
LEFT JOIN HR_Personnel sa ON sa.pnl = m.SalePnl
LEFT JOIN sys_MinZu mz ON mz.MZ_Code = m.MZ_Code
LEFT JOIN sys_country cn ON cn.Country_ID = m.Country_ID
LEFT JOIN sys_ShengFen sf ON sf.SF_Code = m.SF_Code
LEFT JOIN sys_ChengShi cs ON cs.CS_Code = m.CS_Code
LEFT JOIN sys_QuYu qy ON qy.QY_Code = m.QY_Code
LEFT JOIN sys_ShengFen xsf ON xsf.SF_Code = m.XJSF_Code
LEFT JOIN sys_ChengShi xcs ON xcs.CS_Code = m.XJCS_Code
LEFT JOIN sys_QuYu xqy ON xqy.QY_Code = m.XJQY_Code
LEFT JOIN Sys_ZJXY zj ON zj.ZJXYCode = m.ZJXYCode
LEFT JOIN Sys_ZY zy ON zy.ZYCode = m.ZYCode
LEFT JOIN Sys_ZW zw ON zw.ZWCode = m.ZWCode;
)";

// The payment split of the recharge rows of the card ledger: one row per payment line (a
// recharge may repeat a payment type, so the lines carry a serial key), found by the ledger
// number. The recharge and transfer lists filter the ledger by movement, card kind and date.
const char* const kCardLedgerDetail = R"(
CREATE TABLE HY_CardioDetail (
  ID {{SERIAL_PK}},
  vouCode VARCHAR(16) NOT NULL,
  CheckoutTypeCode VARCHAR(20) NOT NULL,
  CheckoutMoney DOUBLE PRECISION
);
CREATE INDEX IX_HY_CardioDetail_Vou ON HY_CardioDetail (vouCode);
CREATE INDEX IX_HY_Cardio_KindDate ON HY_Cardio (bill_no, MemberType, vouDate);
)";

// The card maintenance log: freeze, activate, report lost, extend; listed by date and card.
const char* const kCardMaintenance = R"(
CREATE TABLE HY_CardWeiHu (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouDate DATE NOT NULL,
  bill_no VARCHAR(2) NOT NULL,
  CardCode VARCHAR(16) NOT NULL,
  MemberType VARCHAR(1) NOT NULL,
  CardTypeCode VARCHAR(10) NOT NULL,
  isSend VARCHAR(1) DEFAULT 'n',
  Memo VARCHAR(2000),
  CreateUser VARCHAR(8),
  CreateDateTime TIMESTAMP
);
CREATE INDEX IX_HY_CardWeiHu_Card ON HY_CardWeiHu (CardCode);
CREATE INDEX IX_HY_CardWeiHu_Date ON HY_CardWeiHu (vouDate);
)";

// Leave requests of cards (one per card and request day), the points gift catalogue and the
// points exchanges with their lines (one line per gift). The member detail and the leave
// list read by card; the leave list by the days a leave covers; the gift delete check by
// gift.
const char* const kLeaveAndPoints = R"(
CREATE TABLE HY_Cardleave (
  lvDate DATE NOT NULL,
  CardCode VARCHAR(16) NOT NULL,
  lvBegDate DATE,
  lvEndDate DATE,
  CancelDate DATE,
  MemberType VARCHAR(1),
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  PRIMARY KEY (lvDate, CardCode)
);
CREATE INDEX IX_HY_Cardleave_Card ON HY_Cardleave (CardCode, lvEndDate);
CREATE INDEX IX_HY_Cardleave_Span ON HY_Cardleave (lvEndDate, lvBegDate);
CREATE INDEX IX_HY_Cardleave_Created ON HY_Cardleave (CreateDateTime);
CREATE TABLE HY_Points (
  ItemCode VARCHAR(6) NOT NULL PRIMARY KEY,
  ItemName VARCHAR(30) NOT NULL,
  UnitCode VARCHAR(2),
  Price DOUBLE PRECISION,
  JiFen DOUBLE PRECISION,
  StartDate DATE,
  EndDate DATE,
  isFanXian VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10,
  isStop VARCHAR(1) DEFAULT 'n'
);
CREATE TABLE HY_PointRedemption (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouDate DATE NOT NULL,
  CardCode VARCHAR(16),
  MemberType VARCHAR(1),
  CardTypeCode VARCHAR(10) NOT NULL,
  JiFenTotal DOUBLE PRECISION,
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200)
);
CREATE INDEX IX_HY_PointRedemption_Card ON HY_PointRedemption (CardCode, vouDate);
CREATE INDEX IX_HY_PointRedemption_Date ON HY_PointRedemption (vouDate);
CREATE INDEX IX_HY_PointRedemption_Created ON HY_PointRedemption (CreateDateTime);
CREATE TABLE HY_PointRedemptionDetail (
  vouCode VARCHAR(16) NOT NULL,
  ItemCode VARCHAR(6) NOT NULL,
  JiFen DOUBLE PRECISION,
  number DOUBLE PRECISION,
  JiFenTotal DOUBLE PRECISION,
  PRIMARY KEY (vouCode, ItemCode)
);
CREATE INDEX IX_HY_PointRedemptionDetail_Item ON HY_PointRedemptionDetail (ItemCode);
)";

// Cards added before a new card's figures were stored as 0 hold none; they read 0 everywhere
// (no reader tells an empty figure from 0), and now they say so.
const char* const kCardFiguresZero = R"(
UPDATE HY_Member SET CardYuE = COALESCE(CardYuE, 0), CardTime = COALESCE(CardTime, 0),
  CardJiFen = COALESCE(CardJiFen, 0), CZMoneyTotal = COALESCE(CZMoneyTotal, 0),
  XFMoneyTotal = COALESCE(XFMoneyTotal, 0), CZTimeTotal = COALESCE(CZTimeTotal, 0),
  XFTimeTotal = COALESCE(XFTimeTotal, 0), JiFenTotal = COALESCE(JiFenTotal, 0),
  CardShipFree = COALESCE(CardShipFree, 0), ShipFreeTotal = COALESCE(ShipFreeTotal, 0)
WHERE CardYuE IS NULL OR CardTime IS NULL OR CardJiFen IS NULL OR CZMoneyTotal IS NULL OR
  XFMoneyTotal IS NULL OR CZTimeTotal IS NULL OR XFTimeTotal IS NULL OR JiFenTotal IS NULL OR
  CardShipFree IS NULL OR ShipFreeTotal IS NULL;
)";

} // namespace

void registerSchema() {
    // Approved leaves and audited points exchanges are closed to every edit and delete.
    for (const char* table : {"HY_Cardleave", "HY_PointRedemption"})
        framework::declareStoredRowLock(QLatin1String(table), framework::auditedDocumentLock());
    // What the number columns of these tables hold (a name shared with an earlier
    // library is declared there).
    using K = db::ColumnKind;
    db::ColumnKinds::instance().add(QStringLiteral("members"),
                                    {
                                        {QStringLiteral("ValidMonths"), K::Whole},
                                        {QStringLiteral("TopUpMoney"), K::Money},
                                        {QStringLiteral("GiveRate"), K::Rate},
                                        {QStringLiteral("GiveMoney"), K::Money},
                                        {QStringLiteral("TcRate"), K::Rate},
                                        {QStringLiteral("XFMoney"), K::Money},
                                        {QStringLiteral("CheckoutMoney"), K::Money},
                                        {QStringLiteral("JiFen"), K::Points},
                                    });
    db::SchemaRegistry::instance().add(
        QStringLiteral("members"),
        {
            db::Migration{
                QStringLiteral("members/0001-card-types"), QString::fromUtf8(kCardTypes), {}},
            db::Migration{
                QStringLiteral("members/0002-member-rows"), QString::fromUtf8(kMemberRows), {}},
            db::Migration{QStringLiteral("members/0003-member-keys"),
                          QString::fromUtf8(kMemberKeys), widenStaffColumns},
            db::Migration{
                QStringLiteral("members/0004-member-view"), QString::fromUtf8(kMemberView), {}},
            db::Migration{QStringLiteral("members/0005-card-ledger-detail"),
                          QString::fromUtf8(kCardLedgerDetail),
                          {}},
            db::Migration{QStringLiteral("members/0006-card-maintenance"),
                          QString::fromUtf8(kCardMaintenance),
                          {}},
            db::Migration{QStringLiteral("members/0007-leave-and-points"),
                          QString::fromUtf8(kLeaveAndPoints),
                          {}},
            db::Migration{QStringLiteral("members/0008-card-figures-zero"),
                          QString::fromUtf8(kCardFiguresZero),
                          {}},
        });
}

} // namespace vadu::members
