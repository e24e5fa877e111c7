#pragma once

#include "reports/ReportPage.h"

namespace vadu::framework {
class GridFooter;
}

namespace vadu::reports {

// The bill-line lists (项目赠送明细, 项目取消明细, 项目推销提成): the lines of one kind with their
// item, unit, reason, users, the bill's wristband and card and the card's member. They share
// the filters; which of them a page has and which columns they test depends on the kind.
class OrderLinePage : public ReportPage {
    Q_OBJECT

public:
    enum class Kind { Gift, Cancel, Commission };

    OrderLinePage(Kind kind, const QString& caption, QWidget* parent = nullptr);

    framework::TickDateEdit* edtOneBegDate = nullptr;
    framework::TickDateEdit* edtOneEndDate = nullptr;
    framework::TickDateEdit* edtTwoBegDate = nullptr;
    framework::TickDateEdit* edtTwoEndDate = nullptr;
    framework::TickDateEdit* edtThreeBegDate = nullptr; // not on 项目取消明细
    framework::TickDateEdit* edtThreeEndDate = nullptr;
    QLineEdit* edtMemberCode = nullptr;
    QLineEdit* edtMemberName = nullptr;
    QLineEdit* edtKDDH = nullptr;
    QLineEdit* edtJZDH = nullptr; // 项目赠送明细 only
    QLineEdit* edtCZSB = nullptr;
    RadioGroup* grpMemType = nullptr;
    CodePair edtDJYH;
    CodePair edtZSYH; // gift or cancel user (not on 项目推销提成)
    CodePair edtXSY;  // salesperson, 项目推销提成 only
    CodePair edtJZYH; // 项目赠送明细 only
    CodePair edtCardType;
    CodePair edtItem;
    CodePair edtZSYY; // gift or cancel reason (not on 项目推销提成)
    CodePair edtSPH;
    framework::DataGrid* grid = nullptr;
    framework::GridFooter* footer = nullptr;

    void readQuery(const TakenCriteria& criteria) override;

private:
    Kind kind_;
};

// "项目赠送明细": the lines given free.
class TRpt_XMZSfrm : public OrderLinePage {
    Q_OBJECT
public:
    explicit TRpt_XMZSfrm(QWidget* parent = nullptr);
};

// "项目取消明细": the cancelled lines.
class TRpt_XMQXfrm : public OrderLinePage {
    Q_OBJECT
public:
    explicit TRpt_XMQXfrm(QWidget* parent = nullptr);
};

// "项目推销提成": the lines credited to a salesperson with the commission, by salesperson.
class TRpt_XMTxTcfrm : public OrderLinePage {
    Q_OBJECT
public:
    explicit TRpt_XMTxTcfrm(QWidget* parent = nullptr);
};

} // namespace vadu::reports
