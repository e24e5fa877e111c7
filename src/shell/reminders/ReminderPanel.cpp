/*
 * Builds the collapsible reminder panel at the right edge. A checkable 20-pixel handle sits beside
 * a 330-pixel column that holds the two ReminderList widgets in a vertical splitter. setCollapsed
 * keeps the handle's checked state and the column's visibility in step, and both the handle's
 * toggled signal and outside callers go through it. loadLatest fills each list from the newest
 * stamp of its own kind, while showBatch points both lists at one shared stamp.
 */
#include "shell/reminders/ReminderPanel.h"

#include "shell/reminders/ReminderList.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::shell {

ReminderPanel::ReminderPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("RzSizePanelRight");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    handle_ = new QToolButton(this);
    handle_->setObjectName("reminderHandle");
    handle_->setCheckable(true);
    handle_->setToolTip(QStringLiteral("提醒事项"));
    handle_->setStatusTip(QStringLiteral("提醒事项"));
    // The newlines stack the four characters vertically, since the handle is only 20 pixels wide.
    handle_->setText(QStringLiteral("提\n醒\n事\n项"));
    handle_->setFixedWidth(20);
    handle_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    handle_->setStyleSheet("QToolButton#reminderHandle { border: 1px solid #8db2e3; color: "
                           "#15428b; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                           "stop:0 #e4edf8, stop:1 #c9daf0); }"
                           "QToolButton#reminderHandle:hover { background: #fff1c5; }");
    row->addWidget(handle_);

    content_ = new QWidget(this);
    content_->setFixedWidth(330);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(2, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, content_);
    // The ids "1" and "2" are the same values as reminders::kEveryone and reminders::kMember,
    // which loadLatest uses to pick each list's stamp.
    everyone_ = new ReminderList(QStringLiteral("1"), QStringLiteral("全体提醒"), split);
    members_ = new ReminderList(QStringLiteral("2"), QStringLiteral("个人提醒"), split);
    split->addWidget(everyone_);
    split->addWidget(members_);
    column->addWidget(split);
    row->addWidget(content_);

    // A checked handle means open, so the collapsed flag is the inverse of the checked state.
    connect(handle_, &QToolButton::toggled, this, [this](bool open) { setCollapsed(!open); });
    // The handle starts unchecked, so collapsing here only hides the column and emits nothing.
    setCollapsed(true);
}

bool ReminderPanel::isCollapsed() const {
    // isHidden reflects only the column's own flag, so the answer holds even before the panel
    // itself is shown.
    return content_->isHidden();
}

void ReminderPanel::setCollapsed(bool collapsed) {
    content_->setVisible(!collapsed);
    // The handle is touched only when it disagrees with the new state. The blocker keeps its
    // toggled signal from calling setCollapsed again.
    if (handle_->isChecked() == collapsed) {
        const QSignalBlocker block(handle_);
        handle_->setChecked(!collapsed);
    }
}

void ReminderPanel::loadLatest() {
    // Each kind gets its own latest stamp, so the two lists can show different minutes at start.
    everyone_->load(reminders::latestStamp(reminders::kEveryone));
    members_->load(reminders::latestStamp(reminders::kMember));
}

void ReminderPanel::showBatch(const QString& stamp) {
    everyone_->load(stamp);
    members_->load(stamp);
}

} // namespace vadu::shell
