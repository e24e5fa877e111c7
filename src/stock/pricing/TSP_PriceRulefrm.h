#pragma once

#include "framework/pages/SetupGridPage.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vadu::stock {

// "计费规则": the charging rules on the left, the edit panel of the current rule on the right
// with its time slots, hour bands and remainder minutes in three grids, each shown only for
// the rule's charging and remainder modes.
class TSP_PriceRulefrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSP_PriceRulefrm(QWidget* parent = nullptr);

    framework::DataSet* qryPriceRuleOfShiDuan;
    framework::DataSet* qryPriceRuleOfHour;
    framework::DataSet* qryMinuteRule;

    QLineEdit* edtCode;
    QLineEdit* edtName;
    QRadioButton* rbBySlot;
    QRadioButton* rbByHour;
    QLineEdit* edtDelay;
    QLineEdit* edtLower;
    QLineEdit* edtHigh;
    QLineEdit* edtOrder;
    QCheckBox* chkStop;
    QRadioButton* rbActualMinutes;
    QRadioButton* rbRemainderTable;
    QGroupBox* gbSlots;
    QGroupBox* gbHours;
    QGroupBox* gbMinutes;

private:
    QWidget* buildPanel();
    QGroupBox* detailBox(const QString& title, framework::DataSet* ds);
    void updateDetailBoxes();
    void beforePostRule(framework::DataSet& ds);
};

} // namespace vadu::stock
