#include "shell/ScreenCatalogue.h"

#include <QLabel>
#include <QSet>
#include <QtTest>

using namespace vadu::shell;

class TestScreenCatalogue : public QObject {
    Q_OBJECT
private slots:
    // The entries lie tab by tab, group by group and drop-down by drop-down, so that the
    // ribbon built from them shows each tab, group and drop-down once, in the order of its
    // first entry.
    void entriesLieInRibbonOrder() {
        ScreenCatalogue c;
        QStringList tabs, groups, menus;
        const CatalogueEntry* previous = nullptr;
        for (const CatalogueEntry& e : c.entries()) {
            const QString group = e.tab + u'/' + e.group;
            const QString menu = group + u'/' + e.menu;
            if (!previous || previous->tab != e.tab) {
                QVERIFY2(!tabs.contains(e.tab), qPrintable(e.action));
                tabs << e.tab;
            }
            if (!previous || previous->tab + u'/' + previous->group != group) {
                QVERIFY2(!groups.contains(group), qPrintable(e.action));
                groups << group;
            }
            if (!e.menu.isEmpty() &&
                (!previous ||
                 previous->tab + u'/' + previous->group + u'/' + previous->menu != menu)) {
                QVERIFY2(!menus.contains(menu), qPrintable(e.action));
                menus << menu;
            }
            previous = &e;
        }
        QCOMPARE(c.tabs(), tabs);
    }

    void everyEntryIsUniqueAndComplete() {
        ScreenCatalogue c;
        QSet<QString> actions, captions;
        for (const auto& e : c.entries()) {
            QVERIFY2(!actions.contains(e.action), qPrintable(e.action));
            QVERIFY2(!captions.contains(e.caption), qPrintable(e.caption));
            actions << e.action;
            captions << e.caption;
            // Pages carry a tab image; entries that open no page do not. Every entry but the
            // outside program names the screen it opens.
            QCOMPARE(e.kind == EntryKind::Page, e.imageIndex >= 0);
            QCOMPARE(e.kind == EntryKind::Program, e.screenClass.isEmpty());
            QVERIFY2(!e.tab.isEmpty() && !e.group.isEmpty() && !e.text.isEmpty(),
                     qPrintable(e.action));
        }
    }

    void entriesWithTheirOwnTexts() {
        ScreenCatalogue c;
        // The system-parameter entry shows one text and keys its tab and right by another.
        const CatalogueEntry* company = c.findByAction("actComPany");
        QVERIFY(company);
        QCOMPARE(company->text, QString("系统参数"));
        QCOMPARE(company->caption, QString("公司资料"));
        QCOMPARE(c.findByCaption(" 公司资料 "), company);
        // The trainer-consumption dialog and the page beside it in the same drop-down.
        const CatalogueEntry* dlg = c.findByAction("actSJXF");
        const CatalogueEntry* page = c.findByAction("actXFMX");
        QVERIFY(dlg && page);
        QCOMPARE(dlg->menu, QString("私教管理"));
        QCOMPARE(dlg->kind, EntryKind::Dialog);
        QCOMPARE(page->kind, EntryKind::Page);
        QCOMPARE(page->screenCaption, QString("私教消费"));
        QCOMPARE(c.findByAction("actjsq")->kind, EntryKind::Program);
        QCOMPARE(c.findByAction("actCSXS")->kind, EntryKind::ShopSale);
    }

    void registrationMakesAnEntryWork() {
        ScreenCatalogue c;
        QVERIFY(!c.isBuilt("actUser"));
        QVERIFY(!c.isBuilt("actwnl"));
        QVERIFY(!c.isBuilt("actCSXS"));
        QVERIFY(c.isBuilt("actjsq"));
        QVERIFY(!c.isBuilt("noSuchAction"));

        c.registerPage("actUser", [](QWidget* p) { return new QLabel("users", p); });
        c.registerDialog("actwnl", [](QWidget* o) { return new QDialog(o); });
        c.registerShopSale([](QWidget*) { return QString(); });
        // The shop sale also needs the ordering dialog it shows.
        QVERIFY(!c.isBuilt("actCSXS"));
        c.registerBillDialog("TSY_ItemXDDlg",
                             [](QWidget* o, const QVariantMap&) { return new QDialog(o); });
        QVERIFY(c.isBuilt("actUser"));
        QVERIFY(c.isBuilt("actwnl"));
        QVERIFY(c.isBuilt("actCSXS"));
        // A dialog registered under a page's action does not make the page work.
        c.registerDialog("actGroup", [](QWidget* o) { return new QDialog(o); });
        QVERIFY(!c.isBuilt("actGroup"));

        QWidget parent;
        QWidget* w = c.pageFactory("actUser")(&parent);
        QCOMPARE(qobject_cast<QLabel*>(w)->text(), QString("users"));
        QVERIFY(!c.dialogFactory(kLocalConfigDialog));
    }
};

QTEST_MAIN(TestScreenCatalogue)
#include "tst_screen_catalogue.moc"
