/*
 * Grid delegate that adds an ellipsis button to the line edit of one chosen column; the button
 * runs the pick callback and, on a value, replaces the editor's text. Other columns, and editors
 * that are not line edits, stay as the base delegate made them.
 */
#include "admin/resources/PickCellDelegate.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace vadu::admin {

namespace {

// A 16x16 transparent pixmap with a dark "…" drawn centred, built anew for each editor.
QIcon ellipsisIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(pixmap);
}

} // namespace

// column_ is compared with the model index's column, not with a field name.
PickCellDelegate::PickCellDelegate(int column, Pick pick, QObject* parent)
    : RowHighlightDelegate({}, parent), column_(column), pick_(std::move(pick)) {}

QWidget* PickCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = RowHighlightDelegate::createEditor(parent, option, index);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (index.column() != column_ || !edit)
        return editor;
    QAction* button = edit->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
    button->setToolTip(QStringLiteral("选择"));
    // The pick is copied into the connection so the lambda does not reach back into the delegate.
    // Because the connection lives on the edit, it goes when the editor does. An empty result
    // leaves the text unchanged.
    Pick pick = pick_;
    QObject::connect(button, &QAction::triggered, edit, [edit, pick] {
        if (const std::optional<QString> value = pick())
            edit->setText(*value);
    });
    return editor;
}

} // namespace vadu::admin
