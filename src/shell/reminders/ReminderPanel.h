#pragma once

#include <QWidget>

class QToolButton;

namespace vadu::shell {

class ReminderList;

// The collapsible panel at the right edge of the main window (RzSizePanelRight) with the two
// reminder lists, "全体提醒" above "个人提醒". Collapsed, only its handle shows.
class ReminderPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReminderPanel(QWidget* parent = nullptr);

    ReminderList* everyone() const { return everyone_; }
    ReminderList* members() const { return members_; }
    bool isCollapsed() const;
    void setCollapsed(bool collapsed);

    // At start: each list shows the latest batch of its kind.
    void loadLatest();
    // After a poll found reminders: both lists show the batch of `stamp`.
    void showBatch(const QString& stamp);

private:
    QToolButton* handle_;
    QWidget* content_;
    ReminderList* everyone_;
    ReminderList* members_;
};

} // namespace vadu::shell
