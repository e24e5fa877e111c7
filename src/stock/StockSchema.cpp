/*
 * Registers the stock module with the framework: stored-row locks for audited documents and
 * counted stock-takes, the kinds of the number columns, and the migrations that build the item,
 * store, goods-master and stock-document tables and then bring stored values in line. The SQL
 * scripts are raw strings. The movement journal's key and timestamp default are written as
 * {{SERIAL_PK}} and {{NOW}} markers, not in any one dialect's SQL. registerSchema only hands these
 * declarations to the registries; it runs no SQL itself.
 */
#include "stock/StockSchema.h"

#include "db/ColumnKinds.h"
#include "db/Schema.h"
#include "framework/dataset/StoredRowLocks.h"
#include "stock/movement/JournalCatchUp.h"
#include "stock/movement/StockRepairs.h"

namespace vadu::stock {

namespace {

// Item types, units, the charging-rule headers the item lists join, and the items.
// Flags are 'y'/'n' texts; a NULL flag reads as 'n'. Items get no flag defaults: a flag the
// user never touched stays NULL.
const char* const kItems = R"(
CREATE TABLE Sp_ItemType (
  ItemTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  ItemTypeName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Sp_Unit (
  UnitCode VARCHAR(2) NOT NULL PRIMARY KEY,
  UnitName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Sp_PriceRule (
  PriceRuleCode VARCHAR(2) NOT NULL PRIMARY KEY,
  PriceRuleName VARCHAR(30) NOT NULL,
  PriceRuleMode VARCHAR(1) NOT NULL,
  DelayMinute INTEGER,
  CalMinuteMode VARCHAR(1),
  LowerMoney DOUBLE PRECISION DEFAULT 0,
  HighMoney DOUBLE PRECISION DEFAULT 0,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Sp_ItemDetail (
  ItemTypeCode VARCHAR(2) NOT NULL,
  ItemCode VARCHAR(6) NOT NULL PRIMARY KEY,
  ItemName VARCHAR(30) NOT NULL,
  mnemonicCode VARCHAR(30),
  UnitCode VARCHAR(2),
  price DOUBLE PRECISION,
  CbPrice DOUBLE PRECISION,
  isGive VARCHAR(1),
  isDiscount VARCHAR(1),
  isEditPrice VARCHAR(1),
  isJiFen VARCHAR(1),
  isHWF VARCHAR(1),
  isSaleTc VARCHAR(1),
  SaleTcRate DOUBLE PRECISION,
  SaleTcMoney DOUBLE PRECISION,
  isChangDi VARCHAR(1),
  isJRKC VARCHAR(1),
  WarningKC DOUBLE PRECISION,
  isPriceRule VARCHAR(1),
  PriceRuleCode VARCHAR(2),
  isSpecialPrice VARCHAR(1),
  isBinding VARCHAR(1),
  isPeiL VARCHAR(1),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10,
  Memo VARCHAR(2000)
);
CREATE INDEX ix_Sp_ItemDetail_Type ON Sp_ItemDetail (ItemTypeCode, OrderID);
CREATE INDEX ix_Sp_ItemDetail_Unit ON Sp_ItemDetail (UnitCode);
CREATE INDEX ix_Sp_ItemDetail_Mnemonic ON Sp_ItemDetail (mnemonicCode);
)";

// Stores and their spaces; a space code is unique over all stores.
const char* const kStores = R"(
CREATE TABLE Sp_store (
  storeCode VARCHAR(4) NOT NULL PRIMARY KEY,
  storeName VARCHAR(20) NOT NULL,
  Memo VARCHAR(200),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Sp_storeSpace (
  storeCode VARCHAR(4) NOT NULL,
  StoreSpaceCode VARCHAR(10) NOT NULL PRIMARY KEY,
  StoreSpaceName VARCHAR(30) NOT NULL,
  Memo VARCHAR(200),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE INDEX IX_Sp_storeSpace_Store ON Sp_storeSpace (storeCode, OrderID);
)";

// The goods dictionaries besides types and units: reasons of both kinds under one code,
// supplier types and holidays (one row per date). A charging rule's time slots, hour bands
// and remainder minutes; an item's special prices and bound gifts; the suppliers.
const char* const kGoodsMaster = R"(
CREATE TABLE Sp_Reason (
  ReasonCode VARCHAR(2) NOT NULL PRIMARY KEY,
  ReasonName VARCHAR(30) NOT NULL,
  ReasonType VARCHAR(1) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE INDEX ix_Sp_Reason_Type ON Sp_Reason (ReasonType, OrderID);
CREATE TABLE Sp_supType (
  supTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  supTypeName VARCHAR(20) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Sp_Holidays (
  HolidaysDate DATE NOT NULL PRIMARY KEY,
  HolidaysName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n'
);
CREATE TABLE Sp_PriceRuleOfShiDuan (
  PriceRuleCode VARCHAR(2) NOT NULL,
  StartTime VARCHAR(5) NOT NULL,
  EndTime VARCHAR(5) NOT NULL,
  Price1 DOUBLE PRECISION,
  Price2 DOUBLE PRECISION,
  Price3 DOUBLE PRECISION,
  Price4 DOUBLE PRECISION,
  Price5 DOUBLE PRECISION,
  Price6 DOUBLE PRECISION,
  Price7 DOUBLE PRECISION,
  Price8 DOUBLE PRECISION,
  PRIMARY KEY (PriceRuleCode, StartTime)
);
CREATE TABLE Sp_PriceRuleOfHour (
  PriceRuleCode VARCHAR(2) NOT NULL,
  StartHour INTEGER NOT NULL,
  EndHour INTEGER NOT NULL,
  Price1 DOUBLE PRECISION,
  Price2 DOUBLE PRECISION,
  Price3 DOUBLE PRECISION,
  Price4 DOUBLE PRECISION,
  Price5 DOUBLE PRECISION,
  Price6 DOUBLE PRECISION,
  Price7 DOUBLE PRECISION,
  Price8 DOUBLE PRECISION,
  PRIMARY KEY (PriceRuleCode, StartHour)
);
CREATE TABLE Sp_MinuteRule (
  PriceRuleCode VARCHAR(2) NOT NULL,
  RemainingMin INTEGER NOT NULL,
  CalMin INTEGER NOT NULL,
  PRIMARY KEY (PriceRuleCode, RemainingMin)
);
CREATE INDEX ix_Sp_ItemDetail_Rule ON Sp_ItemDetail (PriceRuleCode);
CREATE TABLE Sp_SpecialPrice (
  ItemCode VARCHAR(6) NOT NULL,
  StartTime VARCHAR(5) NOT NULL,
  EndTime VARCHAR(5) NOT NULL,
  Price1 DOUBLE PRECISION,
  Price2 DOUBLE PRECISION,
  Price3 DOUBLE PRECISION,
  Price4 DOUBLE PRECISION,
  Price5 DOUBLE PRECISION,
  Price6 DOUBLE PRECISION,
  Price7 DOUBLE PRECISION,
  Price8 DOUBLE PRECISION,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER,
  PRIMARY KEY (ItemCode, StartTime)
);
CREATE TABLE Sp_ItemBinding (
  ItemCode VARCHAR(6) NOT NULL,
  BindItemCode VARCHAR(6) NOT NULL,
  UnitCode VARCHAR(2),
  Number INTEGER,
  Memo VARCHAR(2000),
  isStop VARCHAR(1) DEFAULT 'n',
  PRIMARY KEY (ItemCode, BindItemCode)
);
CREATE INDEX ix_Sp_ItemBinding_Bound ON Sp_ItemBinding (BindItemCode);
CREATE TABLE Sp_Supplier (
  supCode VARCHAR(10) NOT NULL PRIMARY KEY,
  supName VARCHAR(60) NOT NULL,
  supTypeCode VARCHAR(2) NOT NULL,
  supAddress VARCHAR(200),
  supLLR VARCHAR(20),
  Mobile VARCHAR(60),
  DianHua VARCHAR(30),
  DHFenJi VARCHAR(10),
  ChuanZhen VARCHAR(30),
  CZFenJi VARCHAR(10),
  Email VARCHAR(30),
  QQ VARCHAR(30),
  WeiBo VARCHAR(30),
  WeiXin VARCHAR(30),
  URL VARCHAR(30),
  BankName VARCHAR(60),
  BankCardName VARCHAR(20),
  BankCardCode VARCHAR(30),
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE INDEX ix_Sp_Supplier_Order ON Sp_Supplier (OrderID);
CREATE INDEX ix_Sp_Supplier_Type ON Sp_Supplier (supTypeCode);
CREATE INDEX ix_Sp_Supplier_Created ON Sp_Supplier (CreateDateTime);
CREATE INDEX ix_Sp_Supplier_User ON Sp_Supplier (CreateUser);
CREATE INDEX ix_Sp_Supplier_Name ON Sp_Supplier (supName);
)";

// Stock documents and their lines (one number space over every kind), the stock rows by item,
// store and space (never deleted; space '' when none), supplier quotes, purchase orders,
// stock-takes, the month-end rows, the movement journal every stock change writes, and the
// closed months.
const char* const kStockDocuments = R"(
CREATE TABLE Sp_mio (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  bill_no VARCHAR(2) NOT NULL,
  vouDate DATE NOT NULL,
  storeCode VARCHAR(4) NOT NULL,
  StoreSpaceCode VARCHAR(10) NOT NULL DEFAULT '',
  storeCode1 VARCHAR(4),
  StoreSpaceCode1 VARCHAR(10),
  supCode VARCHAR(10),
  SecCode VARCHAR(6),
  Pnl VARCHAR(10),
  POvouCode VARCHAR(16),
  PayMoney DOUBLE PRECISION DEFAULT 0,
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200)
);
CREATE INDEX ix_Sp_mio_KindDate ON Sp_mio (bill_no, vouDate);
CREATE INDEX ix_Sp_mio_KindCreated ON Sp_mio (bill_no, CreateDateTime);
CREATE INDEX ix_Sp_mio_Audited ON Sp_mio (shdate);
CREATE INDEX ix_Sp_mio_Supplier ON Sp_mio (supCode);
CREATE INDEX ix_Sp_mio_Store ON Sp_mio (storeCode, StoreSpaceCode);
CREATE TABLE Sp_mioDetail (
  vouCode VARCHAR(16) NOT NULL,
  ItemCode VARCHAR(6) NOT NULL,
  price DOUBLE PRECISION,
  number DOUBLE PRECISION,
  payMoney DOUBLE PRECISION,
  Memo VARCHAR(200),
  PRIMARY KEY (vouCode, ItemCode)
);
CREATE INDEX ix_Sp_mioDetail_Item ON Sp_mioDetail (ItemCode);
CREATE TABLE Sp_stock (
  ItemCode VARCHAR(6) NOT NULL,
  storeCode VARCHAR(4) NOT NULL,
  StoreSpaceCode VARCHAR(10) NOT NULL DEFAULT '',
  kcNumber DOUBLE PRECISION NOT NULL DEFAULT 0,
  kcMoney DOUBLE PRECISION NOT NULL DEFAULT 0,
  kcPrice DOUBLE PRECISION NOT NULL DEFAULT 0,
  PRIMARY KEY (ItemCode, storeCode, StoreSpaceCode)
);
CREATE INDEX ix_Sp_stock_Store ON Sp_stock (storeCode, StoreSpaceCode, ItemCode);
CREATE TABLE Sp_SupPrice (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  quoteDate DATE NOT NULL,
  supCode VARCHAR(10) NOT NULL,
  CheckoutTypeCode VARCHAR(20),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200)
);
CREATE INDEX ix_Sp_SupPrice_Supplier ON Sp_SupPrice (supCode, quoteDate);
CREATE INDEX ix_Sp_SupPrice_Created ON Sp_SupPrice (CreateDateTime);
CREATE TABLE Sp_SupPriceDetail (
  vouCode VARCHAR(16) NOT NULL,
  ItemCode VARCHAR(6) NOT NULL,
  price DOUBLE PRECISION NOT NULL,
  Minimum DOUBLE PRECISION DEFAULT 0,
  PRIMARY KEY (vouCode, ItemCode)
);
CREATE TABLE Sp_PO (
  vouCode VARCHAR(16) NOT NULL PRIMARY KEY,
  PODate DATE NOT NULL,
  supCode VARCHAR(10) NOT NULL,
  CheckoutTypeCode VARCHAR(20),
  POPnl VARCHAR(10),
  DeliveryDate DATE,
  DeliveryPoints VARCHAR(200),
  PayMoney DOUBLE PRECISION DEFAULT 0,
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200)
);
CREATE INDEX ix_Sp_PO_Date ON Sp_PO (PODate);
CREATE INDEX ix_Sp_PO_Supplier ON Sp_PO (supCode);
CREATE INDEX ix_Sp_PO_Audited ON Sp_PO (shUser);
CREATE TABLE Sp_PODetail (
  vouCode VARCHAR(16) NOT NULL,
  ItemCode VARCHAR(6) NOT NULL,
  price DOUBLE PRECISION NOT NULL,
  number DOUBLE PRECISION NOT NULL,
  payMoney DOUBLE PRECISION,
  Memo VARCHAR(200),
  PRIMARY KEY (vouCode, ItemCode)
);
CREATE TABLE Sp_TakeStock (
  tkDate DATE NOT NULL,
  storeCode VARCHAR(4) NOT NULL,
  StoreSpaceCode VARCHAR(10) NOT NULL DEFAULT '',
  CreateUser VARCHAR(8),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  Memo VARCHAR(200),
  PRIMARY KEY (tkDate, storeCode)
);
CREATE TABLE Sp_TakeStockDetail (
  tkDate DATE NOT NULL,
  storeCode VARCHAR(4) NOT NULL,
  StoreSpaceCode VARCHAR(10) NOT NULL DEFAULT '',
  ItemCode VARCHAR(6) NOT NULL,
  bookKcNumber DOUBLE PRECISION DEFAULT 0,
  bookKcMoney DOUBLE PRECISION DEFAULT 0,
  tkNumber DOUBLE PRECISION,
  tkMoney DOUBLE PRECISION,
  PRIMARY KEY (tkDate, storeCode, StoreSpaceCode, ItemCode)
);
CREATE TABLE Sp_MonthStock (
  yymm VARCHAR(7) NOT NULL,
  storeCode VARCHAR(4) NOT NULL,
  StoreSpaceCode VARCHAR(10) NOT NULL DEFAULT '',
  ItemCode VARCHAR(6) NOT NULL,
  lNumber DOUBLE PRECISION DEFAULT 0,
  lMoney DOUBLE PRECISION DEFAULT 0,
  lprice DOUBLE PRECISION DEFAULT 0,
  iNumber DOUBLE PRECISION DEFAULT 0,
  iMoney DOUBLE PRECISION DEFAULT 0,
  iprice DOUBLE PRECISION DEFAULT 0,
  oNumber DOUBLE PRECISION DEFAULT 0,
  oMoney DOUBLE PRECISION DEFAULT 0,
  oprice DOUBLE PRECISION DEFAULT 0,
  sNumber DOUBLE PRECISION DEFAULT 0,
  sMoney DOUBLE PRECISION DEFAULT 0,
  sprice DOUBLE PRECISION DEFAULT 0,
  PRIMARY KEY (yymm, storeCode, StoreSpaceCode, ItemCode)
);
CREATE TABLE Sp_StockMove (
  MoveID {{SERIAL_PK}},
  MoveDate DATE NOT NULL,
  MoveKind VARCHAR(2) NOT NULL,
  vouCode VARCHAR(16) NOT NULL DEFAULT '',
  storeCode VARCHAR(4) NOT NULL,
  StoreSpaceCode VARCHAR(10) NOT NULL DEFAULT '',
  ItemCode VARCHAR(6) NOT NULL,
  MoveNumber DOUBLE PRECISION NOT NULL,
  MoveMoney DOUBLE PRECISION NOT NULL,
  MoveUser VARCHAR(10),
  MoveTime TIMESTAMP DEFAULT {{NOW}}
);
CREATE INDEX ix_Sp_StockMove_Date ON Sp_StockMove (MoveDate);
CREATE INDEX ix_Sp_StockMove_Document ON Sp_StockMove (vouCode, MoveKind);
CREATE INDEX ix_Sp_StockMove_Item ON Sp_StockMove (ItemCode, storeCode, StoreSpaceCode);
CREATE TABLE Sp_MonthClose (
  yymm VARCHAR(7) NOT NULL PRIMARY KEY,
  CloseUser VARCHAR(10),
  CloseTime TIMESTAMP
);
)";

// Indexes for the document pages' list criteria (person, department, purchase order, source
// store, users, payment type, delivery date) and for the stock list read in item order.
const char* const kDocumentCriteria = R"(
CREATE INDEX ix_Sp_mio_Person ON Sp_mio (Pnl);
CREATE INDEX ix_Sp_mio_Department ON Sp_mio (SecCode);
CREATE INDEX ix_Sp_mio_Order ON Sp_mio (POvouCode);
CREATE INDEX ix_Sp_mio_Source ON Sp_mio (storeCode1, StoreSpaceCode1);
CREATE INDEX ix_Sp_mio_CreateUser ON Sp_mio (CreateUser);
CREATE INDEX ix_Sp_mio_AuditUser ON Sp_mio (shUser);
CREATE INDEX ix_Sp_SupPrice_Checkout ON Sp_SupPrice (CheckoutTypeCode);
CREATE INDEX ix_Sp_SupPrice_Audited ON Sp_SupPrice (shdate);
CREATE INDEX ix_Sp_PO_Created ON Sp_PO (CreateDateTime);
CREATE INDEX ix_Sp_PO_Delivery ON Sp_PO (DeliveryDate);
CREATE INDEX ix_Sp_PO_Buyer ON Sp_PO (POPnl);
CREATE INDEX ix_Sp_PO_Checkout ON Sp_PO (CheckoutTypeCode);
CREATE INDEX ix_Sp_PO_AuditDate ON Sp_PO (shdate);
CREATE INDEX ix_Sp_ItemDetail_Order ON Sp_ItemDetail (OrderID, ItemCode);
)";

// The last unit cost goods arrived at, at which goods leave below zero (empty on a row made
// without it: its unit cost stands in), and the value that revaluations added in a closed
// month.
const char* const kValueWithGoods = R"(
ALTER TABLE Sp_stock ADD COLUMN inPrice DOUBLE PRECISION;
ALTER TABLE Sp_MonthStock ADD COLUMN rMoney DOUBLE PRECISION DEFAULT 0;
)";

} // namespace

void registerSchema() {
    // Audited documents and counted stock-takes are closed to every edit and delete.
    for (const char* table : {"Sp_mio", "Sp_SupPrice", "Sp_PO"})
        framework::declareStoredRowLock(QLatin1String(table), framework::auditedDocumentLock());
    // The stock-take has its own lock, given as a condition and two refusal texts, the edit
    // message before the delete message. The condition holds while shUser is null or empty, so a
    // stock-take row stays open until shUser is filled.
    framework::declareStoredRowLock(QStringLiteral("Sp_TakeStock"),
                                    {QStringLiteral("COALESCE(shUser, '') = ''"),
                                     QStringLiteral("已盘点不能编辑"),
                                     QStringLiteral("已盘点不能删除")});
    // What the number columns of these tables hold (a name shared with an earlier
    // library is declared there).
    using K = db::ColumnKind;
    // The kinds are registered under the "stock" name and keyed by column name, not by table. So
    // price covers the price column of Sp_ItemDetail, Sp_mioDetail, Sp_SupPriceDetail and
    // Sp_PODetail alike, and a number column used in several tables needs only one entry. inPrice
    // and rMoney are listed here although only the 0007 step adds those columns.
    db::ColumnKinds::instance().add(QStringLiteral("stock"),
                                    {
                                        {QStringLiteral("LowerMoney"), K::Money},
                                        {QStringLiteral("HighMoney"), K::Money},
                                        {QStringLiteral("price"), K::Price},
                                        {QStringLiteral("CbPrice"), K::Price},
                                        {QStringLiteral("SaleTcRate"), K::Rate},
                                        {QStringLiteral("SaleTcMoney"), K::Money},
                                        {QStringLiteral("WarningKC"), K::Quantity},
                                        {QStringLiteral("Price1"), K::Price},
                                        {QStringLiteral("Price2"), K::Price},
                                        {QStringLiteral("Price3"), K::Price},
                                        {QStringLiteral("Price4"), K::Price},
                                        {QStringLiteral("Price5"), K::Price},
                                        {QStringLiteral("Price6"), K::Price},
                                        {QStringLiteral("Price7"), K::Price},
                                        {QStringLiteral("Price8"), K::Price},
                                        {QStringLiteral("PayMoney"), K::Money},
                                        {QStringLiteral("number"), K::Quantity},
                                        {QStringLiteral("kcNumber"), K::Quantity},
                                        {QStringLiteral("kcMoney"), K::Money},
                                        {QStringLiteral("kcPrice"), K::Price},
                                        {QStringLiteral("inPrice"), K::Price},
                                        {QStringLiteral("Minimum"), K::Quantity},
                                        {QStringLiteral("bookKcNumber"), K::Quantity},
                                        {QStringLiteral("bookKcMoney"), K::Money},
                                        {QStringLiteral("tkNumber"), K::Quantity},
                                        {QStringLiteral("tkMoney"), K::Money},
                                        {QStringLiteral("lNumber"), K::Quantity},
                                        {QStringLiteral("lMoney"), K::Money},
                                        {QStringLiteral("lprice"), K::Price},
                                        {QStringLiteral("iNumber"), K::Quantity},
                                        {QStringLiteral("iMoney"), K::Money},
                                        {QStringLiteral("iprice"), K::Price},
                                        {QStringLiteral("oNumber"), K::Quantity},
                                        {QStringLiteral("oMoney"), K::Money},
                                        {QStringLiteral("oprice"), K::Price},
                                        {QStringLiteral("rMoney"), K::Money},
                                        {QStringLiteral("sNumber"), K::Quantity},
                                        {QStringLiteral("sMoney"), K::Money},
                                        {QStringLiteral("sprice"), K::Price},
                                        {QStringLiteral("MoveNumber"), K::Quantity},
                                        {QStringLiteral("MoveMoney"), K::Money},
                                    });
    // Each Migration is an id, an SQL text and a function, and either of the last two may be
    // empty. 0006 is only journalBookDifferences; 0007 adds inPrice and rMoney and then calls
    // repairStockValues. The order of the list matters: 0003 indexes Sp_ItemDetail from 0001, 0005
    // indexes Sp_mio, Sp_SupPrice, Sp_PO and Sp_ItemDetail from 0001 and 0004, and 0007 alters
    // Sp_stock and Sp_MonthStock from 0004. A new step therefore goes at the end with the next
    // number.
    db::SchemaRegistry::instance().add(
        QStringLiteral("stock"),
        {db::Migration{QStringLiteral("stock/0001-items"), QString::fromUtf8(kItems), {}},
         db::Migration{QStringLiteral("stock/0002-stores"), QString::fromUtf8(kStores), {}},
         db::Migration{
             QStringLiteral("stock/0003-goods-master"), QString::fromUtf8(kGoodsMaster), {}},
         db::Migration{
             QStringLiteral("stock/0004-stock-documents"), QString::fromUtf8(kStockDocuments), {}},
         db::Migration{QStringLiteral("stock/0005-document-criteria"),
                       QString::fromUtf8(kDocumentCriteria),
                       {}},
         db::Migration{
             QStringLiteral("stock/0006-journal-follows-book"), {}, &journalBookDifferences},
         db::Migration{QStringLiteral("stock/0007-value-with-goods"),
                       QString::fromUtf8(kValueWithGoods),
                       // quantities kept with float residue are rounded, rows that took
                       // the value off their goods are revalued
                       &repairStockValues}});
}

} // namespace vadu::stock
