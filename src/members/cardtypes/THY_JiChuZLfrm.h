#pragma once

#include "framework/pages/ListReload.h"
#include "framework/pages/SetupGridPage.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace vadu::members {

// "会员基础资料" (ribbon 会员字典): card types with their gift tiers, the commission tiers,
// item-type discounts and member prices of the types that use them, and the points rule.
// The generic actions act on the grid that has the focus.
class THY_JiChuZLfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit THY_JiChuZLfrm(QWidget* parent = nullptr);

    framework::DataSet* qryTopUpGive;
    framework::DataSet* qryCardType;
    framework::DataSet* qryTopUpTc;
    framework::DataSet* qryItemTypeDiscount;
    framework::DataSet* qryItemSalePrice;
    framework::DataSet* qryPointRule;

    QTabWidget* pgc = nullptr;
    framework::ShownTab* shownTab_ = nullptr;
    QButtonGroup* dbGrpJiFenRule = nullptr;
    QLineEdit* edtJiFenRate = nullptr;
    QPushButton* btnSave = nullptr;

    // The card-type list of the rule tabs for the tab at `index` (empty on the first and
    // the last tab).
    void pgcChange(int index);
    void btnSaveClick();
    void pickItemType();
    void pickItem();

protected:
    void FormShow() override;

private:
    void setUpCardTypes();
    void setUpRuleTables();
    QWidget* makeRuleTab(framework::DataSet* rules, const QString& pickCaption,
                         void (THY_JiChuZLfrm::*pick)());
    QWidget* makePointsTab();
    void refuseIf(const framework::Check& check);

    std::vector<QSplitter*> listSlots_; // where the shared card-type list sits on each rule tab
    framework::DataGrid* typeList_ = nullptr;
    QWidget* typeListPane_ = nullptr; // the list with its row-count footer
};

} // namespace vadu::members
