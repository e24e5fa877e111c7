#include "framework/pages/GridDecorations.h"

#include "framework/dataset/DataGrid.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolTip>
#include <memory>
#include <vector>

namespace vadu::framework {

RowHighlightDelegate::RowHighlightDelegate(Predicate highlighted, QObject* parent)
    : QStyledItemDelegate(parent), highlighted_(std::move(highlighted)) {}

QWidget* RowHighlightDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && maxLengths_.contains(index.column()))
        line->setMaxLength(maxLengths_.value(index.column()));
    return editor;
}

void RowHighlightDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!highlighted_ || !highlighted_(index.row()))
        return;
    const bool selected = option->state & QStyle::State_Selected;
    if (!selected)
        option->backgroundBrush = QToolTip::palette().brush(QPalette::ToolTipBase);
    option->palette.setColor(QPalette::Text, Qt::red);
    option->palette.setColor(QPalette::HighlightedText, Qt::red);
}

DataGrid* makeEditableGrid(DataSet* dataSet, QWidget* parent) {
    auto* grid = new DataGrid(dataSet, parent);
    grid->dataModel()->setEditable(true);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->horizontalHeader()->setStretchLastSection(true);
    keepColumnWidths(grid);
    return grid;
}

void keepColumnWidths(DataGrid* grid) {
    // By position: while the reset runs the model's columns may already be gone. A closed
    // dataset (no columns between closing and opening again) keeps the last widths.
    auto widths = std::make_shared<std::vector<int>>();
    QHeaderView* header = grid->horizontalHeader();
    QObject::connect(grid->model(), &QAbstractItemModel::modelAboutToBeReset, grid,
                     [header, widths] {
                         if (header->count() == 0)
                             return;
                         widths->clear();
                         for (int c = 0; c < header->count(); ++c)
                             widths->push_back(header->sectionSize(c));
                     });
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [header, widths] {
        if (header->count() != int(widths->size()))
            return;
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, (*widths)[size_t(c)]);
    });
}

void fitGridColumns(DataGrid* grid, int minWidth, int maxWidth) {
    grid->fitColumns();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        grid->setColumnWidth(c, std::clamp(grid->columnWidth(c) + 24, minWidth, maxWidth));
}

QLabel* addRowCountFooter(DataGrid* grid, QBoxLayout* layout, const QString& format) {
    auto* footer = new QLabel(grid->parentWidget());
    footer->setObjectName(QStringLiteral("rowCountFooter"));
    footer->setFrameShape(QFrame::StyledPanel);
    footer->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(footer);
    auto update = [footer, grid, format] {
        footer->setText(format.arg(grid->model()->rowCount()));
    };
    QAbstractItemModel* model = grid->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, footer, update);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, footer, update);
    QObject::connect(model, &QAbstractItemModel::modelReset, footer, update);
    update();
    return footer;
}

} // namespace vadu::framework
