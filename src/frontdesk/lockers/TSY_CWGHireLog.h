#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <QDate>
#include <QVariantMap>
#include <optional>

class QButtonGroup;
class QLineEdit;

namespace vadu::framework {
class DateFilter;
}
namespace vadu::stock {
class PickerEdit;
}

namespace vadu::frontdesk {

// The filters of "租用查询"; an empty value adds no condition.
struct HireLogFilter {
    std::optional<QDate> hireFrom, hireTo, stopFrom, stopTo;
    int cardKind = 0; // 0 全部, 1 储值卡, 2 计次卡, 3 时段卡
    QString cardCode, memberName, createUser, cardTypeCode, lockerTypeCode, lockerCode;
};

// The list's statement and its bound values: every rental with member, card type, locker,
// locker type and shift names, newest number first.
std::pair<QString, QVariantMap> hireLogQuery(const HireLogFilter& filter);

// "租用查询": the locker rentals, open and ended, with their filters and sums of rent.
class TSY_CWGHireLog : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSY_CWGHireLog(QWidget* parent = nullptr);

    framework::DateFilter* dtpHireFrom;
    framework::DateFilter* dtpHireTo;
    framework::DateFilter* dtpStopFrom;
    framework::DateFilter* dtpStopTo;
    QButtonGroup* rgCardKind;
    QLineEdit* edtCardCode;
    QLineEdit* edtMemberName;
    stock::PickerEdit* edtDJYH;
    stock::PickerEdit* edtCardType;
    stock::PickerEdit* edtCWGLX;
    stock::PickerEdit* edtCWG;

    HireLogFilter currentFilter() const;
    void readQuery(const TakenCriteria& criteria) override;

protected:
    void FormShow() override;
};

} // namespace vadu::frontdesk
