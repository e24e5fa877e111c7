#pragma once

#include "framework/pages/BoundEditors.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "members/pages/MemberPictures.h"

#include <memory>

class QLineEdit;
class QToolButton;
class QTabWidget;

namespace vadu::framework {
class DataGrid;
class HobbyChecklists;
} // namespace vadu::framework

namespace vadu::members {

class FingerprintTab;
class MemberCardIssue;
class MemberQueryPanel;
struct RecordPicture;

// The member records page of one card kind: "储值卡会员" (kind "1"), "计次卡会员" ("2"),
// "时段卡会员" ("3"). A list of the kind's members with footer sums; a record panel (基本信息,
// 详细信息, 生活彩照, 指纹登记) shown while a member is added, edited or opened; the query
// panel's filters. Reads go through HY_MemberView; the save and delete are the member
// operations (one transaction each).
class THY_Memberfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    THY_Memberfrm(const QString& kind, const QString& caption, QWidget* parent = nullptr);
    ~THY_Memberfrm() override;

    const QString& kind() const { return kind_; }
    framework::DataGrid* listGrid() const { return list_; }
    QWidget* recordPanel() const { return record_; }
    QTabWidget* recordTabs() const { return tabs_; }
    MemberQueryPanel* queryPanel() const { return query_; }
    QLineEdit* editOf(const QString& field) const { return edits_.edit(field); }
    QLineEdit* edtPwd = nullptr;

    void actInsetExecute() override;
    void actEditExecute() override;
    void actSaveExecute() override;
    void actCancelExecute() override;
    void readQuery(const TakenCriteria& criteria) override;

    // Runs the page's query (runQuery) and returns to `card` when it is listed.
    bool runQueryAt(const QString& card);
    // Shows the record panel on its first tab.
    void showRecord();
    void btnBackClick();
    // Decodes the resident identity-card number of the row being edited (Enter in 证件号码).
    void decodeIdNumber();
    void pickCardType();
    // Looks up a 卡类型 code typed into its box (Enter, leaving the box, or the save) in the
    // list the picker shows, and takes it as picked; a code not in that list is refused with
    // the typed text kept. True when nothing typed is left unchecked.
    void loadImage(const QString& column, const QString& file);
    void clearImage(const QString& column);
    // The write-card button: writes the shown member's card on the workstation's medium.
    QToolButton* btnWriteCard = nullptr;
    void btnWriteCardClick();
    MemberCardIssue* cardIssue() const { return cardIssue_.get(); }
    FingerprintTab* fingerprints() const { return fingerprints_; }

protected:
    // 删除: the member and everything of the card, after "您确定需要删除此会员所有的相关数据吗？";
    // 审核 (充值): the recharge dialog of the page's kind with the current card preset.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    QString returnTo_; // the card the next run of the query returns to
    framework::PageStep deleteStep();
    // The recharge dialog of the page's kind for the current card; the list is read again
    // after a recharge.
    void openRecharge();
    void buildList();
    void buildRecord();
    QWidget* fingerprintTab(QWidget* parent);
    // Loads, drops (and takes with the camera) the slot's picture while the row is edited.
    void wirePicture(const RecordPicture& slot);
    void showMember();
    void showHobbies();
    // Takes a card type as picked: its code and name, and the end date it gives.
    void applyCardType(const QString& code, const QString& name, const QVariant& validMonths);

    QString kind_;
    std::unique_ptr<MemberCardIssue> cardIssue_;
    FingerprintTab* fingerprints_ = nullptr;
    QString validityStart_;
    framework::DataGrid* list_ = nullptr;
    QWidget* record_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    framework::HobbyChecklists* hobbies_ = nullptr;
    MemberQueryPanel* query_ = nullptr;
    framework::BoundEditors edits_;
    MemberPictures pictures_;
};

// "计次卡会员".
class THY_JiCiCardfrm : public THY_Memberfrm {
    Q_OBJECT
public:
    explicit THY_JiCiCardfrm(QWidget* parent = nullptr)
        : THY_Memberfrm(QStringLiteral("2"), QStringLiteral("计次卡会员"), parent) {}
};

// "时段卡会员".
class THY_ShiDuanCardfrm : public THY_Memberfrm {
    Q_OBJECT
public:
    explicit THY_ShiDuanCardfrm(QWidget* parent = nullptr)
        : THY_Memberfrm(QStringLiteral("3"), QStringLiteral("时段卡会员"), parent) {}
};

} // namespace vadu::members
