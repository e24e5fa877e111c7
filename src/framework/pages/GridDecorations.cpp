#include "framework/pages/GridDecorations.h"

#include "framework/dataset/DataGrid.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QTimer>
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

namespace {

QLabel* addFooter(DataGrid* grid, QBoxLayout* layout, const QString& name) {
    auto* footer = new QLabel(grid->parentWidget());
    footer->setObjectName(name);
    footer->setFrameShape(QFrame::StyledPanel);
    footer->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(footer);
    return footer;
}

} // namespace

QLabel* addRowCountFooter(DataGrid* grid, QBoxLayout* layout, const QString& format) {
    QLabel* footer = addFooter(grid, layout, QStringLiteral("rowCountFooter"));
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

QLabel* addSumFooter(DataGrid* grid, QBoxLayout* layout, const QStringList& fields) {
    QLabel* footer = addFooter(grid, layout, QStringLiteral("sumFooter"));
    // Totals of the rows counted so far: rows arriving at the end are added to them, any
    // other change counts everything again once the event loop turns.
    struct Totals {
        std::vector<double> sums;
        int counted = 0;
        bool stale = true;
        bool pending = false;
    };
    auto totals = std::make_shared<Totals>();
    auto add = [grid, fields, totals](int first, int last) {
        DataSet* ds = grid->dataSet();
        totals->sums.resize(size_t(fields.size()));
        for (int i = 0; i < fields.size(); ++i) {
            const int f = ds->fieldIndex(fields[i]);
            for (int r = first; f >= 0 && r <= last; ++r)
                totals->sums[size_t(i)] += ds->valueAt(r, f).toDouble();
        }
        totals->counted = last + 1;
    };
    auto show = [footer, grid, fields, totals, add] {
        totals->pending = false;
        DataSet* ds = grid->dataSet();
        if (!ds)
            return;
        if (totals->stale) {
            totals->sums.assign(size_t(fields.size()), 0.0);
            add(0, ds->rowCount() - 1);
            totals->stale = false;
        }
        QStringList parts;
        for (int i = 0; i < fields.size(); ++i) {
            const int f = ds->fieldIndex(fields[i]);
            if (f < 0)
                continue;
            const Field& field = ds->field(f);
            parts << QStringLiteral("%1：%2").arg(field.displayLabel(),
                                                  field.displayText(totals->sums[size_t(i)]));
        }
        footer->setText(parts.join(QStringLiteral("    ")));
    };
    auto schedule = [footer, totals, show] {
        if (totals->pending)
            return;
        totals->pending = true;
        QTimer::singleShot(0, footer, show);
    };
    auto recount = [totals, schedule] {
        totals->stale = true;
        schedule();
    };
    QAbstractItemModel* model = grid->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, footer,
                     [totals, add, schedule](const QModelIndex&, int first, int last) {
                         if (totals->stale || first != totals->counted)
                             totals->stale = true;
                         else
                             add(first, last);
                         schedule();
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, footer, recount);
    QObject::connect(model, &QAbstractItemModel::dataChanged, footer, recount);
    QObject::connect(model, &QAbstractItemModel::modelReset, footer, [totals, show] {
        totals->stale = true;
        show();
    });
    show();
    return footer;
}

} // namespace vadu::framework
