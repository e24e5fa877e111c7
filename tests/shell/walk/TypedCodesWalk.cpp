#include "TypedCodesWalk.h"

#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "ShownValues.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/screens/TDoHelp_frm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QtTest>
#include <functional>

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

// The "…" button that opens the pick list of `box`: the one it is bound to, else a "…" button
// laid out right after it (a box whose typed code nothing looks up); nullptr when none.
QAbstractButton* pickerOf(QLineEdit* box) {
    if (QAbstractButton* bound = framework::pickListButton(box))
        return bound;
    QLayout* layout =
        box->parentWidget() ? layoutHolding(box->parentWidget()->layout(), box) : nullptr;
    if (!layout)
        return nullptr;
    for (int i = layout->indexOf(box) + 1; i < layout->count(); ++i) {
        QWidget* next = layout->itemAt(i)->widget();
        if (!next)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(next);
        const QString text = button ? button->text().trimmed() : QString();
        return text == QStringLiteral("…") || text == QStringLiteral("...") ? button : nullptr;
    }
    return nullptr;
}

// The code boxes of `window` shown now with a "…" pick list, but those that keep what is
// typed into them (a new number, a search of their own).
QList<QPointer<QLineEdit>> codeBoxes(QWidget* window) {
    QList<QPointer<QLineEdit>> found;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QAbstractButton* picker = pickerOf(box);
        if (framework::keepsTypedCode(box))
            continue;
        if (picker && box->window() == window && box->isVisible() && box->isEnabled() &&
            !box->isReadOnly() && picker->isVisible() && picker->isEnabled())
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

// Picks the first row of the list the box's "…" opens; the picked code, empty when no list
// with a row opened.
QString pickFirst(QWidget* window, QLineEdit* box) {
    QAbstractButton* picker = pickerOf(box);
    bool picked = false;
    activate(window);
    runOpeningModals([&] { picker->click(); },
                     [&](QDialog* d) {
                         auto* list = qobject_cast<TDoHelp_frm*>(d);
                         if (!list || list->cxGrid1->model()->rowCount() == 0)
                             return;
                         list->cxGrid1->setCurrentIndex(list->cxGrid1->model()->index(0, 0));
                         list->btnOKClick();
                         picked = true;
                     });
    return picked ? box->text().trimmed() : QString();
}

// Tries every code box of `window`; how many had a row to pick.
int tryBoxes(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
             const QString& screen) {
    int tried = 0;
    for (const QPointer<QLineEdit>& box : codeBoxes(window)) {
        if (!box || !box->isVisible() || box->isReadOnly())
            continue;
        const QString name = nameOf(box);
        if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
            qInfo().noquote() << "typed codes:" << screen << name;
        const QString code = pickFirst(window, box);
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
        from = boxes.shown().size();
        const QString unknown = kUnknownCode.left(box->maxLength());
        typeAndLeave(window, box, unknown);
        if (!box)
            return tried;
        if (boxes.shown().size() == from)
            walker.fault(
                screen, name,
                QStringLiteral("the unknown code \"%1\" is taken without a word").arg(unknown));
        else if (box->text() != unknown)
            walker.fault(
                screen, name,
                QStringLiteral("the refused code \"%1\" shows \"%2\"").arg(unknown, box->text()));
        // Mended again, so that the boxes after it work on a good row.
        typeAndLeave(window, box, code);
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
        return tryBoxes(walker, boxes, dialog, screen);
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
        });
        if (w) {
            tryBoxes(walker, boxes, window, screen);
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
