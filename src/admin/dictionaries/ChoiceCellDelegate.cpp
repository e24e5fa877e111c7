/*
 * Gives the columns listed by setChoices a drop-down editor in place of the base editor, and moves
 * values between that drop-down and the model as plain text. Unlisted columns fall through to
 * RowHighlightDelegate in all three methods.
 */
#include "admin/dictionaries/ChoiceCellDelegate.h"

#include <QComboBox>

namespace vadu::admin {

ChoiceCellDelegate::ChoiceCellDelegate(QObject* parent) : RowHighlightDelegate({}, parent) {}

QWidget* ChoiceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    const auto it = choices_.constFind(index.column());
    if (it == choices_.constEnd())
        return RowHighlightDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    // The empty first entry lets a cell be cleared.
    box->addItem(QString());
    box->addItems(*it);
    return box;
}

void ChoiceCellDelegate::showInEditor(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A stored value not in the list (findText gives -1) opens on the empty entry, and writing
        // that back stores an empty text.
        box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
        return;
    }
    RowHighlightDelegate::showInEditor(editor, index);
}

void ChoiceCellDelegate::writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText());
        return;
    }
    RowHighlightDelegate::writeFromEditor(editor, model, index);
}

} // namespace vadu::admin
