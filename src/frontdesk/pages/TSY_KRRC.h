#pragma once

#include "frontdesk/pages/VisitListPage.h"

#include <functional>
#include <optional>

class QPushButton;

namespace vadu::frontdesk {

class MemberInfoPanel;

// "会员入场": admits members by card (checks, the wristband and password prompts, then one
// transaction), lists the members inside, shows the admitted member's panel, cancels an entry
// ("删除") and opens the member detail dialog on a double-click.
class TSY_KRRC : public VisitListPage {
    Q_OBJECT

public:
    explicit TSY_KRRC(QWidget* parent = nullptr);

    QPushButton* btnReadCard;
    MemberInfoPanel* pnlInfo;

    // The one-line prompt (TFrmPub_Keyboard): the confirmed text, nothing when cancelled.
    // Tests replace it.
    std::function<std::optional<QString>(const QString& prompt)> promptInput;

    // Entry fee, entry uses and the texts of 200150, 100100, 200170 as loaded at show.
    double entryFee = 0;
    double entryUses = 0;
    QString entryFeeText, reasonSetting, firstEntrySetting;

    void AdmitMemberByCard();
    void RefreshList() override;
    // Double-click on a visit: the member detail dialog of its card.
    void showMemberDetail(int row);

protected:
    // 删除 cancels the current entry: an approver without the bill-cancel right, the unpaid
    // lines' refusal, "确定要取消单号[…]吗?", a reason where the club asks for one.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    void submitCode() override { AdmitMemberByCard(); }

private:
    void btnReadCardClick();
    void loadSettings();
};

} // namespace vadu::frontdesk
