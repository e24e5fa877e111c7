#include "frontdesk/FrontdeskSchema.h"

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

} // namespace

void registerSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("frontdesk"), {db::Migration{QStringLiteral("frontdesk/0001-venue-bookings"),
                                                    QString::fromUtf8(kVenueBookings),
                                                    {}}});
}

} // namespace vadu::frontdesk
