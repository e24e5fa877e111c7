#pragma once

#include "frontdesk/boards/TSY_BoardPage.h"

class QLineEdit;
class QFrame;
class QGroupBox;
class QFormLayout;

namespace vadu::frontdesk {

// "手牌开单": the wristband board. Opens, orders on, checks out, takes deposits on, changes or
// cancels the visit bills of the wristbands, and rents lockers for them. The order desk's
// dialogs are reached through the shell's registry.
class TSY_ShouPaiKaiDan : public TSY_BoardPage {
    Q_OBJECT

public:
    explicit TSY_ShouPaiKaiDan(QWidget* parent = nullptr);

    QLineEdit* edtCardNo;
    QFrame* PgcHint;
    QGroupBox* GJiCi;

    void btnKDClick();
    void btnXDClick();
    void btnJZClick();
    void btnYJClick();
    void btnKDCancelClick();
    void btnCWGZYClick();
    void btnGHSPClick();
    void btnGHWGClick();

    // The bill dialogs, each with the bill lock where the order desk needs it.
    void OpenCheckout(const QString& vouCode, const QString& mergevouCode);
    void OpenOrdering(const QString& vouCode, const QString& mergevouCode);
    void OpenBillOpening(const QString& wristband);

    void edtCardNoChange();
    void edtCardNoEnter();
    void edtCardNoPlus();

    void RoomCanvasObjectMouseEnter(canvas::TGraphObject* object) override;
    // Shows the member panel for a card at a point of the page.
    bool showMemberPanel(const QString& cardCode, const QPoint& at);

protected:
    QString refreshRateColumn() const override { return QStringLiteral("SPKDRefreshRate"); }
    std::vector<std::pair<QString, QColor>> legend() const override;
    void runAction(BoardAction action) override;
    bool actionAvailable(BoardAction action) const override;
    void resetBeforeRefresh() override;
    void addTopBarExtras(QHBoxLayout* bar) override;
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool openBillDialog(const QString& className, const QVariantMap& inputs);
    void openLocked(const QString& className, const QVariantMap& inputs, const QString& vouCode);
    void buildMemberPanel();
    QFormLayout* memberForm_ = nullptr;
    std::map<QString, QLineEdit*> memberFields_;
    class QLabel* photo_ = nullptr;
};

} // namespace vadu::frontdesk
