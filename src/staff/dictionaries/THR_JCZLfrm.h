#pragma once

#include "framework/pages/SetupGridPage.h"
#include "staff/dictionaries/PersonnelDictionaries.h"

#include <vector>

class QComboBox;

namespace vadu::staff {

// "基础资料" (the menu's "人事字典"): the six personnel dictionaries, one tab and grid each,
// edited in place. New rows get OrderID 10 (leave types: not a holiday; reward and penalty
// types: a reward); codes are unique per dictionary, and a code in use cannot be deleted.
class THR_JCZLfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit THR_JCZLfrm(QWidget* parent = nullptr);

    framework::DataSet* qryZW;
    framework::DataSet* qryleaveType;
    framework::DataSet* qryChangType;
    framework::DataSet* qryrepuType;
    framework::DataSet* qrydimissType;
    // The reward/penalty kind of the current reward and penalty type.
    QComboBox* rgRpType;

    // The dataset of a dictionary tab, in tab order.
    framework::DataSet* dataSetOf(int tab) const { return dataSets_.at(size_t(tab)); }

protected:
    void FormShow() override;

private:
    void setUp(framework::DataSet* ds, const PersonnelDictionary& dictionary);

    std::vector<framework::DataSet*> dataSets_;
};

} // namespace vadu::staff
