#include "ScreenWalker.h"

#include "ModalRunner.h"
#include "ShownValues.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/Field.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/TBasePage_frm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <exception>

namespace vadu::test::walk {

using framework::DataSet;
using framework::FieldBinding;

namespace {

bool owns(const QWidget* window, const QWidget* w) {
    return w->window() == window && w->isVisible();
}

// The lists shown in a window, one per dataset.
std::vector<QPointer<framework::DataGrid>> listsOf(QWidget* window) {
    std::vector<QPointer<framework::DataGrid>> lists;
    QSet<DataSet*> seen;
    for (framework::DataGrid* grid : window->findChildren<framework::DataGrid*>()) {
        if (owns(window, grid) && grid->dataSet() && !seen.contains(grid->dataSet())) {
            seen.insert(grid->dataSet());
            lists.push_back(grid);
        }
    }
    return lists;
}

// Puts every row of the window still being added or changed back as it was, and ends the
// window's edit as 取消 does.
void cancelRows(QWidget* window) {
    const auto putBack = [](DataSet* ds) {
        if (ds->isEditing())
            ds->cancel();
        if (ds->inEditSession())
            ds->endEditSession();
    };
    QSet<DataSet*> done;
    for (FieldBinding* b : bindingsOf(window)) {
        DataSet* ds = b->dataSet();
        if (!done.contains(ds))
            putBack(ds);
        done.insert(ds);
    }
    for (framework::DataGrid* grid : window->findChildren<framework::DataGrid*>())
        if (grid->window() == window && grid->dataSet())
            putBack(grid->dataSet());
}

bool writable(const DataSet* ds) {
    return ds && ds->isActive() && !ds->isReadOnly() && ds->hasCurrent();
}

// A box marked read-only: the widget and the field it shows.
struct Marked {
    QPointer<QWidget> box;
    QString field;
};

std::vector<Marked> readOnlyBoxes(QWidget* window) {
    std::vector<Marked> marked;
    for (FieldBinding* b : bindingsOf(window)) {
        auto* box = qobject_cast<QWidget*>(b->parent());
        const framework::Field* field = b->dataSet()->findField(b->fieldName());
        const bool fieldReadOnly = field && field->isReadOnly();
        if (fieldReadOnly || (writable(b->dataSet()) && boxIsReadOnly(box)))
            marked.push_back({box, b->dataSet()->objectName().isEmpty()
                                       ? b->fieldName()
                                       : b->dataSet()->objectName() + u'.' + b->fieldName()});
    }
    return marked;
}

bool isPickerButton(const QAbstractButton* b) {
    const QString t = b->text().trimmed();
    return t == QStringLiteral("…") || t == QStringLiteral("...");
}

QString titleOf(const QWidget* w) {
    return w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                      : w->windowTitle();
}

} // namespace

ScreenWalker::ScreenWalker(ScriptedMessages& boxes) : boxes_(boxes) {}

void ScreenWalker::fault(const QString& screen, const QString& widget, const QString& what) {
    const QString key = screen + u'|' + widget + u'|' + what;
    if (seen_.contains(key))
        return;
    seen_.insert(key);
    faults_.push_back({screen, widget, what});
}

QString ScreenWalker::report() const {
    QStringList lines;
    for (const Fault& f : faults_)
        lines << QStringLiteral("%1 | %2 | %3").arg(f.screen, f.widget, f.what);
    return lines.join(u'\n');
}

ScreenWalker::StepResult ScreenWalker::step(const QString& screen, const QString& widget,
                                            const std::function<void()>& op, int depth,
                                            bool errorBoxesAllowed) {
    StepResult r;
    // VADU_WALK_TRACE=1 lists every step as it is taken.
    static const bool trace = qEnvironmentVariableIntValue("VADU_WALK_TRACE") != 0;
    if (trace)
        qInfo().noquote() << "walk:" << screen << "|" << widget;
    const size_t before = boxes_.shown().size();
    try {
        r.opened = runOpeningModals(op, [&](QDialog* d) {
            // A dialog is walked once for each action that opens it (a detail dialog holds a
            // new row after 新增 and a saved one after 编辑), a pick list once.
            QString kind = QString::fromLatin1(d->metaObject()->className());
            if (!widget.startsWith(u'…'))
                kind += u'|' + widget;
            // The dialog of a ribbon entry is always walked; the dialogs its actions open,
            // each kind once and not deeper than two windows further.
            if (depth >= 0 && (depth >= 2 || walkedDialogs_.contains(kind)))
                return;
            walkedDialogs_.insert(kind);
            walkAt(d, screen + QStringLiteral(" > ") + titleOf(d), depth + 1);
        });
    } catch (const std::exception& e) {
        r.failed = true;
        fault(screen, widget, QStringLiteral("error: %1").arg(QString::fromUtf8(e.what())));
    }
    const auto& shown = boxes_.shown();
    for (size_t i = before; i < shown.size(); ++i) {
        ++r.boxes;
        if (shown[i].icon == QMessageBox::Critical && !errorBoxesAllowed) {
            r.failed = true;
            fault(screen, widget, QStringLiteral("error box \"%1\"").arg(shown[i].text));
        }
    }
    if (trace)
        qInfo().noquote() << "walk:   opened" << r.opened << "boxes"
                          << boxes_.texts().mid(qsizetype(before)).join(u'/');
    QCoreApplication::processEvents();
    return r;
}

void ScreenWalker::checkMoney(QWidget* window, const QString& screen, const QString& when) {
    for (const Finding& f : moneyNotShownAsMoney(window))
        fault(screen, f.widget, f.what + when);
}

void ScreenWalker::clickPickers(QWidget* window, const QString& screen, int depth,
                                QSet<QWidget*>& tried) {
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (owns(window, b) && b->isEnabled() && isPickerButton(b) && !tried.contains(b))
            buttons << b;
    for (const QPointer<QAbstractButton>& b : buttons) {
        if (!b || !owns(window, b) || !b->isEnabled())
            continue;
        tried.insert(b);
        const QString name = QStringLiteral("… beside ") + nameOf(b);
        activate(window);
        // A "…" that draws a number or waits for a row being edited opens nothing, which is
        // no fault; an error box or an error is.
        step(
            screen, name, [&] { b->click(); }, depth);
    }
}

void ScreenWalker::typeAfterSave(QWidget* window, const QString& screen, int depth) {
    static const QString typed = QStringLiteral("xyz");
    for (FieldBinding* b : bindingsOf(window)) {
        auto* edit = qobject_cast<QLineEdit*>(b->parent());
        DataSet* ds = b->dataSet();
        const framework::Field* field = ds->findField(b->fieldName());
        if (!edit || !field || !owns(window, edit) || boxIsReadOnly(edit) || edit->validator() ||
            !edit->inputMask().isEmpty() || edit->maxLength() < typed.size() ||
            edit->echoMode() != QLineEdit::Normal || field->isNumeric() || !writable(ds) ||
            ds->isEditing())
            continue;
        const QString before = edit->text();
        activate(window);
        edit->setFocus();
        const QString name = nameOf(edit, b->fieldName());
        step(
            screen, name,
            [&] {
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, typed);
            },
            depth);
        if (edit->text() != typed)
            fault(screen, name,
                  QStringLiteral("\"%1\" typed over \"%2\" right after 保存 shows \"%3\"")
                      .arg(typed, before, edit->text()));
        if (ds->isEditing())
            ds->cancel();
    }
}

void ScreenWalker::walk(QWidget* window, const QString& screen) {
    walkAt(window, screen, 0);
}

void ScreenWalker::walkModal(const std::function<void()>& open, const QString& screen) {
    const StepResult r = step(screen, QStringLiteral("window"), open, -1);
    if (r.opened == 0 && !r.failed)
        fault(screen, QStringLiteral("window"), QStringLiteral("no window opened"));
}

void ScreenWalker::walkAt(QWidget* window, const QString& screen, int depth) {
    QPointer<QWidget> w(window);
    activate(window);
    QCoreApplication::processEvents();
    checkMoney(window, screen, {});
    // A dialog may open on a row being added or changed: its read-only boxes are tried now.
    typeIntoReadOnly(window, screen, depth);
    if (!w)
        return;
    std::vector<Marked> marked = readOnlyBoxes(window);
    // Boxes that a new row opens are told apart from the faults by 编辑: a code box is
    // editable for a new row only and read-only again for a saved one; a box marked
    // read-only that 新增 opened and 编辑 leaves open is a fault.
    QSet<QWidget*> openedByAdd;
    bool edited = false;
    bool gridsTyped = false;
    bool typed = false;
    const auto checkReadOnly = [&](const QString& after) {
        if (!w)
            return;
        for (const Marked& m : marked) {
            if (!m.box || !owns(window, m.box) || boxIsReadOnly(m.box))
                continue;
            if (after == QStringLiteral("新增")) {
                openedByAdd.insert(m.box);
                continue;
            }
            fault(screen, nameOf(m.box, m.field),
                  QStringLiteral("read-only box is editable after ") + after);
            if (openedByAdd.contains(m.box))
                fault(screen, nameOf(m.box, m.field),
                      QStringLiteral("read-only box is editable after 新增"));
        }
        // A box of a read-only field is read-only whatever the window did.
        for (const Marked& m : readOnlyBoxes(window))
            if (!boxIsReadOnly(m.box) && owns(window, m.box))
                fault(screen, nameOf(m.box, m.field),
                      QStringLiteral("box of a read-only field is editable after ") + after);
    };
    QSet<QWidget*> tried;
    // Page actions work on the list that has the focus: each list of the window has its turn
    // (a document's headers, then its lines); a window without lists acts once.
    std::vector<QPointer<framework::DataGrid>> lists = listsOf(window);
    if (lists.empty())
        lists.push_back(nullptr);
    const auto act = [&](const QPointer<framework::DataGrid>& list, const QString& text) {
        activate(window);
        if (list)
            list->setFocus();
        QAction* a = actionOf(window, text);
        if (!a)
            return false;
        step(
            screen, text, [&] { a->trigger(); }, depth, text == QStringLiteral("保存"));
        return true;
    };

    for (const auto& list : lists) {
        if (!w || !act(list, QStringLiteral("新增")))
            continue;
        if (!w)
            return;
        checkReadOnly(QStringLiteral("新增"));
        checkMoney(window, screen, QStringLiteral(" on a new row"));
        clickPickers(window, screen, depth, tried);
        if (w)
            cancelRows(window);
    }
    if (!w)
        return;
    clickPickers(window, screen, depth, tried);
    if (!w)
        return;
    if (auto* page = qobject_cast<framework::TBasePage_frm*>(window)) {
        if (act(nullptr, QStringLiteral("查询")) && w) {
            clickPickers(window, screen, depth, tried);
            if (!w)
                return;
            page->btnCanCelClick();
        }
    }
    for (const auto& list : lists) {
        if (!w)
            return;
        if (act(list, QStringLiteral("编辑"))) {
            if (!w)
                return;
            checkReadOnly(QStringLiteral("编辑"));
            typeIntoReadOnly(window, screen, depth);
            edited = true;
        }
        if (w && act(list, QStringLiteral("保存")) && w) {
            checkReadOnly(QStringLiteral("保存"));
            typeAfterSave(window, screen, depth);
            if (w && !typed) {
                typed = true;
                typeAndSave(window, screen, depth);
            }
            if (w && !gridsTyped) {
                gridsTyped = true;
                typeIntoGrids(window, screen, depth);
            }
        }
        if (w)
            cancelRows(window);
    }
    // A window without 保存 now (one that saves its grid or boxes another way, or whose rows
    // open by 编辑 only) is typed into all the same.
    if (w && !typed && qobject_cast<framework::TBasePage_frm*>(window))
        typeAndSave(window, screen, depth);
    if (w && !gridsTyped)
        typeIntoGrids(window, screen, depth);
    if (w)
        cancelRows(window);
    if (w)
        walkGridMoves(window, screen, depth);
    if (w)
        cancelRows(window);
    if (w)
        clickCheckCells(window, screen, depth);
    if (w)
        wheelOverEditors(window, screen, depth);
    if (w)
        addTwice(window, screen, depth);
    if (w)
        tabAtRowEnds(window, screen, depth);
    if (w)
        cancelRows(window);
    // Without 编辑 nothing tells a box for new rows from a fault: what 新增 opened is one.
    if (!edited)
        for (const Marked& m : marked)
            if (m.box && openedByAdd.contains(m.box))
                fault(screen, nameOf(m.box, m.field),
                      QStringLiteral("read-only box is editable after 新增"));
    // Last, as it may close the window: a dialog's boxes typed into and confirmed.
    if (w)
        typeAndConfirm(window, screen, depth);
}

} // namespace vadu::test::walk
