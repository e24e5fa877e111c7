#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <QDateTime>

namespace vadu::framework {
class EntryDateEdit;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vadu::framework {
class DataGrid;
class GridFooter;
class NumberEdit;
} // namespace vadu::framework

namespace vadu::orderdesk {

class TrainingQueryPanel;
struct TrainingFilter;

// The purchases list: SQL with the filter's conditions (values into `binds`), newest first.
QString purchaseListSql(const TrainingFilter& filter, QVariantMap& binds);

// "私教购买": lists and filters the purchases of trainer hours, enters a new purchase in its
// entry panel (the card pays it), deletes an unused one with its refund, and opens the trainer
// change, the transfer and the consumption detail of the selected purchase.
class TSY_PrivateTeachfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSY_PrivateTeachfrm(QWidget* parent = nullptr);

    framework::DataGrid* DataGridDBTableView2;
    framework::GridFooter* footer;
    TrainingQueryPanel* queryPanel;

    // The entry panel.
    QGroupBox* pnlEntry;
    QLabel* lblCreated;
    framework::EntryDateEdit* edtvouDate;
    QLineEdit* edtvouCode;
    QLineEdit* edtPnl;
    QToolButton* btnPickPnl;
    QLineEdit* edtPname;
    framework::NumberEdit* edtprice;
    framework::NumberEdit* edtNumber;
    framework::NumberEdit* edtGiveNumber;
    QLineEdit* edtMoney;
    QLineEdit* edtNumberTotal;
    QLineEdit* edtUseNumber;
    QLineEdit* edtwUseNumber;
    QLineEdit* edtCardCode;
    QToolButton* btnPickCard;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardYuE;
    QLineEdit* edtCardTypeName;
    QLineEdit* edtMemo;
    QPushButton* btnBack;

    bool isEntering() const { return entering_; }

    void readQuery(const TakenCriteria& criteria) override;
    void actInsetExecute() override;
    void actSaveExecute() override;
    void actCancelExecute() override;

    // Looks the number up for the entry (card or chip number); true when loaded.
    bool LookupPurchaseCard(const QString& number);
    // The trainer pick list; true when one was taken.
    bool PickTrainer();
    // The consumption detail of the selected purchase (when it has used hours).
    void OpenDetail();

protected:
    // 删除 deletes an unused purchase; 审核 (更换) and 反审 (转让) open their dialogs.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    // 更换 and 转让 of the current purchase; the list is read again after either.
    void openChange();
    void openTransfer();
    void updateAmounts();
    void endEntry();
    void setEntryActions();
    void clearCard();

    bool entering_ = false;
    QDateTime entryStarted_;
    QString loadedCard_;
};

} // namespace vadu::orderdesk
