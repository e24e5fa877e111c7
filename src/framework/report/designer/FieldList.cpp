/*
 * Builds the tree for the designer's field list and gives each draggable item the text it becomes
 * on the page. Dataset nodes carry no text. Their field children hold an expression made by
 * fieldExpression, and the system-value and function nodes hold fixed bracketed text. mimeData
 * puts that same stored text on a drag, and a double-click emits it through insertRequested, so
 * dropping an item and double-clicking it insert identical text.
 */
#include "framework/report/designer/FieldList.h"

#include <QHeaderView>
#include <QMimeData>

namespace vadu::report {

namespace {
// Each item keeps its drop text under this role. An item with nothing stored here yields an empty
// string from expressionOf, and that empty string marks it as not insertable.
constexpr int kExpressionRole = Qt::UserRole + 1;
}

QString fieldExpression(const QString& dataSet, const QString& label) {
    QString quoted = label;
    // Double quotes inside the label are doubled, so a label a"b ends up as "a""b" inside the
    // brackets.
    quoted.replace(u'"', QStringLiteral("\"\""));
    QString ds = dataSet;
    static const QString stops = QStringLiteral(" +-*/(),.\"'[]<>=");
    // The dataset name stays bare only if it has none of the stop characters. For example, Sales
    // with label Amount gives [Sales."Amount"], while a name with a space such as Sales 2 is
    // wrapped in quotes, with its own quotes doubled, giving ["Sales 2"."Amount"].
    bool plain = true;
    for (QChar c : ds)
        if (stops.contains(c))
            plain = false;
    if (!plain)
        ds = QStringLiteral("\"%1\"").arg(ds.replace(u'"', QStringLiteral("\"\"")));
    return QStringLiteral("[%1.\"%2\"]").arg(ds, quoted);
}

FieldList::FieldList(const ReportDataSets& offered, QWidget* parent) : QTreeWidget(parent) {
    setHeaderLabel(QStringLiteral("数据字段 (拖到报表上)"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (const auto& ds : offered) {
        auto* node = new QTreeWidgetItem(this, {ds->userName()});
        node->setToolTip(0, ds->name());
        // Dataset nodes are enabled but neither selectable nor drag-enabled, so only their field
        // children can be dragged.
        node->setFlags(Qt::ItemIsEnabled);
        for (const ReportField& f : ds->fields()) {
            auto* item = new QTreeWidgetItem(node, {f.label.isEmpty() ? f.name : f.label});
            // The expression uses the label when there is one and otherwise the field name, the
            // same text shown as the item's caption.
            item->setData(0, kExpressionRole,
                          fieldExpression(ds->userName(), f.label.isEmpty() ? f.name : f.label));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    if (offered.empty()) {
        auto* none = new QTreeWidgetItem(this, {QStringLiteral("(此窗口没有提供数据集)")});
        none->setFlags(Qt::ItemIsEnabled);
    }
    auto* system = new QTreeWidgetItem(this, {QStringLiteral("系统变量")});
    system->setFlags(Qt::ItemIsEnabled);
    const std::pair<const char*, const char*> vars[] = {
        {"页码", "第[Page]页"},
        {"页码/总页数", "第[Page]页/共[TotalPages]页"},
        {"打印日期", "[Date]"},
        {"打印时间", "[Time]"},
        {"序号", "[Line]"}};
    for (const auto& [caption, text] : vars) {
        auto* item = new QTreeWidgetItem(system, {QString::fromUtf8(caption)});
        item->setData(0, kExpressionRole, QString::fromUtf8(text));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    auto* functions = new QTreeWidgetItem(this, {QStringLiteral("UserFunction")});
    functions->setFlags(Qt::ItemIsEnabled);
    auto* control = new QTreeWidgetItem(functions, {QStringLiteral("GetControlValue")});
    control->setToolTip(
        0,
        QStringLiteral("获取窗体控件的属性值: function GetControlValue(CName: string): Variant;"));
    control->setData(0, kExpressionRole, QStringLiteral("[GetControlValue('控件名')]"));
    control->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    expandAll();
    // Double-clicking a node without stored text, such as a dataset or group node, emits nothing.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString text = expressionOf(item);
        if (!text.isEmpty())
            emit insertRequested(text);
    });
}

QString FieldList::expressionOf(QTreeWidgetItem* item) {
    return item ? item->data(0, kExpressionRole).toString() : QString();
}

QMimeData* FieldList::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // Only the first item counts; single selection makes it the only one. Returning null for an
    // item without text makes Qt start no drag.
    if (items.isEmpty() || expressionOf(items.front()).isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setText(expressionOf(items.front()));
    return data;
}

} // namespace vadu::report
