#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "members/points/PointsExchange.h"

class QLineEdit;
class QPushButton;

namespace vadu::framework {
class NumberEdit;
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::members {

class CardSlot;

// "积分兑换": loads a member's card, collects gifts with their quantities and writes the
// exchange in one transaction. After a refusal or a failure the card and the list stay.
class THY_MemJfDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit THY_MemJfDlg(QWidget* parent = nullptr);

    QString CardCode; // the loaded card

    CardSlot* cardSlot;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardJiFen;
    QLineEdit* edtCardType;
    QLineEdit* edtDHLP;
    QLineEdit* edtDHLPM;
    int edtJiFen = 0; // points of one piece of the picked gift
    framework::NumberEdit* edtNumber;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    framework::DataSet* mtTmp;
    framework::DataGrid* DataGridDBTableView3;

    // The gifts on offer today: those whose window holds the day and those without one, stopped
    // gifts too (the catalogue keeps the flag; the exchange does not read it).
    static QString giftPickerSql();

    // The picked gift, as the gift picker sets it.
    void setPickedGift(const QString& code, const QString& name, int jiFen);
    // The list as exchange lines.
    QList<ExchangeLine> lines() const;

public slots:
    void edtDHLPButtonClick();
    bool btnAddClick();
    void btnDelClick();
    void btnOKClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vadu::members
