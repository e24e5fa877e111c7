#include "framework/dataset/EditorCommit.h"

#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/TypedCodePick.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QList>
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
    return !refuseKeptDates(form) && takeTypedCodes(form);
}

bool refuseKeptDates(QWidget* form) {
    EntryDateEdit* box = keptRefusedDate(form);
    return box && box->refuseKeptText();
}

bool hasOpenEditor(const QWidget* form) {
    if (!form)
        return false;
    const QList<QAbstractItemView*> views = viewsOf(form);
    return std::any_of(views.cbegin(), views.cend(),
                       [](const QAbstractItemView* view) { return openEditor(view) != nullptr; });
}

EntryDateEdit* keptRefusedDate(const QWidget* form) {
    if (!form)
        return nullptr;
    for (EntryDateEdit* box : selfAndChildren<EntryDateEdit>(form)) {
        // A box out of sight (a closed query panel, a hidden tab's panel) cannot be mended
        // there: whoever shows it again reads it through the steps above again.
        if (box != form && !box->isVisibleTo(form))
            continue;
        if (box->hasRefusedText())
            return box;
    }
    return nullptr;
}

bool takeTypedInput(QWidget* form) {
    if (!form)
        return true;
    // A toolbar button or shortcut leaves the focus where it is. A date box reads its typed
    // text by the one reading of typed dates (a refused one is kept as typed): the spin box's
    // own reading would make the nearest date of it (2023-02-29 as 2023-02-28).
    auto* box = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
    if (box && (box == form || form->isAncestorOf(box))) {
        if (auto* date = qobject_cast<EntryDateEdit*>(box))
            date->readTypedText();
        else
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
