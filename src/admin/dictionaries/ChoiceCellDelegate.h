#pragma once

#include "framework/pages/GridDecorations.h"

#include <QHash>
#include <QStringList>

namespace vadu::admin {

// A grid delegate whose listed columns accept only their listed values, picked from a
// drop-down (an empty entry first, so a value can be cleared). The other columns edit as
// RowHighlightDelegate does.
class ChoiceCellDelegate : public framework::RowHighlightDelegate {
public:
    explicit ChoiceCellDelegate(QObject* parent);
    void setChoices(int column, const QStringList& choices) { choices_[column] = choices; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    void showInEditor(QWidget* editor, const QModelIndex& index) const override;
    void writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                         const QModelIndex& index) const override;

private:
    QHash<int, QStringList> choices_;
};

} // namespace vadu::admin
