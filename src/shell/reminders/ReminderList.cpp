#include "shell/reminders/ReminderList.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "shell/ribbon/RibbonIcons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::shell {

namespace {

QToolButton* headerButton(const QString& glyph, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(glyphTile(glyph, QColor("#3a9e6f")));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReminderList::ReminderList(const QString& typeId, const QString& title, QWidget* parent)
    : QFrame(parent), typeId_(typeId) {
    setObjectName(typeId == reminders::kEveryone ? "G1" : "G2");
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName("reminderHeader");
    header->setStyleSheet("QWidget#reminderHeader { background: qlineargradient(x1:0, y1:0, "
                          "x2:0, y2:1, stop:0 #e4edf8, stop:1 #c9daf0); }"
                          "QLabel { color: #15428b; font-weight: bold; }");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 2, 2, 2);
    row->addWidget(new QLabel(title, header), 1);
    single_ = headerButton(QStringLiteral("单"), QStringLiteral("单条处理"), header);
    all_ = headerButton(QStringLiteral("全"), QStringLiteral("全部处理"), header);
    row->addWidget(single_);
    row->addWidget(all_);
    column->addWidget(header);

    QStringList labels;
    if (typeId == reminders::kMember)
        labels << QStringLiteral("会员姓名");
    labels << QStringLiteral("提醒事项名称") << QStringLiteral("提醒时间")
           << QStringLiteral("是否处理");
    grid_ = new QTableWidget(0, int(labels.size()), this);
    grid_->setHorizontalHeaderLabels(labels);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setAlternatingRowColors(true);
    column->addWidget(grid_, 1);

    footer_ = new QLabel(this);
    footer_->setContentsMargins(6, 2, 6, 2);
    column->addWidget(footer_);

    connect(single_, &QToolButton::clicked, this, &ReminderList::handleCurrent);
    connect(all_, &QToolButton::clicked, this, &ReminderList::handleAll);
    fill();
}

void ReminderList::load(const QString& stamp) {
    stamp_ = stamp;
    rows_ = stamp.isEmpty() ? std::vector<ReminderRow>() : reminders::batch(typeId_, stamp);
    fill();
}

void ReminderList::fill() {
    const int keep = currentRow();
    grid_->setRowCount(int(rows_.size()));
    const bool members = typeId_ == reminders::kMember;
    for (int r = 0; r < int(rows_.size()); ++r) {
        const ReminderRow& row = rows_[size_t(r)];
        int c = 0;
        if (members)
            grid_->setItem(r, c++, new QTableWidgetItem(row.memberName));
        auto* item = new QTableWidgetItem(row.itemName);
        item->setToolTip(row.memo);
        grid_->setItem(r, c++, item);
        grid_->setItem(r, c++, new QTableWidgetItem(row.txDateTime));
        auto* done = new QTableWidgetItem;
        done->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        done->setCheckState(row.handled() ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(r, c, done);
    }
    grid_->resizeColumnsToContents();
    if (!rows_.empty())
        setCurrentRow(qBound(0, keep, int(rows_.size()) - 1));
    footer_->setText(footerText());
}

QString ReminderList::footerText() const {
    return QStringLiteral("行数：%1").arg(rows_.size());
}

int ReminderList::currentRow() const {
    return grid_->currentRow();
}

void ReminderList::setCurrentRow(int row) {
    grid_->selectRow(row);
}

void ReminderList::handleCurrent() {
    const int r = currentRow();
    if (rows_.empty() || r < 0 || r >= int(rows_.size()))
        return;
    if (rows_[size_t(r)].handled())
        return;
    try {
        reminders::markHandled(typeId_, {rows_[size_t(r)].orderId});
        reload();
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
}

void ReminderList::handleAll() {
    if (rows_.empty())
        return;
    std::vector<int> ids;
    for (const ReminderRow& r : rows_) {
        if (!r.handled())
            ids.push_back(r.orderId);
    }
    try {
        reminders::markHandled(typeId_, ids);
        reload();
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
}

} // namespace vadu::shell
