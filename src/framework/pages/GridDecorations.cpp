#include "framework/pages/GridDecorations.h"

#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QToolTip>
#include <memory>
#include <vector>

namespace vadu::framework {

RowHighlightDelegate::RowHighlightDelegate(Predicate highlighted, QObject* parent)
    : QStyledItemDelegate(parent), highlighted_(std::move(highlighted)) {}

QWidget* RowHighlightDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    if (dateColumns_.contains(index.column())) {
        auto* edit = new QDateEdit(parent);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        return edit;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && maxLengths_.contains(index.column()))
        line->setMaxLength(maxLengths_.value(index.column()));
    return editor;
}

void RowHighlightDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QDateEdit*>(editor);
        edit && dateColumns_.contains(index.column())) {
        const QDate date = db::readDate(index.data(Qt::EditRole));
        edit->setDate(date.isValid() ? date : Clock::today());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void RowHighlightDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QDateEdit*>(editor);
        edit && dateColumns_.contains(index.column())) {
        model->setData(index, edit->date(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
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

double columnSum(const DataSet& dataSet, const QString& field) {
    const int index = dataSet.fieldIndex(field);
    double sum = 0;
    if (index < 0)
        return sum;
    for (int r = 0; r < dataSet.rowCount(); ++r)
        sum += dataSet.valueAt(r, index).toDouble();
    return sum;
}

QLabel* addSumFooter(DataGrid* grid, QBoxLayout* layout, const QStringList& fields, int decimals) {
    auto* footer = new QLabel(grid->parentWidget());
    footer->setObjectName(QStringLiteral("sumFooter"));
    footer->setFrameShape(QFrame::StyledPanel);
    footer->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(footer);
    const QLocale locale(QLocale::Chinese, QLocale::China);
    auto update = [footer, grid, fields, decimals, locale] {
        DataSet* ds = grid->dataSet();
        QString text = QStringLiteral("合计");
        for (const QString& name : fields) {
            const Field* field = ds->findField(name);
            const QString label = field ? field->displayLabel() : name;
            text += QStringLiteral("  %1：%2")
                        .arg(label, locale.toString(columnSum(*ds, name), 'f', decimals));
        }
        footer->setText(text);
    };
    QAbstractItemModel* model = grid->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, footer, update);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, footer, update);
    QObject::connect(model, &QAbstractItemModel::modelReset, footer, update);
    QObject::connect(model, &QAbstractItemModel::dataChanged, footer, update);
    update();
    return footer;
}

} // namespace vadu::framework
