/*
 * Shows the world-time table, one row for each entry of the static cities() list, with the city
 * name, its UTC offset and its local time. The constructor creates the rows once, with empty
 * offset and time items. refreshTimes fills those items in place from one UTC instant read from
 * Clock, so every row shows the same moment. FormShow fills the table at once, then starts a
 * one-second timer that repeats refreshTimes. When the time-zone database does not know a city's
 * zone, both of its cells stay empty.
 */
#include "admin/tools/TSys_WorldTimefrm.h"

#include "framework/Clock.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

namespace vadu::admin {

TSys_WorldTimefrm::TSys_WorldTimefrm(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSys_WorldTimefrm"));
    setWindowTitle(QStringLiteral("世界时间"));
    auto* layout = new QVBoxLayout(RzPanel1);
    // The row count comes from cities(), so the table and the loop in refreshTimes agree on which
    // row holds which city.
    grid = new QTableWidget(int(cities().size()), 3, RzPanel1);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("城市"), QStringLiteral("时区"), QStringLiteral("当前时间")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < cities().size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(cities().at(r).name));
        // The empty items exist so that refreshTimes can set their text; grid->item would return
        // null for a cell without an item.
        grid->setItem(r, 1, new QTableWidgetItem);
        grid->setItem(r, 2, new QTableWidgetItem);
    }
    grid->setColumnWidth(0, 120);
    grid->setColumnWidth(1, 110);
    layout->addWidget(grid);
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    timer_ = new QTimer(this);
    // The timer is started only in FormShow.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TSys_WorldTimefrm::refreshTimes);
    resize(480, 520);
}

const QList<WorldCity>& TSys_WorldTimefrm::cities() {
    // This function-local static is built on the first call, and the table's row order follows
    // this list.
    static const QList<WorldCity> list = {
        {QStringLiteral("北京"), "Asia/Shanghai"},
        {QStringLiteral("香港"), "Asia/Hong_Kong"},
        {QStringLiteral("台北"), "Asia/Taipei"},
        {QStringLiteral("新加坡"), "Asia/Singapore"},
        {QStringLiteral("东京"), "Asia/Tokyo"},
        {QStringLiteral("首尔"), "Asia/Seoul"},
        {QStringLiteral("悉尼"), "Australia/Sydney"},
        {QStringLiteral("奥克兰"), "Pacific/Auckland"},
        {QStringLiteral("曼谷"), "Asia/Bangkok"},
        {QStringLiteral("新德里"), "Asia/Kolkata"},
        {QStringLiteral("迪拜"), "Asia/Dubai"},
        {QStringLiteral("莫斯科"), "Europe/Moscow"},
        {QStringLiteral("开罗"), "Africa/Cairo"},
        {QStringLiteral("柏林"), "Europe/Berlin"},
        {QStringLiteral("巴黎"), "Europe/Paris"},
        {QStringLiteral("伦敦"), "Europe/London"},
        {QStringLiteral("圣保罗"), "America/Sao_Paulo"},
        {QStringLiteral("纽约"), "America/New_York"},
        {QStringLiteral("芝加哥"), "America/Chicago"},
        {QStringLiteral("洛杉矶"), "America/Los_Angeles"},
        {QStringLiteral("檀香山"), "Pacific/Honolulu"},
    };
    return list;
}

// The sign is taken first and the rest works on the absolute value. So -210 gives "-", 3 hours and
// 30 minutes, which is "UTC-03:30"; 0 gives "UTC+00:00".
QString TSys_WorldTimefrm::offsetText(int minutes) {
    const QChar sign = minutes < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int m = std::abs(minutes);
    return QStringLiteral("UTC%1%2:%3")
        .arg(sign)
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> TSys_WorldTimefrm::cityOffset(const WorldCity& city, const QDateTime& utc) {
    const QTimeZone zone(city.zoneId);
    if (!zone.isValid())
        return std::nullopt;
    // offsetFromUtc returns seconds, so dividing by 60 gives minutes: 28800 for Asia/Shanghai
    // becomes 480.
    return zone.offsetFromUtc(utc) / 60;
}

QString TSys_WorldTimefrm::cityTime(const WorldCity& city, const QDateTime& utc) {
    const QTimeZone zone(city.zoneId);
    if (!zone.isValid())
        return {};
    // The same instant is converted to the zone's local time, so daylight saving comes from the
    // zone data.
    return utc.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TSys_WorldTimefrm::refreshTimes() {
    // The offset is shown afresh too: it changes when daylight saving begins or ends.
    const QDateTime utc = Clock::now().toUTC();
    for (int r = 0; r < cities().size(); ++r) {
        const WorldCity& city = cities().at(r);
        const std::optional<int> offset = cityOffset(city, utc);
        grid->item(r, 1)->setText(offset ? offsetText(*offset) : QString());
        grid->item(r, 2)->setText(cityTime(city, utc));
    }
}

void TSys_WorldTimefrm::FormShow() {
    TBaseDialog_frm::FormShow();
    // The table is filled before the timer starts, so the first second does not show blank cells.
    refreshTimes();
    timer_->start();
    btnCancel->setFocus();
}

} // namespace vadu::admin
