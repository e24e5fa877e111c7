// Report templates read the query panels of real pages by the names the pages give their
// controls, through the report runner's own path (a preview of a stored template).
#include "../framework/report/ReportTestUtil.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/pages/DateFilter.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportXml.h"
#include "framework/report/TPub_RptDesignfrm.h"
#include "frontdesk/pages/VisitQueryPanel.h"
#include "members/leave/THY_leavefrm.h"
#include "orderdesk/openbills/TSY_XDJZ.h"
#include "stock/monthend/TSP_YFAccfrm.h"
#include "stock/widgets/PickerEdit.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <optional>

using namespace vadu;
using framework::DateFilter;

namespace {

const QDate kControlsToday(2014, 9, 3);

// What a template showing GetControlValue of each name, joined by "|", prints for `page`.
QString templateReads(QWidget* page, const QStringList& names) {
    QStringList calls;
    for (const QString& name : names)
        calls << QStringLiteral("[GetControlValue('%1')]").arg(name);
    report::ReportTemplate layout;
    layout.bands.push_back(test::band(report::BandType::ReportTitle, 8,
                                      {test::textObject(calls.join(QLatin1Char('|')), 0, 190)}));
    report::StoredTemplate field(report::writeTemplate(layout));
    std::optional<report::PreparedReport> shown;
    report::setPreviewHandler([&shown](const report::PreparedReport& r) { shown = r; });
    report::TPub_RptDesignfrm runner(page);
    runner.CallerForm = page;
    const bool ran = runner.RunReport(&field, page, report::TPub_RptDesignfrm::Preview);
    report::setPreviewHandler({});
    if (!ran || !shown || shown->pages.empty() || shown->pages.front().items.empty())
        return QStringLiteral("<no report>");
    return shown->pages.front().items.front().text;
}

} // namespace

class TstReportControls : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> database_;
    std::unique_ptr<TPubDM> dm_;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<test::FixedRights> rights_;
    std::unique_ptr<ScriptedMessages> boxes_;

private slots:
    void init() {
        database_ = std::make_unique<test::TestDatabase>();
        dm_ = std::make_unique<TPubDM>();
        QVERIFY(dm_->openLogin(QStringLiteral("admin")));
        clock_ = std::make_unique<FixedClock>(QDateTime(kControlsToday, QTime(10, 0)));
        rights_ = std::make_unique<test::FixedRights>();
        boxes_ = std::make_unique<ScriptedMessages>();
    }
    void cleanup() {
        QVERIFY2(boxes_->texts().isEmpty(), qPrintable(boxes_->texts().join('\n')));
        boxes_.reset();
        rights_.reset();
        clock_.reset();
        dm_.reset();
        database_.reset();
    }

    // 会员请假: the leave period is ticked on opening, the other dates are not; the pickers'
    // code and name boxes give their text.
    void leavePage() {
        members::THY_leavefrm page;
        page.show();
        page.edtXJBegDate->setTicked(true);
        page.edtXJBegDate->setDate(QDate(2014, 9, 1));
        page.edtDJYH->setText(QStringLiteral("admin"));
        page.edtDJYHM->setText(QStringLiteral("管理员"));
        page.edtHYKH->setText(QStringLiteral("C0001"));
        QCOMPARE(templateReads(&page, {"edtQJQJ", "edtStartDate", "edtshEndDate", "edtXJBegDate",
                                       "edtDJYH", "EDTDJYHM", "edtHYKH", "edtSHYH", "edtNone"}),
                 QStringLiteral("2014-09-03|*|*|2014-09-01|admin|管理员|C0001||"));
    }

    // 下单结账 (the visit lists' query panel): dates unticked on opening, then ticked; the card
    // box of the panel is not the page's own card box.
    void openBillsPage() {
        orderdesk::TSY_XDJZ page;
        page.show();
        QCOMPARE(templateReads(&page, {"edtStartDate", "edtEndDate"}), QStringLiteral("*|*"));
        frontdesk::VisitQueryPanel* panel = page.queryPanel;
        panel->resetDates(QDate(2014, 9, 1));
        panel->dateTo->setTicked(false);
        panel->edtCardCode->setText(QStringLiteral("M4"));
        panel->edtMemberName->setText(QStringLiteral("张"));
        panel->edtShouPai->setText(QStringLiteral("W01"));
        page.edtCardNo->setText(QStringLiteral("X9"));
        QCOMPARE(templateReads(&page, {"edtStartDate", "edtEndDate", "edtMemberCode",
                                       "edtKeRenName", "edtSPH", "edtSPHM", "edtCardNo"}),
                 QStringLiteral("2014-09-01|*|M4|张|W01||X9"));
    }

    // 应付账务: pickers give their code box and name box by the criterion's names.
    void payablesPage() {
        stock::TSP_YFAccfrm page;
        page.show();
        page.fltDeliveryFrom->setTicked(true);
        page.fltVou->setText(QStringLiteral("PO2"));
        page.fltSupplier->edit()->setText(QStringLiteral("S01"));
        page.fltSupplier->nameEdit()->setText(QStringLiteral("一号供应商"));
        QCOMPARE(templateReads(&page, {"edtvouBegDate", "edtJQBegDate", "edtCGDH", "edtGYSMC",
                                       "edtGYSMCM", "edtpnl"}),
                 QStringLiteral("*|2014-09-03|PO2|S01|一号供应商|"));
    }
};

QTEST_MAIN(TstReportControls)
#include "tst_report_controls.moc"
