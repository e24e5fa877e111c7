/*
 * Shows the 万年历 dialog: a Chinese-locale month calendar under a bold label. Whenever the selection
 * changes, dayLine rebuilds the label from the date, weekday, zodiac animal and star sign.
 * FormShow selects today's date from Clock and also sets the label directly, because selecting a
 * date that is already selected emits no selectionChanged.
 */
#include "admin/tools/TSys_wnlfrm.h"

#include "framework/Clock.h"
#include "framework/routines/CalendarNames.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::admin {

TSys_wnlfrm::TSys_wnlfrm(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSys_wnlfrm"));
    setWindowTitle(QStringLiteral("万年历"));
    auto* layout = new QVBoxLayout(RzPanel1);
    lblDay = new QLabel(RzPanel1);
    QFont f = lblDay->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    lblDay->setFont(f);
    lblDay->setAlignment(Qt::AlignCenter);
    calendar = new QCalendarWidget(RzPanel1);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    layout->addWidget(lblDay);
    layout->addWidget(calendar, 1);
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    connect(calendar, &QCalendarWidget::selectionChanged, this,
            [this] { lblDay->setText(dayLine(calendar->selectedDate())); });
    resize(520, 420);
}

// The parts are separated by two spaces. The weekday, zodiac animal and star sign come from the
// CalendarNames routines.
QString TSys_wnlfrm::dayLine(const QDate& date) {
    return date.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("  ") +
           GetWeekName(date) + QStringLiteral("  生肖：") + GetShengXiao(date) +
           QStringLiteral("  ") + GetXingZuo(date);
}

void TSys_wnlfrm::FormShow() {
    TBaseDialog_frm::FormShow();
    const QDate today = Clock::today();
    calendar->setSelectedDate(today);
    lblDay->setText(dayLine(today));
    btnCancel->setFocus();
}

} // namespace vadu::admin
