#pragma once

#include "shell/reminders/ReminderStore.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::shell {

// One reminder list of the main window's side panel: a header with its title and the buttons
// "单条处理" and "全部处理", a grid over the query of one minute's batch (qryTx for everyone,
// qryMemTx for members) and the row count underneath.
class ReminderList : public QFrame {
    Q_OBJECT
public:
    // `typeId` '1' (everyone: item, time, handled) or '2' (members: name, item, time, handled).
    ReminderList(const QString& typeId, const QString& title, QWidget* parent = nullptr);

    const QString& stamp() const { return stamp_; }
    // Shows the batch of `stamp` (read afresh). Throws db::DbError.
    void load(const QString& stamp);
    // Reads the shown batch again, staying on the current reminder.
    void reload();
    framework::DataSet* dataSet() const { return data_; }
    int rowCount() const;
    bool isHandled(int row) const;
    int currentRow() const;
    void setCurrentRow(int row);

    // "单条处理": marks the current row handled when it is not yet.
    void handleCurrent();
    // "全部处理": marks every unhandled row of the list handled.
    void handleAll();

    framework::DataGrid* grid() const { return grid_; }
    QToolButton* singleButton() const { return single_; }
    QToolButton* allButton() const { return all_; }
    QString footerText() const;

private:
    int orderIdAt(int row) const;

    QString typeId_;
    QString stamp_;
    framework::DataSet* data_;
    framework::DataGrid* grid_;
    QToolButton* single_;
    QToolButton* all_;
    QLabel* footer_;
};

} // namespace vadu::shell
