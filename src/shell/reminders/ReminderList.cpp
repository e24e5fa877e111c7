/*
 * Builds one reminder panel: a header with the title and two handle buttons, a read-only grid over
 * a DataSet running reminders::batchQuery for one type, and a footer with the row count. The type
 * parameter is bound once in the constructor, and the minute stamp is bound by load. reload reads
 * the same batch again. Both buttons mark rows through reminders::markHandled and then reload; a
 * DbError from either is shown to the user rather than passed on.
 */
#include "shell/reminders/ReminderList.h"

#include "db/DbError.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/refusal/ShowRefusal.h"
#include "shell/ribbon/RibbonIcons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::shell {

namespace {

// An auto-raised 16×16 glyph button whose hint is used both as the tooltip and as the status-bar
// tip.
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
    // The object name is G1 for kEveryone and G2 for any other type id.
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

    // Only kMember reads through qryMemTx; every other type id reads through qryTx.
    data_ = new framework::DataSet(this, typeId == reminders::kMember ? QStringLiteral("qryMemTx")
                                                                      : QStringLiteral("qryTx"));
    data_->setSql(reminders::batchQuery());
    data_->setParam(QStringLiteral("type"), typeId);
    // The key finds the current reminder again after a re-read; nothing is written here.
    data_->setUpdateTable(QStringLiteral("HY_RemindLog"), {QStringLiteral("OrderID")});
    data_->setReadOnly(true);
    data_->setDisplayLabels({{QStringLiteral("MemberName"), QStringLiteral("会员姓名")},
                             {QStringLiteral("Item_Name"), QStringLiteral("提醒事项名称")},
                             {QStringLiteral("TxDateTime"), QStringLiteral("提醒时间")},
                             {QStringLiteral("isChuLi"), QStringLiteral("是否处理")}});
    // isChuLi holds 'y' or 'n'; these are given to the field as its two flag values.
    data_->field(QStringLiteral("isChuLi")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    QStringList shown;
    // Only the member list shows the member name, and it is placed first.
    if (typeId == reminders::kMember)
        shown << QStringLiteral("MemberName");
    shown << QStringLiteral("Item_Name") << QStringLiteral("TxDateTime")
          << QStringLiteral("isChuLi");
    data_->defineFields(shown); // the columns without rows until the first batch

    grid_ = new framework::DataGrid(data_, this);
    grid_->dataModel()->showFields(shown); // in this order, whatever the query's order
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSortingEnabled(false);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    // The columns follow their content (the time is never cut short).
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    column->addWidget(grid_, 1);

    footer_ = new QLabel(this);
    footer_->setContentsMargins(6, 2, 6, 2);
    column->addWidget(footer_);
    // A large batch keeps arriving after load(): the count follows it.
    connect(data_, &framework::DataSet::rowsAppended, footer_,
            [this] { footer_->setText(footerText()); });

    connect(single_, &QToolButton::clicked, this, &ReminderList::handleCurrent);
    connect(all_, &QToolButton::clicked, this, &ReminderList::handleAll);
}

void ReminderList::load(const QString& stamp) {
    stamp_ = stamp;
    data_->setParam(QStringLiteral("stamp"), stamp);
    data_->open();
    footer_->setText(footerText());
}

void ReminderList::reload() {
    // When the set is not open or no stamp has been kept yet, this falls back to load with the
    // stored stamp, which may be empty. Otherwise refresh keeps the current stamp parameter.
    if (!data_->isActive() || stamp_.isEmpty()) {
        load(stamp_);
        return;
    }
    data_->refresh();
    footer_->setText(footerText());
}

int ReminderList::rowCount() const {
    return data_->rowCount();
}

bool ReminderList::isHandled(int row) const {
    // A missing isChuLi field counts as not handled.
    const int f = data_->fieldIndex(QStringLiteral("isChuLi"));
    return f >= 0 && data_->valueAt(row, f).toString() == QLatin1String("y");
}

int ReminderList::orderIdAt(int row) const {
    // Reads OrderID, the key given to setUpdateTable, from the row.
    return data_->valueAt(row, data_->fieldIndex(QStringLiteral("OrderID"))).toInt();
}

QString ReminderList::footerText() const {
    return QStringLiteral("行数：%1").arg(rowCount());
}

int ReminderList::currentRow() const {
    return data_->currentRow();
}

void ReminderList::setCurrentRow(int row) {
    data_->moveTo(row);
}

void ReminderList::handleCurrent() {
    const int r = currentRow();
    // With no current row, a row out of range or one already handled, no database call is made.
    if (r < 0 || r >= rowCount() || isHandled(r))
        return;
    try {
        reminders::markHandled(typeId_, {orderIdAt(r)});
        // After reload the grid shows the new isChuLi value of this row.
        reload();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void ReminderList::handleAll() {
    data_->fetchAll(); // every row of the batch, not only those read so far
    // An empty batch returns before markHandled is called.
    if (rowCount() == 0)
        return;
    std::vector<int> ids;
    // Example: rows with isChuLi y, n, n give the OrderIDs of the last two rows. If every row is
    // handled, ids stays empty and is still passed to markHandled.
    for (int r = 0; r < rowCount(); ++r) {
        if (!isHandled(r))
            ids.push_back(orderIdAt(r));
    }
    try {
        reminders::markHandled(typeId_, ids);
        reload();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

} // namespace vadu::shell
