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
        QStringLiteral("reports"), {db::Migration{QStringLiteral("reports/0001-report-indexes"),
                                                  QString::fromUtf8(kIndexes), seedCreditCard}});
}

} // namespace vadu::reports
