#include "framework/dataset/EditorCommit.h"

#include "framework/MessageBox.h"
#include "framework/numbers/RefusedNumber.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/screens/ShowOnTabs.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QStackedWidget>
#include <algorithm>

namespace vadu::framework {

namespace {

// The cell editor a view has open (the one of its current cell), or nullptr. The program puts
// no lasting widgets (persistent editors, index widgets) into cells, so a widget there is an
// editor in use.
QWidget* openEditor(const QAbstractItemView* view) {
    return view->indexWidget(view->currentIndex());
}

// Closes an editor by its delegate's signal, as when the editor closes itself: the view
// forgets the editor, frees it and takes the focus back.
void closeEditor(QAbstractItemView* view, QWidget* editor,
                 QAbstractItemDelegate::EndEditHint hint) {
    if (QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex()))
        emit delegate->closeEditor(editor, hint);
}

template <typename T> QList<T*> selfAndChildren(const QWidget* form) {
    QList<T*> found = form->findChildren<T*>();
    if (auto* self = qobject_cast<const T*>(form))
        found.prepend(const_cast<T*>(self));
    return found;
}

QList<QAbstractItemView*> viewsOf(const QWidget* form) {
    return selfAndChildren<QAbstractItemView>(form);
}

const char* kCriteriaProperty = "vaduQueryCriteria";

// Whether what `box` holds is work of `form`: the box is in the form's window, shown there or
// on a tab or page of a stack that is not the current one (a panel the form hid itself is
// not in use), and not among the criteria of a query that is out of sight (those are the
// query's, read when it runs).
bool belongsTo(const QWidget* box, const QWidget* form) {
    if (box->window() != form->window())
        return false;
    for (const QWidget* w = box; w && w != form; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
        if (w->property(kCriteriaProperty).toBool() && !w->isVisibleTo(form))
            return false;
    }
    return true;
}

} // namespace

bool commitOpenEditor(QAbstractItemView* view) {
    if (!view)
        return true;
    if (auto* own = dynamic_cast<CommittingView*>(view))
        return own->commitEditor();
    QWidget* editor = openEditor(view);
    if (!editor)
        return true;
    // The delegate's signal, as when the editor commits itself: the view hands the value to
    // its model.
    if (QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex()))
        emit delegate->commitData(editor);
    closeEditor(view, editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool commitOpenEditors(QWidget* form) {
    if (!form)
        return true;
    for (QAbstractItemView* view : viewsOf(form)) {
        if (!commitOpenEditor(view))
            return false;
    }
    return !refuseKeptTexts(form) && takeTypedCodes(form);
}

bool refuseKeptTexts(QWidget* form) {
    QWidget* box = keptRefusal(form);
    if (!box)
        return false;
    showOnTabs(box); // where it can be seen and mended
    if (auto* date = qobject_cast<EntryDateEdit*>(box))
        return date->refuseKeptText();
    ShowInfoMsg(keptNumberRefusal(box));
    box->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    return true;
}

void markQueryCriteria(QWidget* holder) {
    holder->setProperty(kCriteriaProperty, true);
}

bool hasOpenEditor(const QWidget* form) {
    if (!form)
        return false;
    const QList<QAbstractItemView*> views = viewsOf(form);
    return std::any_of(views.cbegin(), views.cend(),
                       [](const QAbstractItemView* view) { return openEditor(view) != nullptr; });
}

QWidget* keptRefusal(const QWidget* form) {
    if (!form)
        return nullptr;
    for (QWidget* box : selfAndChildren<QWidget>(form)) {
        const auto* date = qobject_cast<const EntryDateEdit*>(box);
        const bool refused = date ? date->hasRefusedText() : !keptNumberRefusal(box).isEmpty();
        if (refused && belongsTo(box, form))
            return box;
    }
    return nullptr;
}

bool takeTypedInput(QWidget* form) {
    if (!form)
        return true;
    // Every date box of the form reads its text by the one reading of typed dates (a refused
    // one is kept as typed), whether it has the focus or not: a date dropped onto a box while
    // another had the focus changed its text without the box being left. A toolbar button or
    // shortcut leaves the focus where it is: a focused spin box takes its typed text (its
    // own reading, which only typing into it changes).
    for (EntryDateEdit* date : selfAndChildren<EntryDateEdit>(form)) {
        if (belongsTo(date, form))
            date->readTypedText();
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == form || form->isAncestorOf(focus))) {
        if (auto* box = qobject_cast<QAbstractSpinBox*>(focus))
            box->interpretText();
    }
    return commitOpenEditors(form);
}

void discardOpenEditors(QWidget* form) {
    if (!form)
        return;
    for (QAbstractItemView* view : viewsOf(form)) {
        if (QWidget* editor = openEditor(view))
            closeEditor(view, editor, QAbstractItemDelegate::RevertModelCache);
    }
}

} // namespace vadu::framework
