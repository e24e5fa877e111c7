#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QDateTime>
#include <QList>

class QTableWidget;
class QTimer;

namespace vadu::admin {

// A city of the world-time table with its standard UTC offset in minutes.
struct WorldCity {
    QString name;
    int utcOffsetMinutes;
};

// "世界时间": the major cities with their UTC offset and current time, ticking each second;
// only 关闭 is shown.
class TSys_WorldTimefrm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_WorldTimefrm(QWidget* parent = nullptr);

    static const QList<WorldCity>& cities();
    // "UTC+08:00", "UTC-03:30".
    static QString offsetText(int minutes);
    // The city's local time at `utc`, "yyyy-MM-dd HH:mm:ss".
    static QString cityTime(const WorldCity& city, const QDateTime& utc);

    QTableWidget* grid;
    void refreshTimes();

protected:
    void FormShow() override;

private:
    QTimer* timer_;
};

} // namespace vadu::admin
