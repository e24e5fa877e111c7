#include "stock/StockSchema.h"

#include "db/Schema.h"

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

} // namespace

void registerSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("stock"),
        {db::Migration{QStringLiteral("stock/0001-items"), QString::fromUtf8(kItems), {}},
         db::Migration{QStringLiteral("stock/0002-stores"), QString::fromUtf8(kStores), {}}});
}

} // namespace vadu::stock
