#include "framework/report/ReportSchema.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/report/ReportError.h"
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

// The receipt seeded before roll paper was known is put on continuous paper, and its item
// names wrap. Only the system's own row (its code and remark as seeded) is touched; the rest of
// its design stays as the club made it. A template that cannot be read is left alone.
void receiptOnRollPaper() {
    const auto row = db::firstRow(
        QStringLiteral("SELECT a.MN_ID, a.RptFile FROM Sys_Report a JOIN Sys_Menu b ON "
                       "b.MN_ID = a.MN_ID WHERE b.MN_Name = :name AND a.RptCode = '001' AND "
                       "a.RptMemo = :memo"),
        {{QStringLiteral("name"), QStringLiteral("结账单打印")},
         {QStringLiteral("memo"), QStringLiteral("系统提供的80mm结账单,可在账单设计中修改")}});
    if (!row)
        return;
    ReportTemplate t;
    try {
        t = readTemplate(row->value(QStringLiteral("RptFile")).toByteArray());
    } catch (const ReportError&) {
        return;
    }
    if (t.continuous)
        return;
    t.continuous = true;
    for (ReportBand& band : t.bands)
        for (ReportObject& o : band.objects)
            if (o.kind == ObjectKind::Text && o.text == QStringLiteral("[下单明细.\"项目名称\"]"))
                o.wordWrap = o.grow = true;
    db::execute(QStringLiteral("UPDATE Sys_Report SET RptFile = :file WHERE MN_ID = :mn AND "
                               "RptCode = '001'"),
                {{QStringLiteral("file"), writeTemplate(t)},
                 {QStringLiteral("mn"), row->value(QStringLiteral("MN_ID"))}});
}

} // namespace

void registerSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("report"), {db::Migration{QStringLiteral("report/0001-checkout-receipt"),
                                                 QString(), seedCheckoutReceipt},
                                   db::Migration{QStringLiteral("report/0002-receipt-roll-paper"),
                                                 QString(), receiptOnRollPaper}});
}

} // namespace vadu::report
