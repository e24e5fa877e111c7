#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <QString>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::frontdesk {
class VisitQueryPanel;
}

namespace vadu::orderdesk {

// "下单结账": every open bill with the lines of the selected one. From here the cashier opens
// ordering ("下单", a double-click, '+' in the card box) or checkout ("结账", Enter in the card
// box) of a bill under its lock, opens new wristband bills ('+' with a free wristband), and
// sets or clears a bill's lock by hand ("锁单", "解锁").
class TSY_XDJZ : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSY_XDJZ(QWidget* parent = nullptr);

    QLineEdit* edtCardNo;
    QPushButton* btnRefresh;
    QPushButton* dxbrbtn3; // 会员信息
    QPushButton* dxbrbtn4; // 锁单
    QPushButton* dxbrbtn5; // 解锁
    framework::DataGrid* DataGridDBTableView2;
    QLabel* footer;
    framework::DataSet* qryOrderDetail;
    framework::DataGrid* gridOrderDetail;
    frontdesk::VisitQueryPanel* queryPanel;

    // Rebuilds and reruns the list with the query panel's filters.
    void Refresh();

    void readQuery(const TakenCriteria& criteria) override; // 查询 panel's 确定, 刷新(F5), F5
    void dxbrbtn3Click();
    void dxbrbtn4Click();
    void dxbrbtn5Click();
    void edtCardNoEnter();
    void edtCardNoPlus();

    // The openers: each asks the right isItemXiaDan, holds the bill's lock around its dialog
    // and answers false when nothing was opened (a box said why).
    bool OpenOrdering(const QString& vouCode, const QString& mergevouCode);
    bool OpenCheckout(const QString& vouCode, const QString& mergevouCode);
    bool OpenBillOpening(const QString& wristband);

protected:
    // 审核 (下单) opens the ordering of the selected bill, 反审 (结账) its checkout.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openOrdering();
    void openCheckout();
    QString selected(const char* field) const;
    bool openLocked(const char* className, const QVariantMap& inputs, const QString& vouCode);
    void updateActions();
    // "锁单" / "解锁" of the selected bill, then the refresh.
    void setSelectedLock(bool locked);

    // Whether the last opener was refused because another workstation holds the bill's lock.
    bool lastLockedElsewhere_ = false;
};

} // namespace vadu::orderdesk
