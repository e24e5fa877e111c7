#include "ScreenWalker.h"
#include "ShownValues.h"
#include "WalkSeed.h"

#include "app/Screens.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/Field.h"
#include "framework/pages/PageRights.h"
#include "shell/ScreenCatalogue.h"
#include "support/TestDatabase.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>
#include <cstdio>
#include <memory>

using namespace vadu;
namespace screenwalk = vadu::test::walk;
using shell::CatalogueEntry;
using shell::EntryKind;
using shell::ScreenCatalogue;

// Every screen of the ribbon and every dialog their actions open, on a database with a row in
// every table: each "…" opens its list, money reads two decimals, read-only boxes stay so
// through 新增, 编辑 and 保存, and a box typed into right after a save keeps every key.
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

    void everyScreen() {
        QElapsedTimer took;
        took.start();
        TPubDM dm;
        test::TestDatabase fixture;
        const framework::RightsProvider rights =
            framework::setRightsProvider([](const QString&) { return QString(12, u'1'); });
        const auto restoreRights = qScopeGuard([&] { framework::setRightsProvider(rights); });
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        const QStringList refused = screenwalk::seedEveryEmptyTable(QDate::currentDate());
        if (!refused.isEmpty())
            qInfo().noquote() << "tables left empty:\n " << refused.join(QStringLiteral("\n  "));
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
                std::unique_ptr<QWidget> page(catalogue.pageFactory(e.action)(nullptr));
                page->resize(1200, 760);
                page->show();
                walker.walk(page.get(), e.caption);
                page->hide();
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
        // Every fault on a line of its own, then the verdict.
        // (Printed whole: the test log stops passing messages on after a few thousand.)
        if (!walker.faults().empty())
            std::fputs(qPrintable(QStringLiteral("the walk found:\n") + walker.report() + u'\n'),
                       stdout);
        QVERIFY2(walker.faults().empty(), "the walk found faults, listed above");
    }
};

QTEST_MAIN(TstScreenWalk)
#include "tst_screen_walk.moc"
