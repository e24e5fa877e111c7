#include "framework/pages/GridDecorations.h"

#include "framework/dataset/DataGrid.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>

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
    auto update = [footer, grid, fields] {
        footer->setProperty("vaduSumPending", false);
        DataSet* ds = grid->dataSet();
        QStringList parts;
        for (const QString& name : fields) {
            const int f = ds ? ds->fieldIndex(name) : -1;
            if (f < 0)
                continue;
            double total = 0;
            for (int r = 0; r < ds->rowCount(); ++r)
                total += ds->valueAt(r, f).toDouble();
            const Field& field = ds->field(f);
            parts << QStringLiteral("%1：%2").arg(field.displayLabel(),
                                                  field.displayText(QVariant(total)));
        }
        footer->setText(parts.join(QStringLiteral("    ")));
    };
    // Rows arrive in chunks and cells change one by one: one sum per turn of the event loop.
    auto schedule = [footer, update] {
        if (footer->property("vaduSumPending").toBool())
            return;
        footer->setProperty("vaduSumPending", true);
        QTimer::singleShot(0, footer, update);
    };
    QAbstractItemModel* model = grid->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, footer, schedule);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, footer, schedule);
    QObject::connect(model, &QAbstractItemModel::modelReset, footer, update);
    QObject::connect(model, &QAbstractItemModel::dataChanged, footer, schedule);
    update();
    return footer;
}

} // namespace vadu::framework
