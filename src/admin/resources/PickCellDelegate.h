#pragma once

#include "framework/pages/GridDecorations.h"

#include <QString>
#include <functional>
#include <optional>

namespace vadu::admin {

// A grid delegate whose editor in one column carries an ellipsis button: the button runs
// `pick`, and a picked value replaces the editor's text (and so reaches the row when the
// editor commits). The other columns edit as RowHighlightDelegate does.
class PickCellDelegate : public framework::RowHighlightDelegate {
public:
    using Pick = std::function<std::optional<QString>()>;
    PickCellDelegate(int column, Pick pick, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    int column_;
    Pick pick_;
};

} // namespace vadu::admin
