#include "framework/dataset/EditorCommit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QList>

namespace vadu::framework {

namespace {

// The cell editor a view has open (the one of its current cell), or nullptr.
QWidget* openEditor(QAbstractItemView* view) {
    if (view->state() != QAbstractItemView::EditingState)
        return nullptr;
    return view->indexWidget(view->currentIndex());
}

void closeEditor(QAbstractItemView* view, QWidget* editor,
                 QAbstractItemDelegate::EndEditHint hint) {
    // The view's own slot: it forgets the editor, frees it and takes the focus back.
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, hint));
}

QList<QAbstractItemView*> viewsOf(QWidget* form) {
    QList<QAbstractItemView*> views = form->findChildren<QAbstractItemView*>();
    if (auto* self = qobject_cast<QAbstractItemView*>(form))
        views.prepend(self);
    return views;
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
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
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
    return true;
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
