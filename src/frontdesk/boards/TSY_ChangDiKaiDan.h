#pragma once

#include "frontdesk/boards/TSY_BoardPage.h"

namespace vadu::frontdesk {

// "场地开单": the venue board. Opens venue bills (TSY_CDKDDlg), books venues
// (TSY_ChangDiOrderDlg), orders on and checks out the bills through the order desk's dialogs,
// takes deposits, rents lockers for the bills and changes their venue or locker.
class TSY_ChangDiKaiDan : public TSY_BoardPage {
    Q_OBJECT

public:
    explicit TSY_ChangDiKaiDan(QWidget* parent = nullptr);

    void btnKDClick();
    void btnYuDingClick();
    void btnGHSPClick();
    // 更换储柜 asks for the right first on this board.
    void btnGHWGClick();

    // TSY_CDKDDlg for a venue code (nothing for an empty code).
    void OpenBillOpening(const QString& venue) override;

protected:
    QString refreshRateColumn() const override { return QStringLiteral("CDKDRefreshRate"); }
    std::vector<std::pair<QString, QColor>> legend() const override;
    void runAction(BoardAction action) override;
    void resetBeforeRefresh() override;

private:
    bool hasRight();
};

} // namespace vadu::frontdesk
