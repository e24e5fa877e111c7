#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "framework/pickers/ReloadingComboBox.h"
#include "members/pages/ShownFields.h"

#include <QMap>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QTabWidget;

namespace vadu::framework {
class DataGrid;
}

namespace vadu::members {

class FingerprintTab;
class MemberCardIssue;
class MemberQueryPanel;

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
    QLineEdit* editOf(const QString& field) const { return edits_.value(field); }
    QLineEdit* edtPwd = nullptr;

    void actInsetExecute() override;
    void actEditExecute() override;
    void actSaveExecute() override;
    void actCancelExecute() override;
    void actDeleteExecute() override;
    void actOKExecute() override;
    // 充值: the recharge dialog of the page's kind with the current card preset.
    void actShenHeExecute() override;

    // Reruns the list with the panel's filters; returns to `card` when it is listed.
    void runQuery(const QString& card = {});
    // Shows the record panel on its first tab.
    void showRecord();
    void btnBackClick();
    // Decodes the resident identity-card number of the row being edited (Enter in 证件号码).
    void decodeIdNumber();
    void pickCardType();
    void loadImage(const QString& column, const QString& file);
    void clearImage(const QString& column);
    // The write-card button: writes the shown member's card on the workstation's medium.
    QToolButton* btnWriteCard = nullptr;
    void btnWriteCardClick();
    MemberCardIssue* cardIssue() const { return cardIssue_.get(); }
    FingerprintTab* fingerprints() const { return fingerprints_; }

protected:
    void FormShow() override;

private:
    void buildList();
    void buildRecord();
    QWidget* basicTab();
    QWidget* detailTab();
    QWidget* photoTab();
    QWidget* fingerprintTab();
    QWidget* fieldEdit(QWidget* parent, const QString& field, bool readOnly = false);
    QComboBox* choiceEdit(QWidget* parent, const QString& field,
                          const std::vector<std::pair<QString, QString>>& items);
    // A drop-down of a dictionary kept on another page, read again whenever it drops down.
    QComboBox* dictionaryEdit(QWidget* parent, const QString& field,
                              framework::ReloadingComboBox::Source source);
    // A read-only edit showing `field` as `shown` writes it.
    QLineEdit* shownEdit(QWidget* parent, const QString& field, ShownText shown);
    // A code edit with a pick list of `sql` (narrowed to the row's `narrowField` on
    // `narrowColumn` when that is filled, then sorted by `orderBy`) and the name beside it.
    QWidget* pickerEdit(QWidget* parent, const QString& field, const QString& nameField,
                        const QString& sql, const QStringList& captions,
                        const QString& narrowField = {}, const QString& narrowColumn = {},
                        const QString& orderBy = {});
    void showMember();
    void rebuildHobbies();
    void newMemberDefaults();

    QString kind_;
    std::unique_ptr<MemberCardIssue> cardIssue_;
    FingerprintTab* fingerprints_ = nullptr;
    QString validityStart_;
    framework::DataGrid* list_ = nullptr;
    QWidget* record_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* hobbyTabs_ = nullptr;
    MemberQueryPanel* query_ = nullptr;
    QMap<QString, QLineEdit*> edits_;
    QMap<QString, QLabel*> pictures_;
    QMap<QString, QByteArray> pendingImages_; // column → bytes loaded since the member was shown
    QMap<QString, QListWidget*> hobbyLists_;  // hobby group → its check list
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
