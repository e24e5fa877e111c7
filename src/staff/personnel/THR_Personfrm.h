#pragma once

#include "framework/pages/BoundEditors.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "framework/refusal/Refusal.h"
#include "staff/personnel/StaffRecord.h"

#include <QHash>
#include <functional>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QPushButton;
class QTabWidget;

namespace vadu::framework {
class DataGrid;
class HobbyChecklists;
class PictureSlot;
} // namespace vadu::framework

namespace vadu::staff {

class DepartmentTree;
struct StaffEditPanel;
class StaffQueryPanel;

// "人事档案": the staff records of the department selected in the tree, with the query
// panel, the edit panel G1 of four tabs (basic and detailed information, life photo, résumé),
// pictures, hobbies, and the blacklist actions ("列黑名单", "消黑名单" in place of 审核 and
// 反审). Saving goes through saveStaffRecord: pictures, hobbies and the staff row in one
// transaction.
class THR_Personfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit THR_Personfrm(QWidget* parent = nullptr);

    framework::DataSet* qrySec;
    DepartmentTree* tv;
    framework::DataGrid* DataGrid;
    QScrollArea* editArea; // holds G1; hidden until a record is added, edited or opened
    QFrame* G1;
    QTabWidget* pageControl;
    QLineEdit* edtPnl;
    QPushButton* btnPnl; // draws the next "HR" number into an empty staff number
    QLineEdit* edtZJHM;  // identity number: Enter parses it
    QLineEdit* edtMobile;
    framework::PictureSlot* imgPhoto1;
    framework::PictureSlot* imgTwoCode;
    framework::PictureSlot* imgPhoto2;
    QPlainTextEdit* memJianLi;
    framework::HobbyChecklists* hobbies;
    StaffQueryPanel* queryPanel;

    void readQuery(const TakenCriteria& criteria) override;
    void actSaveExecute() override;

    // Buttons of the edit panel.
    void btnPnlClick();
    void parseIdentityNumber();
    void loadPicture(framework::PictureSlot* area);
    void takeLifePhoto();
    void deletePicture(framework::PictureSlot* area);
    void btnBackClick();

    // The edit that a refusal of this field sends the focus to.
    QWidget* editOf(const QString& field) const { return editors_.editorOf(field); }

protected:
    // 审核 puts the staff member on the blacklist, 反审 takes them off.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    // The departments are kept on their own page: one added or renamed there meanwhile shows
    // when this page comes back to the front.
    void PageReturned() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the widgets of the edit panel and connects its buttons and edits; answers G1.
    QFrame* takeEditPanel(const StaffEditPanel& panel);
    // Sends the focus to the edit of a refused field (the mobile number selected).
    void focusField(const QString& field);
    void MainDataAfterInsert(framework::DataSet& ds);
    void MainDataBeforeDelete(framework::DataSet& ds);
    void reloadRow();
    // Saves the record being entered or edited as it stands on the page (saveStaffRecord);
    // a drawn staff number is kept in the row.
    StaffSaveResult saveRecord();
    // MainData's post: saveRecord, a refusal or failure thrown as the post's refusal.
    void postRecord();
    void updateEditing();
    // 列黑名单 (审核) and 消黑名单 (反审): `check` before `question`, then `update`, whose answer
    // is told.
    framework::PageStep blacklistStep(framework::Check (*check)(const QString&),
                                      const QString& question, QString (*update)(const QString&));
    void beginPictureChange();

    framework::BoundEditors editors_;
    bool suspendReload_ = false;
};

} // namespace vadu::staff
