/*
 * Declares the framework library's tables as SQL text and hands them, with the kinds of their
 * number columns, to the program's shared registries. HY_Member holds each card's current
 * balances, and HY_Cardio holds each movement on a card with its values before and after;
 * HY_CardioDaySum and HY_CardioMonth hold sums of that ledger per day and per card and month. The
 * dictionaries that member records point to by code come in one script, with seedDictionaries,
 * keepPlaceOwnNames and seedPhoneAreas passed as later steps. registerSchema is the single entry
 * point and fills both registries under the one key "framework".
 */
#include "framework/FrameworkSchema.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/places/DictionarySeed.h"
#include "framework/places/PhoneAreaSeed.h"
#include "framework/places/PlaceOwnNames.h"
#include "framework/services/CardLedgerDaySums.h"
#include "framework/services/CardLedgerMonths.h"

namespace vadu::framework {

namespace {

// One row per membership card. Dates without a time of day are DATE; balances, uses,
// points and money are floating values. Card lookups go by CardCode or ChipCode.
const char* kMemberDdl = R"(
CREATE TABLE HY_Member (
  CardCode VARCHAR(16) NOT NULL PRIMARY KEY,
  ChipCode VARCHAR(16) NOT NULL,
  CardPwd VARCHAR(200),
  MemberType VARCHAR(1) NOT NULL,
  CardTypeCode VARCHAR(10) NOT NULL,
  CardStatus VARCHAR(1),
  MemberName VARCHAR(30) NOT NULL,
  CardYuE DOUBLE PRECISION,
  CardTime DOUBLE PRECISION,
  CardJiFen DOUBLE PRECISION,
  CZMoneyTotal DOUBLE PRECISION,
  XFMoneyTotal DOUBLE PRECISION,
  CZTimeTotal DOUBLE PRECISION,
  XFTimeTotal DOUBLE PRECISION,
  JiFenTotal DOUBLE PRECISION,
  CardShipFree DOUBLE PRECISION,
  ShipFreeTotal DOUBLE PRECISION,
  isOverdraft VARCHAR(1),
  Overdraft DOUBLE PRECISION,
  FkDate DATE,
  CardStartDate DATE,
  CardEndDate DATE,
  LastXFDateTime TIMESTAMP,
  QXDateTime TIMESTAMP,
  SXDateTime TIMESTAMP,
  ConsultantPnl VARCHAR(6),
  TrainerPnl VARCHAR(6),
  SalePnl VARCHAR(10),
  Sex VARCHAR(1),
  Birthday DATE,
  Certificate_ID VARCHAR(1),
  IDNumber VARCHAR(60),
  Country_ID VARCHAR(10),
  SF_Code VARCHAR(10),
  CS_Code VARCHAR(10),
  QY_Code VARCHAR(10),
  HJAddress VARCHAR(200),
  XJCountry_ID VARCHAR(10),
  XJSF_Code VARCHAR(10),
  XJCS_Code VARCHAR(10),
  XJQY_Code VARCHAR(10),
  XJAddress VARCHAR(200),
  MZ_Code VARCHAR(2),
  MaritalStatus VARCHAR(1),
  PoliticsStatus VARCHAR(2),
  Education_ID VARCHAR(1),
  SX VARCHAR(2),
  XZ VARCHAR(2),
  XX VARCHAR(2),
  ZJXYCode VARCHAR(2),
  ZYCode VARCHAR(2),
  ZWCode VARCHAR(3),
  SG DOUBLE PRECISION,
  TZ DOUBLE PRECISION,
  DianHua VARCHAR(30),
  DHFenJi VARCHAR(10),
  ChuanZhen VARCHAR(30),
  CZFenJi VARCHAR(10),
  Mobile VARCHAR(60),
  Email VARCHAR(30),
  QQ VARCHAR(30),
  WeiXin VARCHAR(30),
  WeiBo VARCHAR(30),
  ChePai VARCHAR(30),
  JJLLRXM VARCHAR(30),
  JJLLRGX VARCHAR(10),
  JJLLRDH VARCHAR(30),
  JJLLRDZ VARCHAR(60),
  HealthCardNumber VARCHAR(30),
  KQCardNumber VARCHAR(30),
  JSRCardNumber VARCHAR(30),
  Memo1 VARCHAR(200),
  Memo2 VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP
);
CREATE INDEX IX_HY_Member_ChipCode ON HY_Member (ChipCode);
CREATE INDEX IX_HY_Member_Name ON HY_Member (MemberName);
CREATE INDEX IX_HY_Member_IDNumber ON HY_Member (IDNumber);
CREATE INDEX IX_HY_Member_Mobile ON HY_Member (Mobile);
CREATE INDEX IX_HY_Member_Type ON HY_Member (MemberType, CardTypeCode);
)";

// One row per movement on a card: the values before, the change and the values after.
// Read by card (member detail), by movement type and date (recharge and transfer lists,
// reports) and by source document (admission and checkout).
const char* kCardioDdl = R"(
CREATE TABLE HY_Cardio (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  vouDate DATE NOT NULL,
  bill_no VARCHAR(2) NOT NULL,
  lvouCode VARCHAR(16),
  CardCode VARCHAR(16) NOT NULL,
  MemberType VARCHAR(1) NOT NULL,
  CardTypeCode VARCHAR(10) NOT NULL,
  lCardYuE DOUBLE PRECISION,
  AddMoney DOUBLE PRECISION,
  ZsMoney DOUBLE PRECISION,
  CardYuE DOUBLE PRECISION,
  lShipFree DOUBLE PRECISION,
  AddShipFree DOUBLE PRECISION,
  ShipFreeTotal DOUBLE PRECISION,
  lCardTime DOUBLE PRECISION,
  AddTime DOUBLE PRECISION,
  CardTime DOUBLE PRECISION,
  lCardJiFen DOUBLE PRECISION,
  AddJiFen DOUBLE PRECISION,
  CardJiFen DOUBLE PRECISION,
  lCardEndDate DATE,
  ZsDays DOUBLE PRECISION,
  CardEndDate DATE,
  SalePnl VARCHAR(10),
  TcMoney DOUBLE PRECISION,
  BanCiCode VARCHAR(2),
  isSend VARCHAR(1),
  Memo VARCHAR(2000),
  CreateUser VARCHAR(8),
  CreateDateTime TIMESTAMP
);
CREATE INDEX IX_HY_Cardio_Card ON HY_Cardio (CardCode, CreateDateTime);
CREATE INDEX IX_HY_Cardio_Type ON HY_Cardio (bill_no, vouDate);
CREATE INDEX IX_HY_Cardio_Date ON HY_Cardio (vouDate);
CREATE INDEX IX_HY_Cardio_Source ON HY_Cardio (lvouCode);
)";

// The general dictionaries that member and staff records refer to: identity-document types,
// countries, provinces > cities > districts (codes follow the first six characters of an
// identity-card number), mobile prefixes, ethnic groups, hobby groups > hobbies,
// occupations > positions and religions. Each has isStop and OrderID for its lists.
const char* kDictionariesDdl = R"(
CREATE TABLE sys_certificate (
  Certificate_ID VARCHAR(1) NOT NULL PRIMARY KEY,
  Certificate_Nm VARCHAR(32) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  isJW VARCHAR(1) DEFAULT 'n',
  PLID VARCHAR(8),
  OrderID INTEGER
);
CREATE TABLE sys_country (
  Country_ID VARCHAR(6) NOT NULL PRIMARY KEY,
  Country_Code VARCHAR(32),
  Country_Nm VARCHAR(32) NOT NULL,
  Country_FullNm VARCHAR(64),
  Country_TelCode VARCHAR(16),
  Country_ShiCha VARCHAR(16),
  Country_Zhou VARCHAR(16),
  Remark VARCHAR(1000),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE TABLE sys_ShengFen (
  SF_Code VARCHAR(10) NOT NULL PRIMARY KEY,
  SF_Tag VARCHAR(20),
  SF_Nm VARCHAR(10),
  SF_Name VARCHAR(50) NOT NULL,
  SF_FullName VARCHAR(100),
  SF_Type VARCHAR(16),
  SF_DiQu VARCHAR(16),
  Remark VARCHAR(1000),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE TABLE sys_ChengShi (
  CS_Code VARCHAR(10) NOT NULL PRIMARY KEY,
  CS_Tag VARCHAR(20),
  CS_Name VARCHAR(50) NOT NULL,
  CS_FullName VARCHAR(100),
  CS_Type VARCHAR(16),
  CS_DengJi VARCHAR(16),
  CS_QuHao VARCHAR(10),
  CS_ChePaiHao VARCHAR(10),
  SF_Code VARCHAR(10),
  Remark VARCHAR(1000),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE INDEX IX_sys_ChengShi_SF ON sys_ChengShi (SF_Code);
CREATE TABLE sys_QuYu (
  QY_Code VARCHAR(10) NOT NULL PRIMARY KEY,
  QY_Tag VARCHAR(20),
  QY_Name VARCHAR(50) NOT NULL,
  QY_FullName VARCHAR(100),
  QY_Type VARCHAR(16),
  QY_YouBian VARCHAR(6),
  CS_Code VARCHAR(10),
  Remark VARCHAR(1000),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE INDEX IX_sys_QuYu_CS ON sys_QuYu (CS_Code);
CREATE TABLE sys_MobilePhone (
  SJ_Code VARCHAR(7) NOT NULL PRIMARY KEY,
  CS_Code VARCHAR(10),
  Remark VARCHAR(1000),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE INDEX IX_sys_MobilePhone_CS ON sys_MobilePhone (CS_Code);
CREATE TABLE sys_MinZu (
  MZ_Code VARCHAR(2) NOT NULL PRIMARY KEY,
  MZ_Tag VARCHAR(20),
  MZ_Name VARCHAR(50) NOT NULL,
  MZ_FullName VARCHAR(100),
  Remark VARCHAR(1000),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE TABLE Sys_AiHaoType (
  AiHaoTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  AiHaoTypeName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE TABLE Sys_AiHao (
  AiHaoCode VARCHAR(3) NOT NULL PRIMARY KEY,
  AiHaoName VARCHAR(30) NOT NULL,
  AiHaoTypeCode VARCHAR(2),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE INDEX IX_Sys_AiHao_Type ON Sys_AiHao (AiHaoTypeCode);
CREATE TABLE Sys_ZY (
  ZYCode VARCHAR(2) NOT NULL PRIMARY KEY,
  ZYName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE TABLE Sys_ZW (
  ZWCode VARCHAR(3) NOT NULL PRIMARY KEY,
  ZWName VARCHAR(30) NOT NULL,
  ZYCode VARCHAR(2) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
CREATE INDEX IX_Sys_ZW_ZY ON Sys_ZW (ZYCode);
CREATE TABLE Sys_ZJXY (
  ZJXYCode VARCHAR(2) NOT NULL PRIMARY KEY,
  ZJXYName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER
);
)";

// The card ledger summed per day, kind, card type and member kind (see CardLedgerDaySums.h);
// the key begins with the day, so a range of days is read in key order.
const char* const kCardioDaySumsDdl = R"(
CREATE TABLE HY_CardioDaySum (
  vouDate DATE NOT NULL,
  bill_no VARCHAR(2) NOT NULL,
  CardTypeCode VARCHAR(10) NOT NULL,
  MemberType VARCHAR(1) NOT NULL,
  RowCount INTEGER NOT NULL DEFAULT 0,
  AddMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  PRIMARY KEY (vouDate, bill_no, CardTypeCode, MemberType)
);
)";

// Each card's ledger per calendar month (see CardLedgerMonths.h): read by month, and by card
// for the card's latest month.
const char* const kCardioMonthsDdl = R"(
CREATE TABLE HY_CardioMonth (
  Month DATE NOT NULL,
  CardCode VARCHAR(16) NOT NULL,
  isLast VARCHAR(1) NOT NULL DEFAULT 'n',
  CzRows INTEGER NOT NULL DEFAULT 0,
  CzMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  CzGift DOUBLE PRECISION NOT NULL DEFAULT 0,
  ZzMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  XfRows INTEGER NOT NULL DEFAULT 0,
  XfMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  AllMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  CzRowsBefore INTEGER NOT NULL DEFAULT 0,
  CzMoneyBefore DOUBLE PRECISION NOT NULL DEFAULT 0,
  CzGiftBefore DOUBLE PRECISION NOT NULL DEFAULT 0,
  ZzMoneyBefore DOUBLE PRECISION NOT NULL DEFAULT 0,
  XfRowsBefore INTEGER NOT NULL DEFAULT 0,
  XfMoneyBefore DOUBLE PRECISION NOT NULL DEFAULT 0,
  AllMoneyBefore DOUBLE PRECISION NOT NULL DEFAULT 0,
  PRIMARY KEY (Month, CardCode)
){{WITHOUT_ROWID}};
CREATE INDEX IX_HY_CardioMonth_Card ON HY_CardioMonth (CardCode, Month);
CREATE INDEX IX_HY_CardioMonth_Last ON HY_CardioMonth (CardCode) WHERE isLast = 'y';
)";

// The member searches match a typed prefix of name, ID number or mobile without regard to the
// case of Latin letters. SQLite reads the plain indexes for that (see Dialect::startsWith);
// PostgreSQL reads a range of the folded column, which only an index on lower(column) in byte
// order gives it.
void addMemberPrefixIndexes() {
    // SQLite gets no extra index here: the plain IX_HY_Member_Name, IX_HY_Member_IDNumber and
    // IX_HY_Member_Mobile from the member script serve its prefix search, and text_pattern_ops is
    // a PostgreSQL operator class that SQLite does not have. The step is a function rather than a
    // script so that it can look at the dialect of the open connection; on SQLite it returns
    // having executed nothing.
    if (db::Database::dialect().isSqlite())
        return;
    // QString::arg fills every %1 with the same column, so the pass for Mobile runs CREATE INDEX
    // IX_HY_Member_Mobile_Folded ON HY_Member (lower(Mobile) text_pattern_ops). The index is on
    // lower(column) so that a search folding the column to lower case can use it, and
    // text_pattern_ops orders it by bytes rather than by the database's collation, which a LIKE
    // prefix or a range on text needs under a locale other than C. The three names are fixed
    // literals pasted into the SQL and must stay the column names of kMemberDdl; each statement
    // goes through db::execute on its own.
    for (const char* column : {"MemberName", "IDNumber", "Mobile"})
        db::execute(QStringLiteral("CREATE INDEX IX_HY_Member_%1_Folded ON HY_Member "
                                   "(lower(%1) text_pattern_ops)")
                        .arg(QLatin1String(column)));
}

} // namespace

// Registers, under the key "framework", first what the number columns hold and then the ordered
// list of schema steps. The step functions (seedDictionaries, rebuildCardLedgerDaySums and the
// others) are passed as pointers and are not called here. Nothing in this function depends on the
// database dialect; only addMemberPrefixIndexes looks at it, inside its own step.
void registerSchema() {
    // What the number columns of these tables hold (a name shared with an earlier
    // library is declared there).
    using K = db::ColumnKind;
    // Entries are keyed by column name alone, with no table, so one entry covers that name in
    // every table here: CardYuE serves both HY_Member and HY_Cardio, and AddMoney both HY_Cardio
    // and HY_CardioDaySum. Balances and money are Money; CardTime, the time totals, SG and TZ are
    // Quantity; the JiFen columns are Points; ZsDays alone is Whole. The integer counts (RowCount,
    // CzRows, XfRows and their Before forms) and OrderID are not listed, while every DOUBLE
    // PRECISION column of the scripts above has an entry, so a new floating column would be the
    // first without one.
    db::ColumnKinds::instance().add(QStringLiteral("framework"),
                                    {
                                        {QStringLiteral("CardYuE"), K::Money},
                                        {QStringLiteral("CardTime"), K::Quantity},
                                        {QStringLiteral("CardJiFen"), K::Points},
                                        {QStringLiteral("CZMoneyTotal"), K::Money},
                                        {QStringLiteral("XFMoneyTotal"), K::Money},
                                        {QStringLiteral("CZTimeTotal"), K::Quantity},
                                        {QStringLiteral("XFTimeTotal"), K::Quantity},
                                        {QStringLiteral("JiFenTotal"), K::Points},
                                        {QStringLiteral("CardShipFree"), K::Money},
                                        {QStringLiteral("ShipFreeTotal"), K::Money},
                                        {QStringLiteral("Overdraft"), K::Money},
                                        {QStringLiteral("SG"), K::Quantity},
                                        {QStringLiteral("TZ"), K::Quantity},
                                        {QStringLiteral("lCardYuE"), K::Money},
                                        {QStringLiteral("AddMoney"), K::Money},
                                        {QStringLiteral("ZsMoney"), K::Money},
                                        {QStringLiteral("lShipFree"), K::Money},
                                        {QStringLiteral("AddShipFree"), K::Money},
                                        {QStringLiteral("lCardTime"), K::Quantity},
                                        {QStringLiteral("AddTime"), K::Quantity},
                                        {QStringLiteral("lCardJiFen"), K::Points},
                                        {QStringLiteral("AddJiFen"), K::Points},
                                        {QStringLiteral("ZsDays"), K::Whole},
                                        {QStringLiteral("TcMoney"), K::Money},
                                        {QStringLiteral("CzMoney"), K::Money},
                                        {QStringLiteral("CzGift"), K::Money},
                                        {QStringLiteral("ZzMoney"), K::Money},
                                        {QStringLiteral("XfMoney"), K::Money},
                                        {QStringLiteral("AllMoney"), K::Money},
                                        {QStringLiteral("CzMoneyBefore"), K::Money},
                                        {QStringLiteral("CzGiftBefore"), K::Money},
                                        {QStringLiteral("ZzMoneyBefore"), K::Money},
                                        {QStringLiteral("XfMoneyBefore"), K::Money},
                                        {QStringLiteral("AllMoneyBefore"), K::Money},
                                    });
    // Nine steps, each a Migration of name, SQL script and function: 0001 to 0003 give only a
    // script, 0004, 0006, 0007 and 0009 only a function, and 0005 and 0008 give both, creating a
    // summary table and passing rebuildCardLedgerDaySums or rebuildCardLedgerMonths with it. The
    // names carry a running number in list order. The scripts are UTF-8 char strings turned into
    // QString with fromUtf8; the month script still holds the {{WITHOUT_ROWID}} mark as written,
    // which this file does not replace. Step 0009 is listed after 0001, the step that creates
    // HY_Member, whose columns its indexes are on.
    db::SchemaRegistry::instance().add(
        QStringLiteral("framework"),
        {
            db::Migration{
                QStringLiteral("framework/0001-member"), QString::fromUtf8(kMemberDdl), {}},
            db::Migration{
                QStringLiteral("framework/0002-card-ledger"), QString::fromUtf8(kCardioDdl), {}},
            db::Migration{QStringLiteral("framework/0003-dictionaries"),
                          QString::fromUtf8(kDictionariesDdl),
                          {}},
            db::Migration{QStringLiteral("framework/0004-dictionary-seed"), {}, seedDictionaries},
            db::Migration{QStringLiteral("framework/0005-card-ledger-day-sums"),
                          QString::fromUtf8(kCardioDaySumsDdl), rebuildCardLedgerDaySums},
            db::Migration{QStringLiteral("framework/0006-place-own-names"), {}, keepPlaceOwnNames},
            db::Migration{QStringLiteral("framework/0007-phone-areas"), {}, seedPhoneAreas},
            db::Migration{QStringLiteral("framework/0008-card-ledger-months"),
                          QString::fromUtf8(kCardioMonthsDdl), rebuildCardLedgerMonths},
            db::Migration{
                QStringLiteral("framework/0009-member-prefix-indexes"), {}, addMemberPrefixIndexes},
        });
}

} // namespace vadu::framework
