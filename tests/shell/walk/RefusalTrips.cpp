// The clerk's trips with a refusal left standing: to another page and back by its tab.

#include "RefusalTrips.h"

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "StoredValues.h"
#include "WalkShell.h"
#include "WalkTyping.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/screens/ShowOnTabs.h"
#include "shell/mainwindow/TMain_frm.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <optional>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;

namespace {

// A trip's page with the value typed and refused.
struct RefusedEntry {
    // Guarded pointers, so that a page or dataset closed during a trip reads as null; the trip
    // checks r.page and r.ds after each tab change.
    QPointer<QWidget> page;
    QPointer<DataSet> ds;
    QPointer<QWidget> box;
    QPointer<DataGrid> grid;
    // Stays -1 for a box; for a cell it is the grid column bound to the field.
    int column = -1;
    QString field; // the field typed into
    // Made before the walk writes `held` into the current row, or once the held row is found when
    // the field is a key; read again after Ctrl+S to see what the row kept.
    std::optional<StoredRow> row;
    std::optional<QVariant> original; // what the row held before the walk wrote `held`
    QString name;                     // the box or cell as the findings name it
    QString prefix;                   // what was done, as the findings start
};

// An ISO "yyyy-MM-dd" text becomes a QDate, "12.5" becomes the double 12.5, anything else stays
// text, so that `held` is written in the type the column stores.
QVariant typedValue(const QString& text) {
    if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid())
        return day;
    bool number = false;
    const double v = text.toDouble(&number);
    return number ? QVariant(v) : QVariant(text);
}

// Matches the shown text exactly, the shown text followed by a space (a code shown with its
// caption), or the number: held "5" matches a stored 5.0 shown as "5.00".
bool holdsText(const QVariant& value, const QString& held) {
    const QString s = shown(value).trimmed();
    bool number = false;
    const double h = held.toDouble(&number);
    return s == held || s.startsWith(held + u' ') || (number && value.toDouble() == h);
}

// A page without an action of that caption is only settled.
void pressAction(QWidget* window, const QString& text) {
    if (QAction* a = pageActionOf(window, text))
        runOpeningModals([&] { a->trigger(); }, [](QDialog*) {});
    settle();
}

// What a box or the open editor of a cell shows.
QString shownText(const RefusedEntry& r) {
    QWidget* w = r.box;
    // A cell's open editor wins; with no editor the widget is null and the text falls to the model
    // below.
    if (r.grid)
        w = r.grid->indexWidget(r.grid->currentIndex());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (r.grid)
        return r.grid->currentIndex().data().toString();
    return {};
}

// Names the focus widget by object name, or by class name when it has none, for the findings.
QString whereFocus() {
    QWidget* f = QApplication::focusWidget();
    if (!f)
        return QStringLiteral("nothing");
    return f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className())
                                     : f->objectName();
}

// Opens the trip's page, finds the grid cell or box bound to the field, makes a row hold `held`
// and current, presses 编辑 and types the refused text. It returns the entry only when typing showed
// at least one box; every other end is reported to `walker` and the page is left open for the
// caller to close.
std::optional<RefusedEntry> typeRefused(ScreenWalker& walker, ScriptedMessages& boxes,
                                        WalkShell& shell, const RefusalTrip& trip) {
    RefusedEntry r;
    r.name = (trip.cell ? QStringLiteral("cell ") : QStringLiteral("box ")) + trip.field;
    r.prefix = QStringLiteral("\"%1\" typed over %2").arg(trip.typed, trip.held);
    r.page = shell.open(trip.page);
    if (!r.page) {
        walker.fault(trip.page, r.name, QStringLiteral("the ribbon entry opens no page"));
        return std::nullopt;
    }
    if (trip.cell) {
        // The first editable grid that has a dataset and a column for the field; showOnTabs brings
        // its tab forward so that the typing reaches it.
        for (DataGrid* g : r.page->findChildren<DataGrid*>())
            if (g->mode() == DataGrid::Mode::Editable && g->dataSet() &&
                g->dataModel()->columnOfField(trip.field) >= 0) {
                r.grid = g;
                r.ds = g->dataSet();
                r.column = g->dataModel()->columnOfField(trip.field);
                r.field = trip.field;
                framework::showOnTabs(g);
                break;
            }
    } else {
        // The box of the field, or the page's first date box where no field is named; a page
        // that shows its boxes for a row being changed only shows them after 编辑.
        const auto findBox = [&] {
            for (framework::FieldBinding* b : bindingsIn(r.page)) {
                auto* box = qobject_cast<QWidget*>(b->parent());
                const bool named =
                    trip.field.isEmpty()
                        ? isDateBox(box) && !isKey(b->dataSet(), b->fieldName())
                        : b->fieldName().compare(trip.field, Qt::CaseInsensitive) == 0;
                if (named && box && box->isVisible()) {
                    r.box = box;
                    r.ds = b->dataSet();
                    r.field = b->fieldName();
                    return;
                }
            }
        };
        findBox();
        if (!r.box) {
            // 取消 after the second search puts the page back to browsing before the row is written.
            pressAction(r.page, QStringLiteral("编辑"));
            findBox();
            pressAction(r.page, QStringLiteral("取消"));
        }
        r.name = QStringLiteral("box ") + r.field;
    }
    // Without a dataset or a current row there is nothing to type into, and the trip ends here.
    if (!r.ds || !r.ds->hasCurrent()) {
        walker.fault(trip.page, r.name, QStringLiteral("the walk finds no row to type into"));
        return std::nullopt;
    }
    // The row is made to hold `held` (a key is looked for), and is made current.
    if (!isKey(r.ds, r.field)) {
        // The value goes in through the stored row and the dataset is read again, so that the
        // search below sees it.
        r.row.emplace(r.ds);
        r.original = r.row->read(r.field);
        r.row->write(r.field, typedValue(trip.held));
        r.ds->refresh();
    }
    int at = -1;
    // Stops at the first row holding `held`; the cursor is moved to it again after the loop.
    for (int row = 0; row < r.ds->rowCount() && at < 0; ++row) {
        r.ds->moveTo(row);
        if (holdsText(r.ds->value(r.field), trip.held))
            at = row;
    }
    if (at < 0) {
        walker.fault(trip.page, r.name,
                     QStringLiteral("the walk finds no row holding %1").arg(trip.held));
        return std::nullopt;
    }
    r.ds->moveTo(at);
    // For a key field the stored row is made here, on the row found, with no original, so putBack
    // writes nothing back.
    if (!r.row)
        r.row.emplace(r.ds);
    // 编辑 with the focus where the clerk types, then the keys back to back.
    QWidget* focus = r.grid ? static_cast<QWidget*>(r.grid) : r.box.data();
    focus->setFocus();
    pressAction(r.page, QStringLiteral("编辑"));
    // Counted before typing, so that only the boxes the typing raises are taken as the refusal.
    const size_t from = boxes.shown().size();
    if (r.grid) {
        typeIntoCell(r.grid, r.grid->dataModel()->index(at, r.column), trip.typed);
    } else {
        typeInto(r.box, trip.typed);
        // Tab leaves the box, which is when a box judges its text.
        QTest::keyClick(r.box, Qt::Key_Tab);
        settle();
    }
    // A page closed by the typing, or no box shown, counts as not refused.
    if (!r.page || boxesFrom(boxes, from).isEmpty()) {
        walker.fault(trip.page, r.name, r.prefix + QStringLiteral(": not refused"));
        return std::nullopt;
    }
    return r;
}

// Ends what the trip left open and puts the row back.
void putBack(WalkShell& shell, const RefusalTrip& trip, RefusedEntry& r) {
    if (r.page) {
        // Open editors are dropped before 取消, so their text is not what the page holds when it
        // cancels.
        framework::discardOpenEditors(r.page);
        pressAction(r.page, QStringLiteral("取消"));
    }
    // The dataset's own edit and edit session are ended in case 取消 left either open.
    if (r.ds && r.ds->isEditing())
        r.ds->cancel();
    if (r.ds && r.ds->inEditSession())
        r.ds->endEditSession();
    // The original goes back only where the walk wrote over it.
    if (r.row && r.original)
        r.row->write(r.field, *r.original);
    shell.closeTab(trip.page);
}

// Ctrl+S where the keyboard is: refused, the row holds what it held.
void saveRefused(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                 const RefusalTrip& trip, const RefusedEntry& r, const QString& when) {
    const size_t from = boxes.shown().size();
    runOpeningModals(
        [&] { QTest::keyClick(keyTarget(&shell.main()), Qt::Key_S, Qt::ControlModifier); },
        [](QDialog*) {});
    settle();
    const QStringList said = boxesFrom(boxes, from);
    // Empty when the row read is gone, as when the save changed its key.
    const std::optional<QVariant> after = r.row->read(r.field);
    const bool kept = after && holdsText(*after, trip.held);
    // What the row was saved as where its key changed (the row read is gone).
    const QString stored = after ? shown(*after)
                           : r.ds && r.ds->hasCurrent()
                               ? QStringLiteral("the row as %1").arg(shown(r.ds->value(r.field)))
                               : QStringLiteral("another row");
    // A changed row is reported with what was stored, a kept row that still said "保存成功" as a false
    // success, and a kept row with no box at all as silent; a kept row with some other box passes.
    if (!kept)
        walker.fault(trip.page, r.name,
                     r.prefix + QStringLiteral(", %1, Ctrl+S stored %2%3")
                                    .arg(when, stored,
                                         saidSaved(said) ? QStringLiteral(" with \"保存成功\"")
                                                         : QString()));
    else if (saidSaved(said))
        walker.fault(
            trip.page, r.name,
            r.prefix + QStringLiteral(", %1: Ctrl+S said \"保存成功\" over the refusal").arg(when));
    else if (said.isEmpty())
        walker.fault(trip.page, r.name,
                     r.prefix + QStringLiteral(", %1: Ctrl+S answers nothing").arg(when));
}

} // namespace

// Types the refusal, opens `otherPage` and checks that the keyboard left and nothing was told
// while hidden, clicks back, checks the typed text and the keyboard, tries Ctrl+S, then puts the
// row back and closes both tabs.
void walkRefusalTrip(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                     const RefusalTrip& trip, const QString& otherPage) {
    std::optional<RefusedEntry> r = typeRefused(walker, boxes, shell, trip);
    // typeRefused may have opened the page before it failed, so its tab is closed here.
    if (!r) {
        shell.closeTab(trip.page);
        return;
    }
    // Away: the keyboard is on the other page, the refusal keeps still.
    const size_t away = boxes.shown().size();
    shell.open(otherPage);
    if (QWidget* f = QApplication::focusWidget(); f && r->page && r->page->isAncestorOf(f))
        walker.fault(trip.page, r->name,
                     r->prefix + QStringLiteral(", %1 opened: the keyboard stays on the hidden "
                                                "page (%2)")
                                     .arg(otherPage, whereFocus()));
    if (const QStringList told = boxesFrom(boxes, away); !told.isEmpty())
        walker.fault(trip.page, r->name,
                     r->prefix + QStringLiteral(", %1 opened: told while hidden: %2")
                                     .arg(otherPage, told.join(u'/')));
    // Back by the tab: the typed text stands and the keys reach the page.
    shell.clickTab(trip.page);
    // The page or its dataset closed while away ends the trip; nothing is put back.
    if (!r->page || !r->ds) {
        walker.fault(trip.page, r->name, r->prefix + QStringLiteral(": the page is gone"));
        return;
    }
    const QString when = QStringLiteral("%1 and back by its tab").arg(otherPage);
    // Blanks around the text are ignored: " 1x " over "1x" passes.
    if (const QString text = shownText(*r); text.trimmed() != trip.typed)
        walker.fault(trip.page, r->name,
                     r->prefix + QStringLiteral(", %1: it reads \"%2\"").arg(when, text));
    if (QWidget* f = QApplication::focusWidget(); !f || !r->page->isAncestorOf(f))
        walker.fault(trip.page, r->name,
                     r->prefix +
                         QStringLiteral(", %1: the keyboard is on %2").arg(when, whereFocus()));
    saveRefused(walker, boxes, shell, trip, *r, when);
    putBack(shell, trip, *r);
    shell.closeTab(otherPage);
}

// Leaves the page open with the refusal standing and nothing put back, for a caller that goes on
// from there; returns whether the typing was refused.
bool leaveRefused(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                  const RefusalTrip& trip) {
    return typeRefused(walker, boxes, shell, trip).has_value();
}

void walkTwoRefusals(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                     const RefusalTrip& first, const RefusalTrip& second) {
    std::optional<RefusedEntry> a = typeRefused(walker, boxes, shell, first);
    // The second page is typed only when the first was refused.
    std::optional<RefusedEntry> b = a ? typeRefused(walker, boxes, shell, second) : std::nullopt;
    if (a && b) {
        // Each tab is clicked twice, in turn, starting with the first, so the loop ends on the
        // second page.
        for (const RefusalTrip* trip : {&first, &second, &first, &second}) {
            const size_t from = boxes.shown().size();
            shell.clickTab(trip->page);
            // Ten settles let boxes raised late by the tab change show; more than one box for one
            // click is a finding.
            for (int round = 0; round < 10; ++round)
                settle();
            const int told = int(boxes.shown().size() - from);
            if (told > 1)
                walker.fault(trip->page, QStringLiteral("tab"),
                             QStringLiteral("a refusal left on %1 and on %2, the tab clicked: %3 "
                                            "boxes for one click")
                                 .arg(first.page, second.page)
                                 .arg(told));
        }
        // Ctrl+S is checked on the second page only, the one the last click left shown.
        saveRefused(walker, boxes, shell, second, *b,
                    QStringLiteral("%1 refused too, the tabs clicked in turn").arg(first.page));
    }
    // Put back in the reverse order of typing.
    if (b)
        putBack(shell, second, *b);
    if (a)
        putBack(shell, first, *a);
    // Both tabs are closed again, also when one of them was never refused and so never put back.
    shell.closeTab(first.page);
    shell.closeTab(second.page);
}

} // namespace vadu::test::walk
