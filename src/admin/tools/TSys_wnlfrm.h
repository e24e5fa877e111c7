#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QCalendarWidget;
class QLabel;

namespace vadu::admin {

// "万年历": a month calendar opened on today, with the chosen day's date, weekday, zodiac
// animal and star sign; only 关闭 is shown.
class TSys_wnlfrm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_wnlfrm(QWidget* parent = nullptr);

    QCalendarWidget* calendar;
    QLabel* lblDay;
    // The line shown for a date: "2024年05月03日  星期五  生肖：龙  金牛座".
    static QString dayLine(const QDate& date);

protected:
    void FormShow() override;
};

} // namespace vadu::admin
