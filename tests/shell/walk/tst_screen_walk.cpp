#include "ClosingWalk.h"
#include "DateFormsWalk.h"
#include "HiddenTabWalk.h"
#include "HookDialogsWalk.h"
#include "LeavingWorkWalk.h"
#include "LinesWalk.h"
#include "PastedDatesWalk.h"
#include "PrintedMoney.h"
#include "QueryRunsWalk.h"
#include "QuestionRightsWalk.h"
#include "RefusalTrips.h"
#include "RightsWalk.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "StoredValues.h"
#include "TypedCodesWalk.h"
#include "WalkDesk.h"
#include "WalkSeed.h"
#include "WalkShell.h"
#include "WalkTyping.h"

#include "app/Screens.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/Field.h"
#include "framework/pages/PageRights.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"
#include "frontdesk/lockers/SlipPrinter.h"
#include "frontdesk/venues/TSY_CDKDDlg.h"
#include "frontdesk/venues/TSY_ChangDiOrderDlg.h"
#include "members/dialogs/THY_MemCzDlg.h"
#include "members/dialogs/THY_MemberShipCzDlg.h"
#include "members/picker/THY_MemberDlg.h"
#include "members/points/THY_MemJfDlg.h"
#include "orderdesk/openbills/TSY_SPKDDlg.h"
#include "orderdesk/privateteach/TSY_GHSJDlg.h"
#include "shell/ScreenCatalogue.h"
#include "stock/StockFixtures.h"
#include "stock/items/TSp_ItemBindingDlg.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/stocktake/TSp_StorePdDlg.h"
#include "support/DateFormChecks.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>
#include <cstdio>
#include <memory>

using namespace vadu;
namespace screenwalk = vadu::test::walk;
using shell::CatalogueEntry;
using shell::EntryKind;
using shell::ScreenCatalogue;

namespace {

// The findings the walk is known to make until the screens behind them are mended, one a line
// (as the walk reports them); lines starting with '#' are notes.
QStringList knownFindings() {
    QFile file(QStringLiteral(VADU_WALK_KNOWN_FINDINGS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString l = line.trimmed();
        if (!l.isEmpty() && !l.startsWith(u'#'))
            lines << l;
    }
    return lines;
}

// Prints what the walker found and returns the findings not known before; a known finding no
// longer found is told when `whole` (a walk that makes every known finding it can).
QStringList freshFindings(const screenwalk::ScreenWalker& walker, bool whole) {
    if (!walker.faults().empty())
        std::fputs(qPrintable(QStringLiteral("the walk found:\n") + walker.report() + u'\n'),
                   stdout);
    // Known findings pass until their screens are mended; a known one no longer found is
    // told, so that its line is taken out of the list.
    const QStringList known = knownFindings();
    const QStringList found = walker.report().split(u'\n', Qt::SkipEmptyParts);
    QStringList fresh, gone;
    for (const QString& f : found)
        if (!known.contains(f.trimmed()))
            fresh << f;
    for (const QString& k : known)
        if (!found.contains(k))
            gone << k;
    if (whole && !gone.isEmpty())
        std::fputs(qPrintable(QStringLiteral("known findings no longer found (take them out "
                                             "of known-findings.txt):\n") +
                              gone.join(u'\n') + u'\n'),
                   stdout);
    if (!fresh.isEmpty())
        std::fputs(qPrintable(QStringLiteral("new findings:\n") + fresh.join(u'\n') + u'\n'),
                   stdout);
    return fresh;
}

// A refused value of each kind of box and cell that refuses one: a page's date box, a grid's
// date cell (a month no calendar has; a day its month does not have, over a row of another
// month), a grid's number cell.
std::vector<screenwalk::RefusalTrip> refusalTrips() {
    return {
        {QStringLiteral("供应商报价"), {}, false, screenwalk::kDay, screenwalk::kImpossibleDate},
        {QStringLiteral("员工请假"), {}, false, screenwalk::kDay, screenwalk::kImpossibleDate},
        {QStringLiteral("采购订单"), {}, false, screenwalk::kDay, screenwalk::kImpossibleDate},
        {QStringLiteral("积分礼品"), QStringLiteral("EndDate"), true, screenwalk::kDay,
         QStringLiteral("2024-13-01")},
        {QStringLiteral("积分礼品"), QStringLiteral("JiFen"), true, QStringLiteral("12"),
         QStringLiteral("2o")},
        {QStringLiteral("项目字典"), QStringLiteral("HolidaysDate"), true,
         QStringLiteral("2026-10-01"), QStringLiteral("2026-02-30")},
    };
}

} // namespace

// Every screen of the ribbon and every dialog their actions open, on a database with a row in
// every table: each "…" opens its list, money reads two decimals, read-only boxes stay so
// through 新增, 编辑 and 保存, and a box typed into right after a save keeps every key. It also
// tries what it looks at: what is typed into a box or cell and saved with Ctrl+S or 确定 is
// what the database holds, an impossible date stops the save, a printed template shows its
// amounts by their kind, and with an action's right off no double-click or Enter opens what
// it opens.
class TstScreenWalk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllScreens(); }

    // The walk's own checks of what a money text must read, on the money it is given.
    void moneyReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxDecimals");
        QTest::addColumn<bool>("money");
        QTest::newRow("two decimals") << "10.00" << 2 << true;
        QTest::newRow("negative, grouped") << "-1,234.50" << 2 << true;
        QTest::newRow("after a caption") << "合计：0.30" << 2 << true;
        QTest::newRow("whole") << "85" << 2 << false;
        QTest::newRow("one decimal") << "0.3" << 2 << false;
        QTest::newRow("float residue") << "0.30000000000000004" << 2 << false;
        QTest::newRow("exponent") << "-1.77635683940025e-15" << 2 << false;
        QTest::newRow("more than two") << "12.345" << 2 << false;
        QTest::newRow("no number") << "无" << 2 << false;
    }
    void moneyReading() {
        QFETCH(QString, text);
        QFETCH(int, maxDecimals);
        QFETCH(bool, money);
        framework::DataSet ds;
        framework::Field& f = ds.field(QStringLiteral("m"));
        f.setKind(db::ColumnKind::Money);
        QVERIFY(screenwalk::shownAsMoney(f));
        QCOMPARE(f.decimals(), maxDecimals);
        QCOMPARE(screenwalk::readsAsMoney(text, f), money);
    }

    // What the walk takes for the value a typed box or cell must store.
    void storedReading_data() {
        using Kind = screenwalk::Expected::Kind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("holds");
        const auto k = [](Kind kind) { return int(kind); };
        const auto t = [](const char* text) { return QVariant(QString::fromUtf8(text)); };
        QTest::newRow("text") << k(Kind::Text) << t("W2") << t("W2") << true;
        QTest::newRow("padded text") << k(Kind::Text) << t("W2") << t("W2  ") << true;
        QTest::newRow("other text") << k(Kind::Text) << t("W2") << t("W1") << false;
        QTest::newRow("null text") << k(Kind::Text) << t("W2") << QVariant() << false;
        QTest::newRow("cents") << k(Kind::Number) << QVariant(12.34) << QVariant(12.34) << true;
        QTest::newRow("cents as text") << k(Kind::Number) << QVariant(12.34) << t("12.34") << true;
        QTest::newRow("cents dropped")
            << k(Kind::Number) << QVariant(12.34) << QVariant(12.0) << false;
        QTest::newRow("null number") << k(Kind::Number) << QVariant(0.0) << QVariant() << false;
        QTest::newRow("date") << k(Kind::Date) << t("2024-03-05") << QVariant(QDate(2024, 3, 5))
                              << true;
        QTest::newRow("time stamp") << k(Kind::Date) << t("2024-03-05")
                                    << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 0))) << true;
        QTest::newRow("date as text")
            << k(Kind::Date) << t("2024-03-05") << t("2024-03-05 09:00:00") << true;
        QTest::newRow("snapped date")
            << k(Kind::Date) << t("2024-02-29") << QVariant(QDate(2024, 2, 28)) << false;
        QTest::newRow("changed") << k(Kind::Changed) << t("a") << t("b") << true;
        QTest::newRow("unchanged") << k(Kind::Changed) << t("a") << t("a") << false;
    }
    void storedReading() {
        QFETCH(int, kind);
        QFETCH(QVariant, expected);
        QFETCH(QVariant, stored);
        QFETCH(bool, holds);
        const screenwalk::Expected e{screenwalk::Expected::Kind(kind), QString(), expected};
        QCOMPARE(screenwalk::holds(stored, e), holds);
    }

    // What the walk takes for a floating value printed without its kind.
    void printedForms_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("two decimals") << "实收: 0.30  找零: 10.30" << QStringList();
        QTest::newRow("shortest") << "租    金:0.3"
                                  << QStringList{QStringLiteral("\"0.3\" after \"租 金\"")};
        QTest::newRow("noise") << "积分 0.30000000000000004"
                               << QStringList{
                                      QStringLiteral("\"0.30000000000000004\" after \"积分\"")};
        QTest::newRow("dates and codes are no value") << "2026-03-05 W1 10.3 1.35" << QStringList();
    }
    void printedForms() {
        QFETCH(QString, printed);
        QFETCH(QStringList, found);
        QCOMPARE(screenwalk::shortestForms(printed), found);
    }

    // Every dialog that gathers payment or gift lines, on a card or bill of its kind: a line
    // typed but not added is taken by 确定 or refused, never dropped; the deposit's ticket
    // prints its amounts by their kind.
    void everyLineGatheringDialog() {
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        test::seedCardType({.CardTypeCode = "01", .CardTypeName = "金卡", .isTopUpTc = "n"});
        for (const auto& [code, kind] : {std::pair{"WS", "1"}, {"WC", "2"}, {"WP", "3"}})
            test::seedMember({.CardCode = code,
                              .MemberType = kind,
                              .MemberName = "甲",
                              .CardPwd = "",
                              .CardStatus = "1",
                              .CardYuE = 500,
                              .CardJiFen = 500,
                              .CardEndDate = QDate::currentDate().addYears(1)});
        const QString bill =
            db::scalar(QStringLiteral("SELECT MIN(vouCode) FROM SY_OpenOrder")).toString();
        QVERIFY(!bill.isEmpty());
        // The tickets they print are read as the printer would get them.
        db::execute(QStringLiteral("UPDATE Sys_LocalConfig SET isDYYJD = 'y'"));
        desk.dm().reloadLocalConfig();
        QStringList tickets;
        const frontdesk::SlipSink sink = frontdesk::setSlipSink(
            [&tickets](const QStringList& lines) { tickets << lines.join(u'\n'); });
        const auto restoreSink = qScopeGuard([&] { frontdesk::setSlipSink(sink); });
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        struct Dialog {
            QString screen;
            std::function<QDialog*()> make;
        };
        const std::vector<Dialog> dialogs{
            {QStringLiteral("收缴押金"),
             [&] {
                 auto* d = new frontdesk::TSY_ShouYaJinDlg;
                 d->opvouCode = bill;
                 return d;
             }},
            {QStringLiteral("储值卡充值"),
             [] {
                 auto* d = new members::THY_MemCzDlg;
                 d->CardCode = QStringLiteral("WS");
                 return d;
             }},
            {QStringLiteral("计次卡充值"),
             [] {
                 auto* d = new members::THY_JCKCzDlg;
                 d->CardCode = QStringLiteral("WC");
                 return d;
             }},
            {QStringLiteral("时段卡充值"),
             [] {
                 auto* d = new members::THY_SDKCzDlg;
                 d->CardCode = QStringLiteral("WP");
                 return d;
             }},
            {QStringLiteral("积分兑换"),
             [] {
                 auto* d = new members::THY_MemJfDlg;
                 d->CardCode = QStringLiteral("WS");
                 return d;
             }},
        };
        for (const Dialog& d : dialogs) {
            std::unique_ptr<QDialog> dialog(d.make());
            dialog->show();
            QCoreApplication::processEvents();
            const screenwalk::LinesTried tried =
                screenwalk::walkLines(walker, boxes, dialog.get(), d.screen);
            QVERIFY2(tried == screenwalk::LinesTried::Tried,
                     qPrintable(d.screen + QStringLiteral(": no line could be added (") +
                                boxes.texts().join(u'/') + u')'));
        }
        QVERIFY(!tickets.isEmpty());
        for (const QString& ticket : tickets)
            for (const QString& form : screenwalk::shortestForms(ticket))
                walker.fault(QStringLiteral("收缴押金"), QStringLiteral("ticket"),
                             QStringLiteral("prints a floating value as ") + form);
        if (!walker.faults().empty())
            std::fputs(qPrintable(walker.report() + u'\n'), stdout);
        QVERIFY2(walker.faults().empty(), "typed lines were dropped or misprinted, listed above");
    }

    // The desk's dialogs that a board or a list opens on its row, with code boxes that have a
    // pick list: a code typed and left gives what picking it gives, and an unknown one is
    // refused and kept. (The detail dialogs that pages open on 新增 are tried by the walk of
    // every screen.)
    void typedCodesInDialogs() {
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        // Free wristbands, lockers and venues, so that every pick list offers a row.
        db::execute(QStringLiteral("UPDATE Bas_ShouPai SET Status = 'KX', isStop = 'n'"));
        db::execute(QStringLiteral("UPDATE Bas_ChuWuGui SET Status = 'KX', isStop = 'n'"));
        db::execute(QStringLiteral("UPDATE Bas_ChangDi SET Status = 'KX', isStop = 'n'"));
        db::execute(QStringLiteral("UPDATE HR_Personnel SET didate = NULL, isTrainer = 'y'"));
        db::execute(QStringLiteral("UPDATE Sp_ItemDetail SET isJRKC = 'y'"));
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        struct Dialog {
            QString screen;
            std::function<QDialog*()> make;
        };
        const std::vector<Dialog> dialogs{
            {QStringLiteral("场地开单"),
             [] {
                 auto* d = new frontdesk::TSY_CDKDDlg;
                 d->ChangDiCode = QStringLiteral("W1");
                 return d;
             }},
            {QStringLiteral("场地预订"), [] { return new frontdesk::TSY_ChangDiOrderDlg; }},
            {QStringLiteral("手牌开单"),
             [] {
                 auto* d = new orderdesk::TSY_SPKDDlg;
                 d->MainShouPaiCode = QStringLiteral("W1");
                 return d;
             }},
            {QStringLiteral("更换私教"),
             [] {
                 auto* d = new orderdesk::TSY_GHSJDlg;
                 d->vouCode = QStringLiteral("W1");
                 d->pnl = QStringLiteral("W2");
                 return d;
             }},
            {QStringLiteral("更换手牌"),
             [] {
                 auto* d = new frontdesk::TSY_GHSPDlg;
                 d->vouCode = QStringLiteral("W1");
                 d->OldShouPaiCode = QStringLiteral("W2");
                 return d;
             }},
            {QStringLiteral("更换储物柜"),
             [] {
                 auto* d = new frontdesk::TSY_GHCWGDlg;
                 d->vouCode = QStringLiteral("W1");
                 d->OldChuWuGuiCode = QStringLiteral("W2");
                 return d;
             }},
            {QStringLiteral("更换场地"),
             [] {
                 auto* d = new frontdesk::TSY_GHSPDlg(nullptr, true);
                 d->vouCode = QStringLiteral("W1");
                 d->OldShouPaiCode = QStringLiteral("W2");
                 return d;
             }},
            {QStringLiteral("仓库盘点"),
             [] {
                 return new stock::TSp_StorePdDlg(QDate::currentDate(), QStringLiteral("W1"),
                                                  QStringLiteral("W1"));
             }},
            {QStringLiteral("会员资料"), [] { return new members::THY_MemberDlg; }},
        };
        for (const Dialog& d : dialogs) {
            std::unique_ptr<QDialog> dialog(d.make());
            dialog->resize(900, 600);
            dialog->show();
            QCoreApplication::processEvents();
            const int tried =
                screenwalk::walkDialogTypedCodes(walker, boxes, dialog.get(), d.screen);
            // A dialog whose lists offered nothing would pass without being looked at.
            if (tried == 0)
                walker.fault(d.screen, QStringLiteral("typed codes"),
                             QStringLiteral("no code box with a row to pick (%1)")
                                 .arg(boxes.texts().join(u'/')));
        }
        QVERIFY2(freshFindings(walker, false).isEmpty(),
                 "the walk found faults not known before, listed above");
    }

    void everyScreen() {
        QElapsedTimer took;
        took.start();
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        QStringList& refused = desk.refused();
        refused += screenwalk::seedRowsOfEveryKind();
        // A screen whose tables were left empty shows no row to try: the walk would pass it
        // without looking.
        QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("seeding refused:\n  ") +
                                               refused.join(QStringLiteral("\n  "))));
        // Questions are answered No: the walk never deletes a row or closes on a question.
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        // A screen that would end the program (a business day it cannot work out) is a fault.
        QString current;
        const ProgramEndHandler ending = setProgramEndHandler([&] {
            walker.fault(current, QStringLiteral("window"), QStringLiteral("ends the program"));
        });
        const auto restoreEnding = qScopeGuard([&] { setProgramEndHandler(ending); });
        const ScreenCatalogue& catalogue = ScreenCatalogue::instance();
        for (const CatalogueEntry& e : catalogue.entries()) {
            if (!catalogue.isBuilt(e.action))
                continue;
            current = e.caption;
            QElapsedTimer one;
            one.start();
            switch (e.kind) {
            case EntryKind::Page: {
                const shell::PageFactory make = catalogue.pageFactory(e.action);
                {
                    std::unique_ptr<QWidget> page(make(nullptr));
                    page->resize(1200, 760);
                    page->show();
                    walker.walk(page.get(), e.caption);
                    screenwalk::walkDateForms(walker, boxes, page.get(), e.caption);
                    screenwalk::walkPastedDates(walker, boxes, page.get(), e.caption);
                    screenwalk::walkTypedCodes(walker, boxes, page.get(), e.caption);
                    screenwalk::walkPrint(walker, page.get(), e.caption);
                    page->hide();
                }
                screenwalk::walkRights(
                    walker, e.caption, [&] { return make(nullptr); },
                    [&](const QString& r) { desk.give(r); });
                break;
            }
            case EntryKind::Dialog: {
                std::unique_ptr<QDialog> dialog(catalogue.dialogFactory(e.action)(nullptr));
                walker.walkModal([&] { dialog->exec(); }, e.caption);
                break;
            }
            case EntryKind::ShopSale:
                walker.walkModal([&] { catalogue.shopSaleRunner()(nullptr); }, e.caption);
                break;
            case EntryKind::Program:
                break;
            }
            if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
                qInfo().noquote() << e.caption << one.elapsed() << "ms";
        }
        for (const char* key : {shell::kLocalConfigDialog, shell::kEarlyWarningDialog}) {
            if (const shell::DialogFactory factory = catalogue.dialogFactory(key)) {
                std::unique_ptr<QDialog> dialog(factory(nullptr));
                walker.walkModal([&] { dialog->exec(); }, QString::fromLatin1(key));
            }
        }
        qInfo().noquote() << "walk took" << took.elapsed() << "ms";
        const QStringList fresh = freshFindings(walker, true);
        QVERIFY2(fresh.isEmpty(), "the walk found faults not known before, listed above");
        // No date column holds a value in a second form: on SQLite a DATE is stored as
        // yyyy-MM-dd and a TIMESTAMP as yyyy-MM-dd HH:mm:ss, whatever the seed and the walk wrote.
        QCOMPARE(test::dateFormFaults(), QStringList());
    }

    // In the main window, as the clerk goes: a value refused in a box or cell, another page
    // opened from the ribbon, the page's tab clicked again and Ctrl+S pressed there; and a
    // refusal left on two pages while their tabs are clicked in turn.
    void refusalsWhereTheClerkGoes() {
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        db::execute(QStringLiteral("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) "
                                   "VALUES (:d, '国庆', 'n')"),
                    {{QStringLiteral("d"), db::toDbDate(QDate(2026, 10, 1))}});
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        screenwalk::WalkShell shell;
        const std::vector<screenwalk::RefusalTrip> trips = refusalTrips();
        for (const screenwalk::RefusalTrip& trip : trips)
            screenwalk::walkRefusalTrip(walker, boxes, shell, trip, QStringLiteral("班次资料"));
        // The holiday as it was, whatever the trip stored in its place.
        db::execute(QStringLiteral("DELETE FROM Sp_Holidays WHERE HolidaysName = '国庆'"));
        db::execute(QStringLiteral("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) "
                                   "VALUES (:d, '国庆', 'n')"),
                    {{QStringLiteral("d"), db::toDbDate(QDate(2026, 10, 1))}});
        screenwalk::walkTwoRefusals(walker, boxes, shell, trips[3], trips[5]);
        QVERIFY2(freshFindings(walker, false).isEmpty(),
                 "the walk found faults not known before, listed above");
    }

    // Leaving with work open: a page's tab with a new row typed, 本机参数 with a value typed,
    // and the program with three pages in edit ask "数据未保存,是否保存?" and do as answered.
    void leavingWithWorkOpen() {
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        {
            screenwalk::WalkShell shell;
            screenwalk::closePendingPage(walker, boxes, shell, QStringLiteral("班次资料"));
            screenwalk::closeTypedDialog(walker, boxes, shell);
        }
        db::execute(QStringLiteral("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) "
                                   "VALUES (:d, '国庆', 'n')"),
                    {{QStringLiteral("d"), db::toDbDate(QDate(2026, 10, 1))}});
        for (const bool hidden : {true, false}) {
            screenwalk::WalkShell shell;
            if (hidden)
                screenwalk::leaveWithHiddenRefusal(walker, boxes, shell, refusalTrips()[5],
                                                   QStringLiteral("手牌开单"));
            else
                screenwalk::returnToDocumentPages(walker, boxes, shell, QStringLiteral("班次资料"));
        }
        screenwalk::WalkShell shell;
        screenwalk::closeProgram(walker, boxes, shell, QStringLiteral("班次资料"),
                                 QStringLiteral("员工请假"), refusalTrips()[3]);
        QVERIFY2(freshFindings(walker, false).isEmpty(),
                 "the walk found faults not known before, listed above");
    }

    // A refused date, number or text left on an inner tab that is not shown, then 保存, the
    // page's 关闭 and the program's 关闭, on every page of the ribbon that has one.
    void workOnHiddenTabs() {
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        // A member of each card kind and a serving employee, each saveable as it stands: the
        // member and staff pages list a row to edit, and only what the walk typed stops a save.
        desk.refused() += screenwalk::seedRowsOfEveryKind();
        desk.refused() += screenwalk::seedSaveableRecords();
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        std::unique_ptr<screenwalk::WalkShell> shell;
        const ScreenCatalogue& catalogue = ScreenCatalogue::instance();
        for (const CatalogueEntry& e : catalogue.entries()) {
            if (e.kind != EntryKind::Page || !catalogue.isBuilt(e.action))
                continue;
            screenwalk::walkHiddenTabWork(walker, boxes, shell, e.caption);
        }
        QVERIFY2(freshFindings(walker, false).isEmpty(),
                 "the walk found faults not known before, listed above");
    }

    // A refused date in every query panel, then every other way its page runs the query and
    // every action that reads its list again (保存, 审核, 删除, the dialogs they open).
    void queryRunsOverARefusedDate() {
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        // A row of each kind on each page, saveable as it stands, for its actions to act on.
        desk.refused() += screenwalk::seedRowsOfEveryKind();
        desk.refused() += screenwalk::seedSaveableRecords();
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        const ScreenCatalogue& catalogue = ScreenCatalogue::instance();
        for (const CatalogueEntry& e : catalogue.entries()) {
            if (e.kind != EntryKind::Page || !catalogue.isBuilt(e.action))
                continue;
            std::unique_ptr<QWidget> page(catalogue.pageFactory(e.action)(nullptr));
            page->resize(1200, 760);
            page->show();
            screenwalk::walkQueryRuns(walker, boxes, page.get(), e.caption);
            page->hide();
        }
        QVERIFY2(freshFindings(walker, false).isEmpty(),
                 "the walk found faults not known before, listed above");
    }

    // Every question 删除, 审核 and 反审 ask on every page, answered 是 after the rights were taken
    // away while it waited (the page rights and the user's standing): each is refused with the
    // rights message, and nothing is written.
    void questionsAfterTheRightsChange() {
        screenwalk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        desk.refused() += screenwalk::seedRowsOfEveryKind();
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        // 反结账 reads the business day, which may end the program: not here.
        const ProgramEndHandler ending = setProgramEndHandler([] {});
        const auto restoreEnding = qScopeGuard([&] { setProgramEndHandler(ending); });
        const auto withdraw = [&desk](bool taken) {
            desk.give(QString(12, taken ? u'0' : u'1'));
            db::execute(QStringLiteral("UPDATE Sys_user SET isDisabled = :d WHERE SU_ID = 'admin'"),
                        {{QStringLiteral("d"), taken ? QStringLiteral("y") : QStringLiteral("n")}});
        };
        const ScreenCatalogue& catalogue = ScreenCatalogue::instance();
        for (const CatalogueEntry& e : catalogue.entries()) {
            if (e.kind != EntryKind::Page || !catalogue.isBuilt(e.action))
                continue;
            std::unique_ptr<QWidget> page(catalogue.pageFactory(e.action)(nullptr));
            page->resize(1200, 760);
            page->show();
            QElapsedTimer one;
            one.start();
            screenwalk::walkQuestionRights(walker, boxes, page.get(), e.caption, withdraw);
            page->hide();
            if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
                qInfo().noquote() << e.caption << one.elapsed() << "ms";
        }
        QVERIFY2(freshFindings(walker, false).isEmpty(),
                 "the walk found faults not known before, listed above");
    }

    // The dialog grids whose hooks write while the clerk types, by keys and mouse: 仓库盘点
    // with two counted lines (reached by Down, a click and Enter), 特价设置 and 绑定赠送 walked
    // as page grids are (check boxes, wheel, 新增 twice), 权限分配's boxes clicked.
    void dialogGridsWithHooks() {
        test::TestDatabase fixture;
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        test::seedStock();
        db::execute(QStringLiteral("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, "
                                   "isStop) VALUES ('A001', '10:00', '12:00', 'n'), "
                                   "('A001', '14:00', '16:00', 'n')"));
        db::execute(QStringLiteral("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, Number, "
                                   "UnitCode, isStop) VALUES ('A001', 'B002', 1, '01', 'n'), "
                                   "('A001', 'A001', 2, '01', 'n')"));
        db::execute(QStringLiteral("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('30', '前台')"));
        ScriptedMessages boxes(false);
        screenwalk::ScreenWalker walker(boxes);
        using screenwalk::NextLine;
        for (const NextLine next : {NextLine::Down, NextLine::Click, NextLine::Enter}) {
            db::execute(QStringLiteral("DELETE FROM Sp_TakeStockDetail"));
            db::execute(QStringLiteral("DELETE FROM Sp_TakeStock"));
            db::execute(QStringLiteral("DELETE FROM Sp_stock"));
            db::execute(QStringLiteral("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, "
                                       "kcNumber, kcMoney, kcPrice) VALUES "
                                       "('A001', '01', '', 10, 20, 2), ('B002', '01', '', 10, 50, "
                                       "5)"));
            db::execute(QStringLiteral("INSERT INTO Sp_TakeStock (tkDate, storeCode, "
                                       "StoreSpaceCode) VALUES (:d, '01', '')"),
                        {{QStringLiteral("d"), db::toDbDate(QDate::currentDate())}});
            screenwalk::walkStockTakeLines(walker, boxes, next);
        }
        {
            stock::TSp_SpecialPriceDlg prices(QStringLiteral("A001"), QStringLiteral("矿泉水"));
            prices.setPageRights(QString(12, u'1'));
            prices.resize(1000, 600);
            prices.show();
            walker.walk(&prices, QStringLiteral("特价设置"));
        }
        {
            stock::TSp_ItemBindingDlg bound(QStringLiteral("A001"), QStringLiteral("矿泉水"));
            bound.setPageRights(QString(12, u'1'));
            bound.resize(1000, 600);
            bound.show();
            walker.walk(&bound, QStringLiteral("绑定赠送"));
        }
        screenwalk::walkRightsByMouse(walker, boxes, QStringLiteral("30"));
        screenwalk::answerDialogQuestions(walker, boxes);
        screenwalk::closeRightsWithTicks(walker, boxes, QStringLiteral("30"));
        QVERIFY2(freshFindings(walker, false).isEmpty(),
                 "the walk found faults not known before, listed above");
    }
};

QTEST_MAIN(TstScreenWalk)
#include "tst_screen_walk.moc"
