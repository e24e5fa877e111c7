#pragma once

#include "shell/reminders/ReminderStore.h"

#include <QFrame>

class QLabel;
class QTableWidget;
class QToolButton;

namespace vadu::shell {

// One reminder list of the main window's side panel: a header with its title and the buttons
// "单条处理" and "全部处理", a grid of the batch of one minute and the row count underneath.
class ReminderList : public QFrame {
    Q_OBJECT
public:
    // `typeId` '1' (everyone: item, time, handled) or '2' (members: name, item, time, handled).
    ReminderList(const QString& typeId, const QString& title, QWidget* parent = nullptr);

    const QString& stamp() const { return stamp_; }
    // Shows the batch of `stamp` (read afresh).
    void load(const QString& stamp);
    void reload() { load(stamp_); }
    const std::vector<ReminderRow>& rows() const { return rows_; }
    int currentRow() const;
    void setCurrentRow(int row);

    // "单条处理": marks the current row handled when it is not yet.
    void handleCurrent();
    // "全部处理": marks every unhandled row of the list handled.
    void handleAll();

    QTableWidget* grid() const { return grid_; }
    QToolButton* singleButton() const { return single_; }
    QToolButton* allButton() const { return all_; }
    QString footerText() const;

private:
    void fill();

    QString typeId_;
    QString stamp_;
    std::vector<ReminderRow> rows_;
    QTableWidget* grid_;
    QToolButton* single_;
    QToolButton* all_;
    QLabel* footer_;
};

} // namespace vadu::shell
