#include "TypedCodesWalk.h"

#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "ShownValues.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypeDetailChoiceDlg.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/screens/TDoHelp_frm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

namespace vadu::test::walk {

using framework::DataSet;

namespace {

// A code no pick list offers.
const QString kUnknownCode = QStringLiteral("ZZ9");

// What the page would store: the values of the rows being entered or edited, and the texts
// of the boxes shown (an unbound box such as a price is read by the page's own save).
using Stored = QMap<QString, QString>;

Stored whatWouldBeStored(QWidget* window) {
    Stored stored;
    int n = 0;
    for (DataSet* ds : window->findChildren<DataSet*>()) {
        ++n;
        if (!ds->isEditing() || !ds->hasCurrent())
            continue;
        for (int i = 0; i < ds->fieldCount(); ++i)
            stored.insert(QStringLiteral("row %1 %2").arg(n).arg(ds->field(i).name()),
                          ds->valueAt(ds->currentRow(), i).toString().trimmed());
    }
    n = 0;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->window() != window || !box->isVisible())
            continue;
        stored.insert(QStringLiteral("box %1 %2").arg(++n).arg(nameOf(box)), box->text().trimmed());
    }
    return stored;
}

QString differences(const Stored& picked, const Stored& typed) {
    QStringList found;
    for (auto it = picked.cbegin(); it != picked.cend(); ++it) {
        const QString other = typed.value(it.key());
        if (other != it.value())
            found << QStringLiteral("%1 \"%2\" (picked \"%3\")")
                         .arg(it.key().section(u' ', 2), other, it.value());
    }
    return found.join(QStringLiteral(", "));
}

// The layout among `layout` and those inside it that holds `w` itself.
QLayout* layoutHolding(QLayout* layout, QWidget* w) {
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layoutHolding(layout->itemAt(i)->layout(), w))
            return inner;
    return nullptr;
}

// What opens the pick list of a code box: a "…" button beside it or a pick icon inside it.
struct Opener {
    QPointer<QAbstractButton> button;
    QPointer<QAction> icon;

    explicit operator bool() const { return button || icon; }
    bool usable() const {
        if (button)
            return button->isVisible() && button->isEnabled();
        return icon && icon->isVisible() && icon->isEnabled();
    }
    void open() const {
        if (button)
            button->click();
        else if (icon)
            icon->trigger();
    }
};

// A date box's own calendar icon opens no list of codes.
bool isDateBox(const QLineEdit* box) {
    return box->inherits("vadu::framework::EntryDateEdit") ||
           box->inherits("vadu::framework::DateTimeMaskEdit");
}

// What opens the pick list of `box`, found as the binding finds it: the button or icon it is
// bound to. A box the binding does not know is found by a pick icon inside it, or a "…"
// button laid out right after it (a box whose typed code nothing looks up, a fault).
Opener openerOf(QLineEdit* box) {
    if (QAbstractButton* bound = framework::pickListButton(box))
        return {bound, nullptr};
    if (QAction* bound = framework::pickListIcon(box))
        return {nullptr, bound};
    if (!isDateBox(box))
        for (QAction* action : box->actions())
            if (!action->objectName().startsWith(QLatin1String("_q_")))
                return {nullptr, action};
    QLayout* layout =
        box->parentWidget() ? layoutHolding(box->parentWidget()->layout(), box) : nullptr;
    if (!layout)
        return {};
    for (int i = layout->indexOf(box) + 1; i < layout->count(); ++i) {
        QWidget* next = layout->itemAt(i)->widget();
        if (!next)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(next);
        const QString text = button ? button->text().trimmed() : QString();
        return text == QStringLiteral("…") || text == QStringLiteral("...") ? Opener{button, {}}
                                                                            : Opener{};
    }
    return {};
}

// The code boxes of `window` shown now with a pick list, but those that keep what is typed
// into them (a new number, a search of their own).
QList<QPointer<QLineEdit>> codeBoxes(QWidget* window) {
    QList<QPointer<QLineEdit>> found;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (framework::keepsTypedCode(box))
            continue;
        const Opener opener = openerOf(box);
        if (opener && box->window() == window && box->isVisible() && box->isEnabled() &&
            !box->isReadOnly() && opener.usable())
            found << box;
    }
    return found;
}

// Types `code` over the text of `box` and leaves it by Tab; modal windows that open are
// counted and closed.
int typeAndLeave(QWidget* window, QLineEdit* box, const QString& code) {
    activate(window);
    box->setFocus(Qt::TabFocusReason);
    return runOpeningModals(
        [&] {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            // A code in other letters than Latin comes as an input method gives it: one text.
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, code, Qt::NoModifier);
            QTest::keyClick(box, Qt::Key_Tab);
        },
        [](QDialog*) {});
}

// The codes a pick window offers: the first column of its list (the code, as picked).
QStringList offeredCodes(const QAbstractItemModel* model) {
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->index(row, 0).data().toString().trimmed();
    return codes;
}

// Picks the first row of a pick window: the pick list (TDoHelp_frm), a type-and-detail
// picker (items), or a search window with a list and an OK slot (the members). The codes it
// offered go to `offered`; false when it offered no row.
bool pickFirstRow(QDialog* d, QStringList& offered) {
    if (auto* list = qobject_cast<TDoHelp_frm*>(d)) {
        if (list->cxGrid1->model()->rowCount() == 0)
            return false;
        offered = offeredCodes(list->cxGrid1->model());
        list->cxGrid1->setCurrentIndex(list->cxGrid1->model()->index(0, 0));
        list->btnOKClick();
        return true;
    }
    if (auto* types = qobject_cast<framework::TypeDetailChoiceDlg*>(d)) {
        DataSet* rows = types->qryDetail();
        if (!rows->isActive() || rows->rowCount() == 0 || !rows->moveTo(0))
            return false;
        for (int row = 0; row < rows->rowCount(); ++row)
            offered << rows->valueAt(row, 0).toString().trimmed();
        types->btnOKClick();
        return true;
    }
    if (d->metaObject()->indexOfSlot("btnOKClick()") < 0)
        return false;
    for (auto* grid : d->findChildren<QTableView*>()) {
        if (!grid->isVisible() || !grid->model() || grid->model()->rowCount() == 0)
            continue;
        offered = offeredCodes(grid->model());
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QMetaObject::invokeMethod(d, "btnOKClick");
        return true;
    }
    return false;
}

// Picks the first row of the list the box's opener shows; the picked code, empty when no
// list with a row opened. The codes the list offered go to `offered`.
QString pickFirst(QWidget* window, QLineEdit* box, QStringList& offered) {
    const Opener opener = openerOf(box);
    bool picked = false;
    activate(window);
    runOpeningModals([&] { opener.open(); },
                     [&](QDialog* d) {
                         if (!picked)
                             picked = pickFirstRow(d, offered);
                     });
    return picked && box ? box->text().trimmed() : QString();
}

// `code` with its Latin letters in the other case; the code itself when it has none.
QString otherCase(const QString& code) {
    QString swapped = code;
    for (QChar& c : swapped)
        if (c.isUpper())
            c = c.toLower();
        else if (c.isLower())
            c = c.toUpper();
    return swapped;
}

// Types a code the box's list does not offer and checks that it is refused with a message
// and kept as typed.
void expectRefused(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                   const QPointer<QLineEdit>& box, const QString& screen, const QString& name,
                   const QString& what, const QString& code) {
    const size_t from = boxes.shown().size();
    typeAndLeave(window, box, code);
    if (!box)
        return;
    if (boxes.shown().size() == from)
        walker.fault(screen, name,
                     QStringLiteral("the %1 \"%2\" is taken without a word").arg(what, code));
    else if (box->text() != code)
        walker.fault(
            screen, name,
            QStringLiteral("the refused %1 \"%2\" shows \"%3\"").arg(what, code, box->text()));
}

// Tries every code box of `window`; how many had a row to pick.
int tryBoxes(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
             const QString& screen) {
    int tried = 0;
    // The codes picked in the boxes before: one another list does not offer is of the wrong
    // kind there.
    QStringList pickedElsewhere;
    for (const QPointer<QLineEdit>& box : codeBoxes(window)) {
        if (!box || !box->isVisible() || box->isReadOnly())
            continue;
        const QString name = nameOf(box);
        if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
            qInfo().noquote() << "typed codes:" << screen << name;
        QStringList offered;
        const QString code = pickFirst(window, box, offered);
        if (code.isEmpty() || !box)
            continue;
        ++tried;
        const Stored picked = whatWouldBeStored(window);
        size_t from = boxes.shown().size();
        if (typeAndLeave(window, box, code) > 0)
            walker.fault(screen, name, QStringLiteral("typing a code opens a window"));
        if (!box)
            return tried;
        if (boxes.shown().size() > from)
            walker.fault(screen, name,
                         QStringLiteral("the picked code \"%1\" typed is refused: %2")
                             .arg(code, boxes.shown().back().text));
        else if (const QString diff = differences(picked, whatWouldBeStored(window));
                 !diff.isEmpty())
            walker.fault(screen, name,
                         QStringLiteral("the code \"%1\" typed leaves %2").arg(code, diff));
        expectRefused(walker, boxes, window, box, screen, name, QStringLiteral("unknown code"),
                      kUnknownCode.left(box->maxLength()));
        if (const QString wrongCase = otherCase(code);
            box && wrongCase != code && !offered.contains(wrongCase))
            expectRefused(walker, boxes, window, box, screen, name,
                          QStringLiteral("code in the wrong case"), wrongCase);
        for (const QString& other : std::as_const(pickedElsewhere)) {
            if (!box || offered.contains(other) || other.size() > box->maxLength())
                continue;
            expectRefused(walker, boxes, window, box, screen, name,
                          QStringLiteral("code of another list"), other);
            break;
        }
        if (!box)
            return tried;
        // Mended again, so that the boxes after it work on a good row.
        typeAndLeave(window, box, code);
        if (!pickedElsewhere.contains(code))
            pickedElsewhere << code;
    }
    return tried;
}

// The columns of `view` whose cell editor carries a pick icon (a pick column of its cell
// delegate), found as the delegate makes the editor of `row`.
QList<int> pickColumns(QAbstractItemView* view, int row) {
    QList<int> columns;
    if (row < 0 || !view->itemDelegate())
        return columns;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const QModelIndex cell = view->model()->index(row, column);
        if (!(view->model()->flags(cell) & Qt::ItemIsEditable))
            continue;
        QStyleOptionViewItem option;
        std::unique_ptr<QWidget> editor(
            view->itemDelegate()->createEditor(view->viewport(), option, cell));
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        if (line && framework::pickListIcon(line))
            columns << column;
    }
    return columns;
}

// Opens the editor of `cell`, the clerk's way, and answers it.
QLineEdit* openCell(QAbstractItemView* view, const QModelIndex& cell) {
    view->setFocus();
    view->setCurrentIndex(cell);
    if (!view->indexWidget(cell))
        view->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    if (editor)
        editor->setFocus();
    return editor;
}

// Types `code` into the cell and leaves it by Tab; the refusal a cell tells after its editor
// closed is waited for.
void typeIntoCellAndLeave(QWidget* window, QAbstractItemView* view, const QModelIndex& cell,
                          const QString& code) {
    activate(window);
    QLineEdit* editor = openCell(view, cell);
    if (!editor)
        return;
    runOpeningModals(
        [&] {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, code, Qt::NoModifier);
            QTest::keyClick(editor, Qt::Key_Tab);
            QTest::qWait(20);
        },
        [](QDialog*) {});
}

// Closes an editor a refusal opened again, dropping its text.
void dropOpenCell(QAbstractItemView* view, const QModelIndex& cell) {
    if (QWidget* editor = view->indexWidget(cell))
        QTest::keyClick(editor, Qt::Key_Escape);
}

// Tries the pick columns of every grid of `window` on its current row: the first row of the
// list the cell's icon shows is picked; the code typed into the cell and left gives what the
// pick gave, and an unknown code and one in the wrong case are refused with a message, the
// cell opening again with the typed text. How many cells had a row to pick.
int tryCells(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
             const QString& screen) {
    int tried = 0;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (view->window() != window || !view->isVisible() || !view->model())
            continue;
        // The row being entered, else the first.
        const int row = view->currentIndex().isValid()  ? view->currentIndex().row()
                        : view->model()->rowCount() > 0 ? 0
                                                        : -1;
        for (int column : pickColumns(view, row)) {
            const QModelIndex cell = view->model()->index(row, column);
            const QString name = QStringLiteral("%1[%2]").arg(
                nameOf(view), view->model()->headerData(column, Qt::Horizontal).toString());
            activate(window);
            QLineEdit* editor = openCell(view, cell);
            QAction* icon = editor ? framework::pickListIcon(editor) : nullptr;
            if (!icon)
                continue;
            QStringList offered;
            bool picked = false;
            runOpeningModals([&] { icon->trigger(); },
                             [&](QDialog* d) {
                                 if (!picked)
                                     picked = pickFirstRow(d, offered);
                             });
            const QString code = editor && picked ? editor->text().trimmed() : QString();
            const int maxLength = editor ? editor->maxLength() : kUnknownCode.size();
            if (editor)
                QTest::keyClick(editor, Qt::Key_Tab);
            if (code.isEmpty())
                continue;
            ++tried;
            const Stored pickedValues = whatWouldBeStored(window);
            size_t from = boxes.shown().size();
            typeIntoCellAndLeave(window, view, cell, code);
            if (boxes.shown().size() > from)
                walker.fault(screen, name,
                             QStringLiteral("the picked code \"%1\" typed is refused: %2")
                                 .arg(code, boxes.shown().back().text));
            else if (const QString diff = differences(pickedValues, whatWouldBeStored(window));
                     !diff.isEmpty())
                walker.fault(screen, name,
                             QStringLiteral("the code \"%1\" typed leaves %2").arg(code, diff));
            QStringList refusedCodes{kUnknownCode.left(maxLength)};
            if (const QString wrongCase = otherCase(code);
                wrongCase != code && !offered.contains(wrongCase))
                refusedCodes << wrongCase;
            for (const QString& bad : refusedCodes) {
                from = boxes.shown().size();
                typeIntoCellAndLeave(window, view, cell, bad);
                auto* again = qobject_cast<QLineEdit*>(view->indexWidget(cell));
                if (boxes.shown().size() == from)
                    walker.fault(
                        screen, name,
                        QStringLiteral("the code \"%1\" is taken without a word").arg(bad));
                else if (!again || again->text() != bad)
                    walker.fault(
                        screen, name,
                        QStringLiteral("the refused code \"%1\" is not kept in its cell").arg(bad));
                dropOpenCell(view, cell);
            }
            // Mended again, so that the cells after it work on a good row.
            typeIntoCellAndLeave(window, view, cell, code);
        }
    }
    return tried;
}

// Runs the window's action with this text, if it shows one; questions are answered as the
// walk answers them, and a dialog it opens (other than a pick list) is handed to `opened`
// while it is shown. False when there is none.
bool pressCaption(QWidget* window, const QString& text,
                  const std::function<void(QDialog*)>& opened = {}) {
    QAction* action = actionOf(window, text);
    if (!action)
        return false;
    activate(window);
    runOpeningModals([&] { action->trigger(); },
                     [&](QDialog* d) {
                         if (opened && !qobject_cast<TDoHelp_frm*>(d))
                             opened(d);
                     });
    return true;
}

} // namespace

int walkDialogTypedCodes(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* dialog,
                         const QString& screen) {
    try {
        return tryBoxes(walker, boxes, dialog, screen) + tryCells(walker, boxes, dialog, screen);
    } catch (const std::exception& e) {
        walker.fault(screen, QStringLiteral("typed codes"),
                     QStringLiteral("error: %1").arg(QString::fromUtf8(e.what())));
    }
    return 0;
}

void walkTypedCodes(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                    const QString& screen) {
    const QPointer<QWidget> w(window);
    try {
        // A page the walk left with a row being entered takes no 新增: its boxes are tried
        // as they are.
        // A page whose new row is entered in a detail dialog has the dialog's boxes tried.
        pressCaption(window, QStringLiteral("新增"), [&](QDialog* d) {
            const QString title = d->windowTitle().isEmpty()
                                      ? QString::fromLatin1(d->metaObject()->className())
                                      : d->windowTitle();
            tryBoxes(walker, boxes, d, screen + QStringLiteral(" > ") + title);
            tryCells(walker, boxes, d, screen + QStringLiteral(" > ") + title);
        });
        if (w) {
            tryBoxes(walker, boxes, window, screen);
            if (w)
                tryCells(walker, boxes, window, screen);
            if (w)
                pressCaption(window, QStringLiteral("取消"));
            if (w)
                for (DataSet* ds : window->findChildren<DataSet*>())
                    if (ds->isEditing())
                        ds->cancel();
        }
        if (w && pressCaption(window, QStringLiteral("查询")) && w) {
            tryBoxes(walker, boxes, window, screen);
            if (QWidget* panel =
                    w ? window->findChild<QWidget*>(QStringLiteral("pnlGongYChaX")) : nullptr)
                panel->hide();
        }
    } catch (const std::exception& e) {
        walker.fault(screen, QStringLiteral("typed codes"),
                     QStringLiteral("error: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace vadu::test::walk
