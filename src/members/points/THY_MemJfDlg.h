#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "members/points/PointsExchange.h"

class QLineEdit;

namespace vadu::framework {
class LineGatherer;
}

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
    // 兑换礼品 `edtDHLP` (from the gift picker, with the points of one piece), 兑换数量
    // `edtNumber` (kept for the next line), "删除" and the lines grid `DataGridDBTableView3`.
    framework::LineGatherer* gifts;

    // The gifts on offer today: those whose window holds the day and those without one, stopped
    // gifts too (the catalogue keeps the flag; the exchange does not read it).
    static QString giftPickerSql();

    // The picked gift, as the gift picker sets it.
    void setPickedGift(const QString& code, const QString& name, int jiFen);

public slots:
    void edtDHLPButtonClick();
    bool btnAddClick();
    void btnDelClick();
    void btnOKClick();

protected:
    void FormShow() override;
};

} // namespace vadu::members
