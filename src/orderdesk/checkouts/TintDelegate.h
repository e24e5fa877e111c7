#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

namespace vadu::orderdesk {

// Draws the cells a rule picks on a background of its own: the rule answers the colour for a
// cell (by row and column), or an invalid colour to leave the cell as the grid draws it.
class TintDelegate : public QStyledItemDelegate {
public:
    using Rule = std::function<QColor(int row, int column)>;
    TintDelegate(Rule rule, QObject* parent)
        : QStyledItemDelegate(parent), rule_(std::move(rule)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor c = rule_(index.row(), index.column());
        if (c.isValid()) {
            option->backgroundBrush = c;
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    Rule rule_;
};

} // namespace vadu::orderdesk
