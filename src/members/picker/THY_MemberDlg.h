#pragma once

#include "framework/screens/TBaseDialog_frm.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::members {

struct MemberPickCriteria;

// "会员资料": finds members by kind, card number, name, ID number, mobile number or card type
// and picks one card. After the dialog returns Accepted the caller reads the four result
// fields (also Qt properties of the same names, for screens that open the dialog through
// the screen catalogue by its class name). Nothing is written.
class THY_MemberDlg : public TBaseDialog_frm {
    Q_OBJECT
    Q_PROPERTY(QString CardCode MEMBER CardCode)
    Q_PROPERTY(QString MemberName MEMBER MemberName)
    Q_PROPERTY(QString CardTypeCode MEMBER CardTypeCode)
    Q_PROPERTY(QString CardTypeName MEMBER CardTypeName)

public:
    explicit THY_MemberDlg(QWidget* parent = nullptr);

    // Shows the window; while a typed card number is looked up (framework::TypedCodeLookup),
    // answers it instead: Accepted with the card's fields when a member has that card.
    int exec() override;

    QString CardCode;
    QString MemberName;
    QString CardTypeCode;
    QString CardTypeName;

    QButtonGroup* grpMemType;
    QLineEdit* edtMemberCode;
    QLineEdit* edtKeRenName;
    QLineEdit* edtIDNumber;
    QLineEdit* edtMobile;
    QLineEdit* edtCardType;
    QLineEdit* edtCardTypeM;
    QPushButton* btnFind;
    framework::DataSet* qryMember;
    framework::DataGrid* grid;

public slots:
    void btnFindClick();
    void edtCardTypeButtonClick();
    void btnOKClick();

protected:
    void FormShow() override;

private:
    // Lists the members `criteria` finds; a database error is shown and answers false.
    bool openMembers(const MemberPickCriteria& criteria);
};

} // namespace vadu::members
