#include "admin/AdminSchema.h"

#include "db/Schema.h"

namespace vadu::admin {

namespace {

// Venue types and venues. A venue's Status is its live state at the front desk: 'KX' free,
// 'ZY' occupied by the bill in vouCode, 'YD' booked, 'XP', 'TY' stopped; empty reads as 'KX'.
const char* const kVenues = R"(
CREATE TABLE Bas_ChangDiType (
  ChangDiTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  ChangDiTypeName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Bas_ChangDi (
  ChangDiCode VARCHAR(10) NOT NULL PRIMARY KEY,
  ChangDiTypeCode VARCHAR(2) NOT NULL,
  ChangDiName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10,
  Status VARCHAR(2) DEFAULT 'KX',
  ItemCode VARCHAR(10),
  isLightControl VARCHAR(1),
  LightControlID INTEGER,
  vouCode VARCHAR(16)
);
CREATE INDEX ix_Bas_ChangDi_Type ON Bas_ChangDi (ChangDiTypeCode, OrderID);
CREATE INDEX ix_Bas_ChangDi_vouCode ON Bas_ChangDi (vouCode);
)";

// Wristbands and lockers with their types. An item's Status is its live state at the front
// desk (wristbands 'KX' free, 'ZY' and 'XP' in use, 'TY' stopped; lockers 'KX' free, 'CZ'
// long-term and 'LZ' temporary rental held by the bill in vouCode, 'TY' stopped); empty
// reads as 'KX'. Item codes are unique over the whole table, not per type.
const char* const kWristbandsAndLockers = R"(
CREATE TABLE Bas_ShouPaiType (
  ShouPaiTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  ShouPaiTypeName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Bas_ShouPai (
  ShouPaiCode VARCHAR(10) NOT NULL PRIMARY KEY,
  ShouPaiTypeCode VARCHAR(2) NOT NULL,
  ShouPaiName VARCHAR(30) NOT NULL,
  ShouPaiChipCode VARCHAR(10),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10,
  Status VARCHAR(2) DEFAULT 'KX'
);
CREATE INDEX ix_Bas_ShouPai_Type ON Bas_ShouPai (ShouPaiTypeCode, OrderID);
CREATE INDEX ix_Bas_ShouPai_Chip ON Bas_ShouPai (ShouPaiChipCode);
CREATE TABLE Bas_ChuWuGuiType (
  ChuWuGuiTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  ChuWuGuiTypeName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE Bas_ChuWuGui (
  ChuWuGuiCode VARCHAR(10) NOT NULL PRIMARY KEY,
  ChuWuGuiTypeCode VARCHAR(2) NOT NULL,
  ChuWuGuiName VARCHAR(30) NOT NULL,
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10,
  Status VARCHAR(2) DEFAULT 'KX',
  vouCode VARCHAR(16)
);
CREATE INDEX ix_Bas_ChuWuGui_Type ON Bas_ChuWuGui (ChuWuGuiTypeCode, OrderID);
CREATE INDEX ix_Bas_ChuWuGui_vouCode ON Bas_ChuWuGui (vouCode);
)";

} // namespace

void registerSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("admin"),
        {db::Migration{QStringLiteral("admin/0001-venues"), QString::fromUtf8(kVenues), {}},
         db::Migration{QStringLiteral("admin/0002-wristbands-lockers"),
                       QString::fromUtf8(kWristbandsAndLockers),
                       {}}});
}

} // namespace vadu::admin
