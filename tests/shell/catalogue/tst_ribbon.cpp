/*
 * Checks that MainActions turns a ScreenCatalogue into QActions and a RibbonBar: the tab and group
 * layout, button styles, drop-down enabling, Alt keys, theme icons and what a triggered action
 * reports. Each test builds its own catalogue and MainActions and then calls buildRibbon on a
 * fresh RibbonBar. The buttons take their state from those actions, so ApplyMenuRights called
 * after building still changes what the ribbon shows. The icon test also builds a TBasePage_frm so
 * that its toolbar actions exist, and it saves screenshots only when a shot directory is set.
 */
#include "framework/ThemeIcons.h"
#include "framework/pages/TBasePage_frm.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/MainActions.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonIcons.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QDialog>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace vadu::shell;

namespace {

// Collects a page's group titles in ribbon order, so a whole page layout can be checked with one
// QCOMPARE.
QStringList groupTitles(RibbonPage* page) {
    QStringList titles;
    for (RibbonGroup* g : page->groups())
        titles << g->title();
    return titles;
}

} // namespace

class TestRibbon : public QObject {
    Q_OBJECT
private slots:
    void ribbonFollowsTheCatalogue() {
        ScreenCatalogue cat;
        // Registering only this dialog makes only this entry usable, which is why the first
        // drop-down starts enabled and the second does not.
        cat.registerDialog("actSJXF", [](QWidget* o) { return new QDialog(o); });
        MainActions actions(cat);
        RibbonBar ribbon;
        actions.buildRibbon(ribbon);
        // The ribbon has six tabs, and building it leaves the first one current.
        QCOMPARE(ribbon.count(), 6);
        QCOMPARE(ribbon.currentIndex(), 0);
        QCOMPARE(groupTitles(ribbon.page(0)), (QStringList{"入场离场", "收银结账", "常用操作"}));
        QCOMPARE(groupTitles(ribbon.page(4)), (QStringList{"营业报表", "会员报表", "人事报表"}));

        // "常用操作": two drop-down buttons and two large buttons.
        const QList<QToolButton*> common = ribbon.page(0)->groups()[2]->buttons();
        QCOMPARE(common.size(), 4);
        QVERIFY(common[0]->menu());
        QCOMPARE(common[0]->menu()->actions().size(), 4);
        QCOMPARE(common[1]->menu()->actions().size(), 2);
        QCOMPARE(common[2]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // A drop-down button is usable while one of its entries is.
        QVERIFY(common[0]->isEnabled());
        QVERIFY(!common[1]->isEnabled());
        // The rights callback answers "0" for every key, and the drop-down that was usable through
        // actSJXF is disabled afterwards, so rights count on top of registration.
        actions.ApplyMenuRights([](const QString&) { return QString("0"); });
        QVERIFY(!common[0]->isEnabled());

        // A group of many buttons stacks small ones.
        const QList<QToolButton*> business = ribbon.page(4)->groups()[0]->buttons();
        // Twelve buttons in one group are drawn small with the text beside the icon, while the
        // first group on page 5 keeps large buttons with the text under the icon.
        QCOMPARE(business.size(), 12);
        QCOMPARE(business[0]->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // The button drives the very QAction that MainActions holds, so enabling and triggering
        // pass through one object.
        QCOMPARE(business[0]->defaultAction(), actions.action("actYYRiBaoBiao"));
        QCOMPARE(ribbon.page(5)->groups()[0]->buttons()[0]->toolButtonStyle(),
                 Qt::ToolButtonTextUnderIcon);

        // Each tab has a letter of its own for Alt; the title stays as the catalogue names it.
        QSet<QChar> keys;
        for (int i = 0; i < ribbon.count(); ++i) {
            QVERIFY(ribbon.tabKey(i).isLetter());
            keys.insert(ribbon.tabKey(i));
        }
        // Equal sizes show that no two tabs share an Alt letter.
        QCOMPARE(keys.size(), qsizetype(ribbon.count()));
        QCOMPARE(ribbon.tabTitle(0), QString("健身中心"));
        QCOMPARE(ribbon.tabKey(0), QChar('J'));
        // A tab can be selected by its catalogue title, and this selects index 4, the page whose
        // report groups were checked above.
        QVERIFY(ribbon.setCurrentTab(QString("报表中心")));
        QCOMPARE(ribbon.currentIndex(), 4);
        // The entries take the focus only by keyboard: a click leaves it where it was.
        QCOMPARE(business[0]->focusPolicy(), Qt::NoFocus);
    }

    // Every entry, drop-down menu and page toolbar action shows a picture of the packaged icon
    // theme, each entry its own. With VADU_SCREENSHOTS set, each ribbon tab is saved there.
    void everyEntryHasAThemePicture() {
        ScreenCatalogue cat;
        MainActions actions(cat);
        RibbonBar ribbon;
        actions.buildRibbon(ribbon);
        // The packaged theme must already be the current icon theme before any icon name below is
        // looked up.
        QCOMPARE(QIcon::themeName(), QString::fromLatin1(vadu::framework::kIconTheme));
        QSet<QString> used;
        for (const CatalogueEntry& e : cat.entries()) {
            const QString name = entryIconName(e.action);
            QVERIFY2(QIcon::hasThemeIcon(name), qPrintable(e.action + u' ' + name));
            QCOMPARE(actions.action(e.action)->icon().name(), name);
            QVERIFY2(!used.contains(name), qPrintable(name));
            used.insert(name);
        }
        // The loop rejects any repeated name, so 95 names means 95 entries, each with its own
        // picture.
        QCOMPARE(used.size(), 95);
        const QList<QToolButton*> common = ribbon.page(0)->groups()[2]->buttons();
        // A drop-down button takes its icon from its menu name rather than from one of its
        // entries.
        QCOMPARE(common[0]->icon().name(), menuIconName(QStringLiteral("私教管理")));
        QCOMPARE(common[1]->icon().name(), menuIconName(QStringLiteral("预订管理")));
        QVERIFY(!common[1]->icon().name().isEmpty());

        vadu::test::TestDatabase database; // a page reads its settings
        vadu::framework::TBasePage_frm page(QStringLiteral("测试"));
        for (QAction* a : page.findChildren<QAction*>()) {
            // An action without text gives pageActionIconName nothing to map, so it is skipped.
            if (a->text().isEmpty())
                continue;
            const QString name = vadu::framework::pageActionIconName(a->text());
            QVERIFY2(QIcon::hasThemeIcon(name), qPrintable(a->text()));
        }

        if (!vadu::test::shotDir().isEmpty()) {
            for (const CatalogueEntry& e : cat.entries()) // shown as usable
                actions.action(e.action)->setEnabled(true);
            // A fixed width of 1280 gives every tab image the same size, while the height comes
            // from the ribbon's own size hint.
            ribbon.resize(1280, ribbon.sizeHint().height());
            ribbon.show();
            for (int i = 0; i < ribbon.count(); ++i) {
                ribbon.setCurrentIndex(i);
                vadu::test::shoot(ribbon, QStringLiteral("ribbon-%1").arg(i));
            }
            auto* toolBar = page.findChild<QToolBar*>();
            // Every toolbar action is made visible so the saved image shows all of the page's
            // buttons.
            for (QAction* a : toolBar->actions())
                a->setVisible(true);
            toolBar->resize(toolBar->sizeHint());
            vadu::test::shoot(toolBar, QStringLiteral("page-toolbar"));
        }
    }

    void triggeringAnActionNamesItsEntry() {
        ScreenCatalogue cat;
        MainActions actions(cat);
        QString chosen;
        QObject::connect(&actions, &MainActions::triggered,
                         [&chosen](const CatalogueEntry& e) { chosen = e.caption; });
        // QAction::trigger does nothing on a disabled action, so the action is enabled first.
        actions.action("actComPany")->setEnabled(true);
        actions.action("actComPany")->trigger();
        // The signal carries the entry keyed by its caption, while the action shows the entry's
        // text, which differs for this entry.
        QCOMPARE(chosen, QString("公司资料"));
        QCOMPARE(actions.action("actComPany")->text(), QString("系统参数"));
    }
};

QTEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
