/*
 * Runs the "会员资料" picker dialog. The search form's kind radio buttons and text boxes fill a
 * MemberPickCriteria, and openMembers turns it into the query and reopens the read-only qryMember
 * dataset behind the grid. btnOKClick copies the current row's card code, member name and card
 * type into the result fields, then accepts. FormShow searches at once, so the window opens with a
 * list. exec skips the window when a typed card number is pending and answers it from the same
 * query.
 */
#include "members/picker/THY_MemberDlg.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "members/picker/MemberPickCriteria.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataSet;

THY_MemberDlg::THY_MemberDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setWindowTitle(QStringLiteral("会员资料"));
    resize(980, 600);
    auto* layout = new QVBoxLayout(RzPanel1);

    auto* search = new QFrame(RzPanel1);
    search->setFrameShape(QFrame::StyledPanel);
    auto* form = new QGridLayout(search);
    auto* kinds = new QHBoxLayout;
    // Button ids follow the order of kindNames. Id 0 is 全部, and ids 1 to 3 equal the MemberType
    // codes "1", "2" and "3" that btnFindClick passes on.
    grpMemType = new QButtonGroup(this);
    const QStringList kindNames = {QStringLiteral("全部"), QStringLiteral("储值卡"),
                                   QStringLiteral("计次卡"), QStringLiteral("时段卡")};
    for (int i = 0; i < kindNames.size(); ++i) {
        auto* b = new QRadioButton(kindNames.at(i), search);
        grpMemType->addButton(b, i);
        kinds->addWidget(b);
    }
    // With 全部 checked the first search does not narrow by kind.
    grpMemType->button(0)->setChecked(true);
    kinds->addStretch(1);
    form->addLayout(kinds, 0, 0, 1, 6);

    const auto edit = [search](const QString& name) {
        auto* e = new QLineEdit(search);
        e->setObjectName(name);
        return e;
    };
    edtMemberCode = edit(QStringLiteral("edtMemberCode"));
    edtKeRenName = edit(QStringLiteral("edtKeRenName"));
    edtIDNumber = edit(QStringLiteral("edtIDNumber"));
    edtMobile = edit(QStringLiteral("edtMobile"));
    edtCardType = edit(QStringLiteral("edtCardType"));
    // edtCardTypeM only shows the picked name. It stays disabled and takes no part in the search.
    edtCardTypeM = edit(QStringLiteral("edtCardTypeM"));
    edtCardTypeM->setEnabled(false);
    QAction* pickType = framework::addPickIcon(edtCardType);
    connect(pickType, &QAction::triggered, this, &THY_MemberDlg::edtCardTypeButtonClick);
    // Typing in the code box drops the picked name, so a name is never shown beside a code it does
    // not belong to.
    connect(edtCardType, &QLineEdit::textEdited, edtCardTypeM, &QLineEdit::clear);
    // A caption goes in grid column col*2 and its box in col*2+1, so col 2 uses columns 4 and 5.
    // On row 2 the name box (column 4) and btnFind (column 5) fill the slots a third pair would
    // take.
    const auto place = [form, search](const QString& caption, QWidget* w, int row, int col) {
        form->addWidget(new QLabel(caption, search), row, col * 2, Qt::AlignRight);
        form->addWidget(w, row, col * 2 + 1);
    };
    place(QStringLiteral("会员卡号"), edtMemberCode, 1, 0);
    place(QStringLiteral("会员姓名"), edtKeRenName, 1, 1);
    place(QStringLiteral("证件号码"), edtIDNumber, 1, 2);
    place(QStringLiteral("手机号码"), edtMobile, 2, 0);
    place(QStringLiteral("卡类型"), edtCardType, 2, 1);
    form->addWidget(edtCardTypeM, 2, 4);
    btnFind = new QPushButton(QStringLiteral("检索"), search);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setAutoDefault(false);
    form->addWidget(btnFind, 2, 5);
    connect(btnFind, &QPushButton::clicked, this, &THY_MemberDlg::btnFindClick);
    layout->addWidget(search);

    qryMember = new DataSet(this, QStringLiteral("qryMember"));
    qryMember->setReadOnly(true);
    qryMember->setDisplayLabels({{"CardCode", "会员卡号"},
                                 {"CardTypeCode", "卡类型编码"},
                                 {"CardTypeName", "卡类型"},
                                 {"CardStatusName", "卡状态"},
                                 {"SexName", "性别"},
                                 {"MemberName", "姓名"},
                                 {"CardYuE", "卡余额"},
                                 {"CardJiFen", "卡积分"},
                                 {"isOverdraft", "允许透支"},
                                 {"IDNumber", "证件号码"},
                                 {"Mobile", "移动号码"},
                                 {"FkDate", "发卡日期"},
                                 {"CardStartDate", "启用日期"},
                                 {"CardEndDate", "卡有效期"},
                                 {"LastXFDateTime", "最后消费日期"}});
    qryMember->field(QStringLiteral("isOverdraft")).setFlagValues("y", "n");
    qryMember->field(QStringLiteral("CardYuE")).setGrouping(true);
    qryMember->field(QStringLiteral("CardEndDate")).setDateFormat("yyyy-MM-dd");
    // Fields are narrowed after every open because the statement selects more columns than the
    // grid shows. Hidden ones stay readable: btnOKClick still reads CardTypeCode.
    qryMember->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({"CardCode", "CardStatusName", "MemberName", "SexName", "CardTypeName",
                          "Mobile", "isOverdraft", "CardYuE", "CardJiFen", "CardEndDate",
                          "IDNumber"});
    });
    grid = new framework::DataGrid(qryMember, RzPanel1);
    grid->setObjectName(QStringLiteral("DataGridDBTableView1"));
    layout->addWidget(grid, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(grid, footer);
    footer->addStretch(1);
    framework::addSumFooter(grid, footer, {QStringLiteral("CardYuE"), QStringLiteral("CardJiFen")});
    layout->addLayout(footer);

    // Activating a row and pressing OK do the same thing: both take the current row.
    connect(grid, &framework::DataGrid::rowActivated, this, &THY_MemberDlg::btnOKClick);
    connect(btnOK, &QPushButton::clicked, this, &THY_MemberDlg::btnOKClick);
}

int THY_MemberDlg::exec() {
    // A card number typed into a box this window picks for is looked up among the members
    // without showing the window: the card it is, exactly, or none.
    framework::TypedCodeLookup* typed = framework::TypedCodeLookup::pending();
    if (!typed)
        return TBaseDialog_frm::exec();
    MemberPickCriteria c;
    c.cardCode = typed->code();
    // openMembers has already shown a database error here, so the lookup simply answers Rejected.
    if (!openMembers(c))
        return Rejected;
    // rowOf gets the dataset and the CardCode column index. A negative row (no match) or a failed
    // move both answer Rejected.
    const int row = typed->rowOf(*qryMember, qryMember->fieldIndex(QStringLiteral("CardCode")));
    if (row < 0 || !qryMember->moveTo(row))
        return Rejected;
    // btnOKClick fills the result fields from the found row and calls accept, so result() is
    // Accepted here.
    btnOKClick();
    return result();
}

void THY_MemberDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // The search runs on every show with the form as it stands. With the defaults this lists
    // members of every kind.
    btnFindClick();
}

void THY_MemberDlg::btnFindClick() {
    MemberPickCriteria c;
    const int kind = grpMemType->checkedId();
    // Ids 1 to 3 become "1" to "3". Id 0 (全部), or -1 when no button is checked, leaves memberType
    // empty, and memberPickQuery then skips it.
    if (kind > 0)
        c.memberType = QString::number(kind);
    c.cardCode = edtMemberCode->text();
    c.memberName = edtKeRenName->text();
    c.idNumber = edtIDNumber->text();
    c.mobile = edtMobile->text();
    // The card type code is taken as typed and matched exactly. The disabled name box plays no
    // part.
    c.cardTypeCode = edtCardType->text();
    openMembers(c);
    grid->fitColumns();
}

bool THY_MemberDlg::openMembers(const MemberPickCriteria& criteria) {
    const MemberPickQuery q = memberPickQuery(criteria, db::Database::dialect());
    // The dataset is closed before its SQL changes. clearParams drops binds left from an earlier
    // search, such as a name prefix that is no longer typed.
    qryMember->close();
    qryMember->setSql(q.sql);
    qryMember->clearParams();
    for (auto it = q.binds.cbegin(); it != q.binds.cend(); ++it)
        qryMember->setParam(it.key(), it.value());
    // Only DbError is caught. The dataset then stays closed, and other exceptions pass on to the
    // caller.
    try {
        qryMember->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
    return true;
}

void THY_MemberDlg::edtCardTypeButtonClick() {
    // Stopped card types are offered too: their members can still be found.
    if (!PickFromSql(QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType "
                                    "ORDER BY OrderID NULLS FIRST"),
                     {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")}, {0, 1}))
        return;
    // PickValues holds the picked row's columns in the order {0, 1} asked for: the code, then the
    // name.
    edtCardType->setText(PickValues.value(0).toString());
    edtCardTypeM->setText(PickValues.value(1).toString());
}

void THY_MemberDlg::btnOKClick() {
    // With no open dataset or no current row (an empty list), the four fields are cleared and the
    // dialog still accepts. So Accepted can come with an empty CardCode.
    const bool row = qryMember->isActive() && qryMember->hasCurrent();
    CardCode = row ? qryMember->text(QStringLiteral("CardCode")) : QString();
    MemberName = row ? qryMember->text(QStringLiteral("MemberName")) : QString();
    CardTypeCode = row ? qryMember->text(QStringLiteral("CardTypeCode")) : QString();
    CardTypeName = row ? qryMember->text(QStringLiteral("CardTypeName")) : QString();
    accept();
}

} // namespace vadu::members
