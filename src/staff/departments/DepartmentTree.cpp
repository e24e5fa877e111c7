/*
 * Shows the department dataset as a tree and keeps the tree's current node and the dataset's
 * current row in step in both directions. Each node stores the index of the dataset row it came
 * from. rebuild recreates every node whenever the dataset resets, gains or loses a row, or returns
 * to browse. The syncing_ flag is raised while the tree changes its own selection, so the
 * resulting signals are not passed back to the dataset. When a click in the tree moves the dataset
 * and the dataset refuses, the tree is put back on the dataset's row.
 */
#include "staff/departments/DepartmentTree.h"

#include "db/DbError.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/refusal/ShowRefusal.h"

#include <QHash>
#include <QHeaderView>

namespace vadu::staff {

using framework::DataSet;

namespace {
// This item role holds the dataset row index. The indexes are valid only until the next rebuild.
constexpr int kRowRole = Qt::UserRole + 1;
}

QString calSecName(const QString& secName, const QString& secCode) {
    // A code of a single space shows the name alone. Otherwise the code follows in brackets, so
    // "Sales" with code 02 gives "Sales (02)".
    if (secCode == QLatin1String(" "))
        return secName;
    return secName + QStringLiteral(" (") + secCode + QLatin1Char(')');
}

DataSet* newDepartmentQuery(QObject* parent) {
    // The query is read-only and ordered by code, so sibling nodes appear in code order.
    auto* query = new DataSet(parent, QStringLiteral("qrySec"));
    query->setSql(QStringLiteral("SELECT secCode, secName, parentSecCode FROM HR_sec "
                                 "ORDER BY secCode"));
    query->setReadOnly(true);
    query->setTag(1);
    return query;
}

void DepartmentTree::reload() {
    if (!departments_)
        return;
    // The dataset is opened the first time and refreshed after that. Failures are shown to the
    // user, and the tree is rebuilt anyway from whatever rows the dataset holds.
    try {
        if (departments_->isActive()) {
            if (!departments_->refresh())
                framework::showDataSetError(*departments_, window());
        } else
            departments_->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    rebuild();
}

DepartmentTree::DepartmentTree(DataSet* departments, QWidget* parent)
    : QTreeWidget(parent), departments_(departments) {
    setObjectName(QStringLiteral("tv"));
    setHeaderHidden(true);
    setColumnCount(1);
    setMouseTracking(true); // hot tracking
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(true);
    framework::markBound(this, departments);
    // Each of these signals changes which rows exist, so any row index stored in the tree may be
    // stale, and the whole tree is rebuilt.
    connect(departments, &DataSet::dataReset, this, &DepartmentTree::rebuild);
    connect(departments, &DataSet::rowInserted, this, &DepartmentTree::rebuild);
    connect(departments, &DataSet::rowRemoved, this, &DepartmentTree::rebuild);
    connect(departments, &DataSet::stateChanged, this, [this](framework::DataSetState state) {
        // A posted or cancelled row may carry a new code, name or parent.
        if (state == framework::DataSetState::Browse)
            rebuild();
    });
    connect(departments, &DataSet::currentChanged, this, [this] {
        // Skipped while the tree itself is driving the change, so a selection the tree has just
        // made is not selected again.
        if (!syncing_)
            selectCurrentRow();
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (syncing_ || !item || !departments_)
            return;
        const int row = item->data(0, kRowRole).toInt();
        // The dataset is moved only when the row differs, so selecting the node that is already
        // current causes no move.
        if (row != departments_->currentRow() && !departments_->moveTo(row)) {
            // The dataset refused to leave its row (a pending row of the department's list that
            // cannot be posted): the node goes back and the refusal is told, once the tree has
            // finished its own move.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    selectCurrentRow();
                    if (departments_)
                        framework::showDataSetError(*departments_, window());
                },
                Qt::QueuedConnection);
            return;
        }
        // Emitted only once the dataset stands on the node's row.
        emit departmentChanged();
    });
}

void DepartmentTree::rebuild() {
    if (!departments_)
        return;
    // The flag is held through the clear and the refill. Clearing and adding items change the
    // current item, and without the flag the dataset would be moved to rows of a half-built tree.
    syncing_ = true;
    clear();
    DataSet& ds = *departments_;
    const int codeAt = ds.fieldIndex(QStringLiteral("secCode"));
    const int nameAt = ds.fieldIndex(QStringLiteral("secName"));
    const int parentAt = ds.fieldIndex(QStringLiteral("parentSecCode"));
    if (codeAt >= 0 && nameAt >= 0 && parentAt >= 0) {
        QHash<QString, QTreeWidgetItem*> byCode;
        // The tree is built in two passes, all nodes first and then their parents, so a child row
        // may come before its parent row. If two rows share a code, byCode keeps the last one.
        std::vector<QTreeWidgetItem*> items;
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString code = ds.valueAt(r, codeAt).toString();
            const QString text = calSecName(ds.valueAt(r, nameAt).toString(), code);
            auto* item = new QTreeWidgetItem(QStringList{text});
            item->setData(0, kRowRole, r);
            item->setToolTip(0, text);
            items.push_back(item);
            byCode.insert(code, item);
        }
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString parentCode = ds.valueAt(r, parentAt).toString();
            QTreeWidgetItem* parent = parentCode.isEmpty() ? nullptr : byCode.value(parentCode);
            // Rows with no parent code, an unknown parent code or themselves as parent become
            // top-level nodes. This is how the company root, whose parent is NULL, and any
            // orphaned department still show.
            if (parent && parent != items[size_t(r)])
                parent->addChild(items[size_t(r)]);
            else
                addTopLevelItem(items[size_t(r)]);
        }
    }
    expandAll();
    syncing_ = false;
    // Runs after syncing_ is cleared but raises the flag itself, so selecting the dataset's row
    // here does not move the dataset.
    selectCurrentRow();
}

void DepartmentTree::selectCurrentRow() {
    if (!departments_)
        return;
    syncing_ = true;
    const int row = departments_->currentRow();
    // A linear search over every node for the one holding the current row. If none matches, for
    // example when there is no current row, the tree's current item is left unchanged.
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        if ((*it)->data(0, kRowRole).toInt() == row) {
            setCurrentItem(*it);
            break;
        }
    }
    syncing_ = false;
}

bool DepartmentTree::selectedHasChildren() const {
    // Looks at the tree node, not the dataset, so the answer reflects the tree as it was last
    // rebuilt.
    const QTreeWidgetItem* item = currentItem();
    return item && item->childCount() > 0;
}

QString DepartmentTree::selectedCode() const {
    // Returns empty when there is no dataset or no current row. The code is read from the dataset,
    // not from the node's text.
    if (!departments_ || !departments_->hasCurrent())
        return {};
    return departments_->text(QStringLiteral("secCode"));
}

bool DepartmentTree::selectedHasParent() const {
    if (!departments_ || !departments_->hasCurrent())
        return false;
    // A blank or whitespace-only parent code counts as no parent, the same as the company root's
    // NULL.
    return !departments_->text(QStringLiteral("parentSecCode")).trimmed().isEmpty();
}

} // namespace vadu::staff
