#pragma once

#include "frontdesk/boards/TSY_BoardPage.h"

namespace vadu::frontdesk {

// "手牌开单": the wristband board. Opens, orders on, checks out, takes deposits on, changes or
// cancels the visit bills of the wristbands, and rents lockers for them. The order desk's
// dialogs are reached through the shell's registry.
class TSY_ShouPaiKaiDan : public TSY_BoardPage {
    Q_OBJECT

public:
    explicit TSY_ShouPaiKaiDan(QWidget* parent = nullptr);

    void btnKDClick();
    void btnKDCancelClick();
    void btnGHSPClick();

    // "TSY_SPKDDlg" for a wristband (nothing for an empty code).
    void OpenBillOpening(const QString& wristband) override;

protected:
    QString refreshRateColumn() const override { return QStringLiteral("SPKDRefreshRate"); }
    std::vector<std::pair<QString, QColor>> legend() const override;
    void runAction(BoardAction action) override;
    bool actionAvailable(BoardAction action) const override;
    void resetBeforeRefresh() override;
};

} // namespace vadu::frontdesk
