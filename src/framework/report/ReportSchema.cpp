#include "framework/report/ReportSchema.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/report/ReportTemplates.h"
#include "framework/report/ReportXml.h"

namespace vadu::report {

namespace {

void seedCheckoutReceipt() {
    const QVariant mnId =
        db::scalar(QStringLiteral("SELECT MN_ID FROM Sys_Menu WHERE MN_Name = :name"),
                   {{QStringLiteral("name"), QStringLiteral("结账单打印")}});
    if (!mnId.isValid())
        return; // a database without that screen gets no receipt template
    if (db::exists(QStringLiteral("SELECT 1 FROM Sys_Report WHERE MN_ID = :mn AND isDefault = 'y'"),
                   {{QStringLiteral("mn"), mnId}}))
        return;
    db::execute(
        QStringLiteral("INSERT INTO Sys_Report (MN_ID, RptCode, RptName, RptFile, isDefault, "
                       "RptMemo) VALUES (:mn, :code, :name, :file, 'y', :memo)"),
        {{QStringLiteral("mn"), mnId},
         {QStringLiteral("code"), QStringLiteral("001")},
         {QStringLiteral("name"), QStringLiteral("结账单")},
         {QStringLiteral("file"), writeTemplate(checkoutReceiptTemplate())},
         {QStringLiteral("memo"), QStringLiteral("系统提供的80mm结账单,可在账单设计中修改")}});
}

} // namespace

void registerSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("report"), {db::Migration{QStringLiteral("report/0001-checkout-receipt"),
                                                 QString(), seedCheckoutReceipt}});
}

} // namespace vadu::report
