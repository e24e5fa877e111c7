#pragma once

#include <QObject>

class QTabWidget;
class QWidget;

namespace vadu::framework {

class DataSet;

// Closes a list before the page reads it again (another tree node, tab, group or query): a
// pending row is posted first, as a row move posts it (DataSet::close). A refused post is
// shown, with the focus on its field in `form`, and the answer is false: the list keeps its
// rows and the row being changed, and the caller puts back whatever asked for the reload.
bool closeForReload(DataSet& dataSet, QWidget* form = nullptr);

// Posts whatever row of `form`'s datasets is pending before the page leaves what shows it (a
// tab, a document): true when nothing is pending any more. A refused post is shown as above.
bool postPendingRows(QWidget* form);

// The tab a tab control showed before its current tab changed, so that a change refused by a
// pending row can be taken back. Follows the control by itself (and lives as long as it); a
// page that refuses a change calls putBack() from its own change handler.
class ShownTab : public QObject {
public:
    explicit ShownTab(QTabWidget* tabs);
    // Shows the tab shown before the change again, without running the control's change
    // handlers once more.
    void putBack();

private:
    QTabWidget* tabs_;
    int shown_ = -1;
    int before_ = -1;
};

} // namespace vadu::framework
