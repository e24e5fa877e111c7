#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QDateTime>
#include <QList>

#include <optional>

class QTableWidget;
class QTimer;

namespace vadu::admin {

// A city of the world-time table and its time zone (an IANA id such as "Europe/London").
struct WorldCity {
    QString name;
    QByteArray zoneId;
};

// "世界时间": the major cities with their UTC offset and current time, ticking each second,
// both as the time-zone database gives them (daylight saving included); only 关闭 is shown.
class TSys_WorldTimefrm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSys_WorldTimefrm(QWidget* parent = nullptr);

    static const QList<WorldCity>& cities();
    // "UTC+08:00", "UTC-03:30".
    static QString offsetText(int minutes);
    // The city's offset from UTC at `utc` in minutes, daylight saving included; nullopt when
    // the time-zone database does not know the city's zone.
    static std::optional<int> cityOffset(const WorldCity& city, const QDateTime& utc);
    // The city's local time at `utc`, "yyyy-MM-dd HH:mm:ss"; empty when its zone is unknown.
    static QString cityTime(const WorldCity& city, const QDateTime& utc);

    QTableWidget* grid;
    void refreshTimes();

protected:
    void FormShow() override;

private:
    QTimer* timer_;
};

} // namespace vadu::admin
