#pragma once

#include "framework/dataset/DataSet.h"

#include <QPointer>
#include <QTreeWidget>

namespace vadu::staff {

// The text a department shows in the tree: its name, " (", its code and ")"; a code that is a
// single blank shows the name alone.
QString calSecName(const QString& secName, const QString& secCode);

// The department query the personnel pages read the tree from ("qrySec": every department,
// read-only, left alone by the generic page actions).
framework::DataSet* newDepartmentQuery(QObject* parent);

// The department tree over a dataset of HR_sec rows (secCode, secName, parentSecCode): a row
// whose parent is empty, NULL or not among the rows is a root. Selecting a node makes its row
// the dataset's current row and the dataset's current row selects its node; the tree is
// rebuilt (and fully expanded) whenever the rows change.
class DepartmentTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit DepartmentTree(framework::DataSet* departments, QWidget* parent = nullptr);

    framework::DataSet* departments() const { return departments_; }
    // Whether the selected node has child nodes.
    bool selectedHasChildren() const;
    // The selected department's code and whether it has a parent (false for the company).
    QString selectedCode() const;
    bool selectedHasParent() const;
    // Rebuilds the nodes from the rows.
    void rebuild();
    // Reads the departments again (an error is shown) and rebuilds the nodes.
    void reload();

signals:
    // Another department was selected by the operator or by code.
    void departmentChanged();

private:
    void selectCurrentRow();

    QPointer<framework::DataSet> departments_;
    bool syncing_ = false;
};

} // namespace vadu::staff
