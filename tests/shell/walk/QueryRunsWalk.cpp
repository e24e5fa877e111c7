// The walk's runs of a page's query over a refused date of its query panel.

#include "QueryRunsWalk.h"

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "WalkTyping.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/UnsavedWork.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/routines/TypedDate.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace vadu::test::walk {

using framework::DataSet;
using framework::EntryDateEdit;
using framework::TBasePage_frm;

namespace {

const QString kRefused = QStringLiteral("20260230");

// One way the page runs its query, and what it does.
struct QueryRun {
    QString way;
    std::function<void()> run;
};

EntryDateEdit* firstDateBox(const TBasePage_frm& page) {
    const QList<EntryDateEdit*> found = page.pnlGongYChaX->findChildren<EntryDateEdit*>();
    for (EntryDateEdit* box : found)
        if (box->isEnabled() || qobject_cast<framework::DateFilter*>(box->parentWidget()))
            return box;
    return nullptr;
}

// A node of `tree` other than its current one (the one a click would go to), or nullptr.
QTreeWidgetItem* otherNode(QTreeWidget* tree) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (*it != tree->currentItem())
            return *it;
    return nullptr;
}

std::vector<QueryRun> queryRuns(TBasePage_frm* page) {
    std::vector<QueryRun> runs = {
        {QStringLiteral("the run after an action"), [page] { page->runQuery(); }},
        {QStringLiteral("F5"), [page] { QTest::keyClick(keyTarget(page), Qt::Key_F5); }},
        {QStringLiteral("确定"),
         [page] {
             page->actQuery->trigger();
             QTest::mouseClick(page->btnOK, Qt::LeftButton);
         }},
    };
    for (QTreeWidget* tree : page->findChildren<QTreeWidget*>()) {
        if (page->pnlGongYChaX->isAncestorOf(tree) || !tree->isVisible())
            continue;
        const QPointer<QTreeWidget> guard(tree);
        runs.push_back({QStringLiteral("a click in %1").arg(tree->objectName()), [guard] {
                            if (QTreeWidgetItem* node = guard ? otherNode(guard) : nullptr)
                                guard->setCurrentItem(node);
                        }});
    }
    for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
        if (page->pnlGongYChaX->isAncestorOf(tabs) || !tabs->isVisible() || tabs->count() < 2)
            continue;
        const QPointer<QTabWidget> guard(tabs);
        runs.push_back(
            {QStringLiteral("a click on another tab of %1").arg(tabs->objectName()), [guard] {
                 if (guard)
                     guard->setCurrentIndex((guard->currentIndex() + 1) % guard->count());
             }});
    }
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (page->pnlGongYChaX->isAncestorOf(button) || !button->isVisible() ||
            !button->text().contains(QStringLiteral("刷新")))
            continue;
        const QPointer<QPushButton> guard(button);
        runs.push_back({button->text(), [guard] {
                            if (guard)
                                QTest::mouseClick(guard, Qt::LeftButton);
                        }});
    }
    return runs;
}

// The page's actions that read its list again when they are done, each as the clerk gives it
// (保存 after 编辑), in an order that leaves a row for the next one (删除 last).
std::vector<QueryRun> actionRuns(TBasePage_frm* page) {
    std::vector<QueryRun> runs;
    const auto shown = [](QAction* a) { return a->isVisible() && a->isEnabled(); };
    if (shown(page->actEdit) && shown(page->actSave))
        runs.push_back({QStringLiteral("编辑 and 保存"), [page] {
                            page->actEdit->trigger();
                            if (page->actSave->isEnabled())
                                page->actSave->trigger();
                        }});
    for (QAction* action : {page->actShenHe, page->actFanShen, page->actDelete}) {
        if (!shown(action))
            continue;
        const QPointer<QAction> guard(action);
        runs.push_back({action->text(), [guard] {
                            if (guard && guard->isEnabled())
                                guard->trigger();
                        }});
    }
    return runs;
}

// The list the page's query reads first (its lead list): the first one opened by a run of
// the query, or nullptr when the run reads none.
DataSet* leadList(TBasePage_frm* page) {
    auto first = std::make_shared<QPointer<DataSet>>();
    for (DataSet* ds : page->findChildren<DataSet*>())
        ds->on(DataSet::Event::AfterOpen, [first](DataSet& opened) {
            if (!*first)
                *first = &opened;
        });
    runOpeningModals([page] { page->runQuery(); }, [](QDialog*) {});
    settle();
    return first->data();
}

} // namespace

void walkQueryRuns(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                   const QString& screen) {
    auto* page = qobject_cast<TBasePage_frm*>(window);
    if (!page || !page->actQuery->isVisible() || !page->actQuery->isEnabled())
        return;
    activate(page);
    const QPointer<DataSet> lead = leadList(page);
    runOpeningModals([&] { page->actQuery->trigger(); }, [](QDialog*) {});
    QPointer<EntryDateEdit> box = firstDateBox(*page);
    if (!box) {
        QTest::mouseClick(page->btnCanCel, Qt::LeftButton);
        return;
    }
    const QString name =
        box->objectName().isEmpty() ? QStringLiteral("query date") : box->objectName();
    if (auto* filter = qobject_cast<framework::DateFilter*>(box->parentWidget()))
        filter->setTicked(true);
    const QString refusal = framework::refusedDateText(kRefused);
    const size_t typedFrom = boxes.shown().size();
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, kRefused);
    runOpeningModals([&] { QTest::mouseClick(page->btnOK, Qt::LeftButton); }, [](QDialog*) {});
    if (!box || !box->hasRefusedText() || !boxesFrom(boxes, typedFrom).contains(refusal)) {
        walker.fault(screen, name,
                     QStringLiteral("%1 typed and 确定: not refused (%2)")
                         .arg(kRefused, boxesFrom(boxes, typedFrom).join(u'/')));
        return;
    }
    // Every list the page reads, counted as it is read.
    auto opened = std::make_shared<int>(0);
    for (DataSet* ds : page->findChildren<DataSet*>())
        ds->on(DataSet::Event::AfterOpen, [opened](DataSet&) { ++*opened; });
    for (const QueryRun& run : queryRuns(page)) {
        QTest::mouseClick(page->btnCanCel, Qt::LeftButton);
        settle();
        const size_t from = boxes.shown().size();
        *opened = 0;
        runOpeningModals(run.run, [](QDialog*) {});
        settle();
        if (!box)
            return;
        const QStringList said = boxesFrom(boxes, from);
        const QString what = QStringLiteral("%1 refused, 取消, then %2").arg(kRefused, run.way);
        // A way that neither reads a list nor tells anything does not run the query here (a
        // page without F5, a tree that only chooses).
        if (said.isEmpty() && *opened == 0)
            continue;
        if (said != QStringList{refusal})
            walker.fault(
                screen, name,
                what + QStringLiteral(": told %1")
                           .arg(said.isEmpty() ? QStringLiteral("nothing") : said.join(u'/')));
        if (*opened > 0)
            walker.fault(screen, name, what + QStringLiteral(": %1 lists read again").arg(*opened));
        if (page->pnlGongYChaX->isHidden())
            walker.fault(screen, name, what + QStringLiteral(": the query panel stays closed"));
    }
    // The actions that read the list again when done, their questions answered 是 and the
    // dialogs they open accepted: each that reads the list again meets the refusal, with the
    // panel shown, and the lead list is not read.
    auto leadOpened = std::make_shared<int>(0);
    if (lead)
        lead->on(DataSet::Event::AfterOpen, [leadOpened](DataSet&) { ++*leadOpened; });
    for (const QueryRun& run : actionRuns(page)) {
        QTest::mouseClick(page->btnCanCel, Qt::LeftButton);
        settle();
        *leadOpened = 0;
        ScriptedMessages answers(true);
        runOpeningModals(run.run, [](QDialog* dialog) { dialog->accept(); });
        settle();
        if (!box)
            return;
        const QStringList said = boxesFrom(answers, 0);
        const QString what = QStringLiteral("%1 refused, 取消, then %2").arg(kRefused, run.way);
        if (*leadOpened > 0)
            walker.fault(
                screen, name,
                what + QStringLiteral(": the list read again (told %1)")
                           .arg(said.isEmpty() ? QStringLiteral("nothing") : said.join(u'/')));
        if (said.contains(refusal) && page->pnlGongYChaX->isHidden())
            walker.fault(screen, name, what + QStringLiteral(": the query panel stays closed"));
        // A row left in edit (a save refused for the walk's row) is dropped for the next run.
        if (page->hasUnsavedWork() || framework::isBeingEdited(page))
            page->actCancel->trigger();
        settle();
    }
    // The box as it was, for the walks after this one.
    box->setDate(QDate::currentDate());
    QTest::mouseClick(page->btnCanCel, Qt::LeftButton);
}

} // namespace vadu::test::walk
