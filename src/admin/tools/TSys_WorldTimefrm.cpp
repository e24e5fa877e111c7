#include "admin/tools/TSys_WorldTimefrm.h"

#include "framework/Clock.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vadu::admin {

TSys_WorldTimefrm::TSys_WorldTimefrm(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSys_WorldTimefrm"));
    setWindowTitle(QStringLiteral("世界时间"));
    auto* layout = new QVBoxLayout(RzPanel1);
    grid = new QTableWidget(int(cities().size()), 3, RzPanel1);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("城市"), QStringLiteral("时区"), QStringLiteral("当前时间")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < cities().size(); ++r) {
        const WorldCity& c = cities().at(r);
        grid->setItem(r, 0, new QTableWidgetItem(c.name));
        grid->setItem(r, 1, new QTableWidgetItem(offsetText(c.utcOffsetMinutes)));
        grid->setItem(r, 2, new QTableWidgetItem);
    }
    grid->setColumnWidth(0, 120);
    grid->setColumnWidth(1, 110);
    layout->addWidget(grid);
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TSys_WorldTimefrm::refreshTimes);
    resize(480, 520);
}

const QList<WorldCity>& TSys_WorldTimefrm::cities() {
    // Standard time of each city (daylight saving is not applied).
    static const QList<WorldCity> list = {
        {QStringLiteral("北京"), 480},    {QStringLiteral("香港"), 480},
        {QStringLiteral("台北"), 480},    {QStringLiteral("新加坡"), 480},
        {QStringLiteral("东京"), 540},    {QStringLiteral("首尔"), 540},
        {QStringLiteral("悉尼"), 600},    {QStringLiteral("奥克兰"), 720},
        {QStringLiteral("曼谷"), 420},    {QStringLiteral("新德里"), 330},
        {QStringLiteral("迪拜"), 240},    {QStringLiteral("莫斯科"), 180},
        {QStringLiteral("开罗"), 120},    {QStringLiteral("柏林"), 60},
        {QStringLiteral("巴黎"), 60},     {QStringLiteral("伦敦"), 0},
        {QStringLiteral("圣保罗"), -180}, {QStringLiteral("纽约"), -300},
        {QStringLiteral("芝加哥"), -360}, {QStringLiteral("洛杉矶"), -480},
        {QStringLiteral("檀香山"), -600},
    };
    return list;
}

QString TSys_WorldTimefrm::offsetText(int minutes) {
    const QChar sign = minutes < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int m = std::abs(minutes);
    return QStringLiteral("UTC%1%2:%3")
        .arg(sign)
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString TSys_WorldTimefrm::cityTime(const WorldCity& city, const QDateTime& utc) {
    return utc.toUTC()
        .addSecs(qint64(city.utcOffsetMinutes) * 60)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TSys_WorldTimefrm::refreshTimes() {
    const QDateTime utc = Clock::now().toUTC();
    for (int r = 0; r < cities().size(); ++r)
        grid->item(r, 2)->setText(cityTime(cities().at(r), utc));
}

void TSys_WorldTimefrm::FormShow() {
    TBaseDialog_frm::FormShow();
    refreshTimes();
    timer_->start();
    btnCancel->setFocus();
}

} // namespace vadu::admin
