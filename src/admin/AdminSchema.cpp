#include "admin/AdminSchema.h"

#include "admin/notices/NoticeSchema.h"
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

} // namespace

void registerSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("admin"),
        {db::Migration{QStringLiteral("admin/0001-venues"), QString::fromUtf8(kVenues), {}}});
    registerToolSchema();
}

} // namespace vadu::admin
