/*
 * Builds the member record page's widgets: the title line with the registration time and user, the
 * basic tab, the detail tab and the second photo tab. Each builder makes its editors through the
 * shared BoundEditors, so they are bound to the page's dataset. It returns a struct holding the
 * widgets that still need wiring, such as the back, write-card and card-type buttons and each
 * picture's load and drop buttons. Picture slots are named "img" plus their HY_Photo column, and
 * their structs carry that column beside the slot.
 */
#include "members/pages/MemberRecordTabs.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/FormGrid.h"
#include "framework/pages/HobbyChecklists.h"
#include "framework/pages/PersonPicks.h"
#include "framework/pages/PictureSlot.h"
#include "members/cards/EditKeys.h"
#include "members/rules/MemberChoices.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::members {

namespace {

// The picture slot of `column`, named "img" + column.
framework::PictureSlot* pictureLabel(QWidget* parent, const QString& column,
                                     const QString& hint = {}) {
    // The hint goes to the slot itself; only the basic tab's photo passes one, the recommended
    // size.
    auto* picture = new framework::PictureSlot(hint, parent);
    picture->setObjectName(QStringLiteral("img") + column);
    return picture;
}

// The two columns of each staff pick list, work number and name, shared by the consultant, trainer
// and sales picks.
const QStringList kStaffCaptions{QStringLiteral("工号"), QStringLiteral("姓名")};

} // namespace

RecordTitle buildRecordTitle(framework::BoundEditors& edits, const QString& caption,
                             QWidget* parent) {
    auto* title = new QHBoxLayout;
    auto* text = new QLabel(caption, parent);
    text->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    title->addWidget(text);
    title->addStretch(1);
    title->addWidget(new QLabel(QStringLiteral("登记时间"), parent));
    QLineEdit* created = shownEdit(edits, parent, QStringLiteral("CreateDateTime"), shownDateTime);
    // Wide enough to show a date and minute as "0000-00-00 00:00" in this font, plus 16 pixels of
    // room.
    created->setMinimumWidth(
        created->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 16);
    title->addWidget(created);
    title->addWidget(new QLabel(QStringLiteral("登记用户"), parent));
    QLineEdit* creator = edits.text(parent, QStringLiteral("CreateUser"));
    // The creator is made read-only on the dataset field itself, not just on the edit.
    edits.dataSet()->field(QStringLiteral("CreateUser")).setReadOnly(true);
    title->addWidget(creator);
    auto* back = new QPushButton(QStringLiteral("返回"), parent);
    back->setObjectName(QStringLiteral("btnBack"));
    title->addWidget(back);
    // The back button is returned unconnected for the page to wire up.
    return {title, back};
}

BasicTab buildBasicTab(framework::BoundEditors& edits, const QString& kind, QWidget* parent) {
    // Value-initialised, so any pointer the builder leaves unset is null.
    BasicTab tab{};
    // The sheet goes into its scroll area while still empty: set afterwards, the area would
    // measure and style the whole filled form once more.
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    // No parent needed: setWidget makes the scroll area own the sheet.
    auto* sheet = new QWidget;
    scroll->setWidget(sheet);
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Three label/editor pairs to a line fill grid columns 0 to 5, leaving column 6 for the photo.
    framework::FormGrid form(grid, sheet, 3);
    auto text = [&](const char* field) { return edits.text(sheet, QString::fromLatin1(field)); };
    auto shown = [&](const char* field, ShownText how) {
        return shownEdit(edits, sheet, QString::fromLatin1(field), std::move(how));
    };
    // A card's amounts, points and counts, as their columns' kinds show them.
    auto number = [&](const char* field) {
        return shown(field, shownByKind(QString::fromLatin1(field)));
    };
    auto picked = [&](const framework::CodePick& pick) { return edits.picked(sheet, pick); };

    tab.memberName = text("MemberName");
    form.add(QStringLiteral("会员姓名"), tab.memberName, true);
    // The document types and ethnic groups are dictionaries of another page: read each time
    // the list drops down.
    form.add(QStringLiteral("证件类型"),
             edits.dictionary(sheet, QStringLiteral("Certificate_ID"),
                              framework::choicesFromSql(
                                  QStringLiteral("SELECT Certificate_ID, Certificate_Nm FROM "
                                                 "sys_certificate WHERE COALESCE(isStop, 'n') = "
                                                 "'n' ORDER BY OrderID NULLS FIRST"),
                                  {{QStringLiteral("1"), QStringLiteral("身份证")}})));
    tab.idNumber = text("IDNumber");
    // A copy of the pointer is captured because tab is local and returned by value, so a lambda
    // holding tab by reference would outlive it; Enter in the name then moves focus to the
    // document number.
    QLineEdit* idNumber = tab.idNumber;
    onEnter(tab.memberName, [idNumber] { idNumber->setFocus(); });
    form.add(QStringLiteral("证件号码"), tab.idNumber);
    form.add(QStringLiteral("出生日期"), edits.date(sheet, QStringLiteral("Birthday")));
    // Sex uses the fixed codes of sexChoices, unlike the document types and ethnic groups read
    // from the database.
    form.add(QStringLiteral("性别"), edits.choice(sheet, QStringLiteral("Sex"), sexChoices()));
    form.add(
        QStringLiteral("民族"),
        edits.dictionary(sheet, QStringLiteral("MZ_Code"),
                         framework::choicesFromSql(QStringLiteral(
                             "SELECT MZ_Code, MZ_Name FROM sys_MinZu ORDER BY OrderID NULLS FIRST, "
                             "MZ_Code"))));
    // Country, then the household province, city and district; the false argument picks the
    // household fields.
    form.add(QStringLiteral("国籍"), picked(framework::countryPick()));
    form.add(QStringLiteral("省份"), picked(framework::provincePick(false)));
    form.add(QStringLiteral("城市"), picked(framework::cityPick(false)));
    form.add(QStringLiteral("地区"), picked(framework::districtPick(false)));
    form.add(QStringLiteral("户籍地址"), text("HJAddress"));
    form.add(QStringLiteral("婚姻状况"),
             edits.choice(sheet, QStringLiteral("MaritalStatus"), maritalChoices()));
    // The current-address pickers mirror the household ones with true, each writing its own
    // fields.
    form.add(QStringLiteral("现居省份"), picked(framework::provincePick(true)));
    form.add(QStringLiteral("现居城市"), picked(framework::cityPick(true)));
    form.add(QStringLiteral("现居地区"), picked(framework::districtPick(true)));
    form.add(QStringLiteral("现居地址"), text("XJAddress"));
    form.add(QStringLiteral("手机号码"), text("Mobile"));
    form.add(QStringLiteral("固定电话"), text("DianHua"));
    form.add(QStringLiteral("电话分机"), text("DHFenJi"));
    form.add(QStringLiteral("QQ号码"), text("QQ"));
    // Along with the member name, the chip code, card number and card type get the required mark.
    form.add(QStringLiteral("卡芯号"), text("ChipCode"), true);
    {
        auto* box = new QWidget(sheet);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        // The card-number edit takes the spare width, with the write-card button at its right,
        // returned unconnected in writeCard.
        line->addWidget(edits.text(box, QStringLiteral("CardCode")), 1);
        tab.writeCard = new QToolButton(box);
        tab.writeCard->setObjectName(QStringLiteral("btnWriteCard"));
        tab.writeCard->setText(QStringLiteral("写卡"));
        tab.writeCard->setToolTip(QStringLiteral("写卡"));
        line->addWidget(tab.writeCard);
        form.add(QStringLiteral("会员卡号"), box, true);
    }
    {
        // The card type is picked, or its code typed and looked up in the picker's list (the
        // page does the look-up).
        const framework::CodeWithName type = edits.codeWithName(
            sheet, QStringLiteral("CardTypeCode"), QStringLiteral("CardTypeName"));
        // Named so it can be found by this name; no pick list is connected here, the button is
        // handed out as pickCardType.
        type.button->setObjectName(QStringLiteral("edtCardTypeCodeButton"));
        tab.pickCardType = type.button;
        form.add(QStringLiteral("卡类型"), type.box, true);
    }
    // The password edit is bound to no field, so it never shows a stored value; what is typed is
    // read from tab.password.
    tab.password = new QLineEdit(sheet);
    tab.password->setObjectName(QStringLiteral("edtCardPwd"));
    tab.password->setEchoMode(QLineEdit::Password);
    tab.password->setPlaceholderText(QStringLiteral("输入则设置新密码"));
    form.add(QStringLiteral("会员密码"), tab.password);
    QLineEdit* status = edits.text(sheet, QStringLiteral("CardStatusName"));
    // Card status is shown only: its dataset field is read-only.
    edits.dataSet()->field(QStringLiteral("CardStatusName")).setReadOnly(true);
    form.add(QStringLiteral("卡状态"), status);
    form.add(QStringLiteral("卡余额"), number("CardYuE"));
    form.add(QStringLiteral("卡积分"), number("CardJiFen"));
    form.add(QStringLiteral("累计充值"), number("CZMoneyTotal"));
    form.add(QStringLiteral("累计消费"), number("XFMoneyTotal"));
    form.add(QStringLiteral("累计积分"), number("JiFenTotal"));
    // Kind "2" pages add the remaining count, recharge count and spend count.
    if (kind == QLatin1String("2")) {
        form.add(QStringLiteral("卡余次"), number("CardTime"));
        form.add(QStringLiteral("充值次数"), number("CZTimeTotal"));
        form.add(QStringLiteral("消费次数"), number("XFTimeTotal"));
    }
    // Every kind but "1" shows this period's and the total membership fee, so kind "2" pages get
    // both the count and the fee rows.
    if (kind != QLatin1String("1")) {
        form.add(QStringLiteral("本期会费"), number("CardShipFree"));
        form.add(QStringLiteral("累计会费"), number("ShipFreeTotal"));
    }
    form.add(QStringLiteral("发卡日期"), edits.date(sheet, QStringLiteral("FkDate")));
    form.add(QStringLiteral("有效日期"), edits.date(sheet, QStringLiteral("CardEndDate")));
    form.add(QStringLiteral("启用日期"), shown("CardStartDate", shownDate));
    // Start date and last spend time are shown, not edited, unlike the issue and end dates above.
    form.add(QStringLiteral("最后消费时间"), shown("LastXFDateTime", shownDateTime));
    // The staff picks differ only in the HR_Personnel flag they require (isConsultant, isTrainer
    // or isSale), with COALESCE treating a null flag as 'n'.
    form.add(QStringLiteral("会籍顾问"),
             picked({.field = "ConsultantPnl",
                     .nameField = "ConsultantPame",
                     .sql = "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isConsultant, "
                            "'n') = 'y'",
                     .captions = kStaffCaptions}));
    form.add(QStringLiteral("私人教练"),
             picked({.field = "TrainerPnl",
                     .nameField = "TrainerPname",
                     .sql = "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isTrainer, 'n') "
                            "= 'y'",
                     .captions = kStaffCaptions}));
    form.add(QStringLiteral("销售员"),
             picked({.field = "SalePnl",
                     .nameField = "SalePname",
                     .sql = "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isSale, 'n') = 'y'",
                     .captions = kStaffCaptions}));
    {
        // The overdraft tick box and its limit share one grid cell; the limit is an unsigned money
        // number captioned 透支额度.
        auto* box = new QWidget(sheet);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        auto* overdraft = new QCheckBox(QStringLiteral("允许透支"), box);
        framework::bindCheckBox(overdraft, edits.dataSet(), QStringLiteral("isOverdraft"));
        QLineEdit* limit = edits.number(box, QStringLiteral("Overdraft"),
                                        framework::unsignedMoneyRule(QStringLiteral("透支额度")));
        line->addWidget(overdraft);
        line->addWidget(new QLabel(QStringLiteral("额度"), box));
        line->addWidget(limit, 1);
        form.add(QStringLiteral("透支"), box);
    }
    form.add(QStringLiteral("介绍人卡号"), text("JSRCardNumber"));
    form.add(QStringLiteral("备注一"), text("Memo1"));
    form.add(QStringLiteral("备注二"), text("Memo2"));

    // The member photo with its buttons at the right.
    auto* photoBox = new QVBoxLayout;
    tab.photo.column = QStringLiteral("Photo1");
    tab.photo.loadCaption = QStringLiteral("载入照片");
    // The hint in the empty slot and the tool tip both give the recommended size.
    tab.photo.picture =
        pictureLabel(sheet, tab.photo.column, QStringLiteral("最佳尺寸358*441像素"));
    // Half the recommended 358*441 size, rounded down: 358/2 = 179, and 441/2 = 220.5 becomes 220.
    tab.photo.picture->setFixedSize(179, 220);
    tab.photo.picture->setToolTip(QStringLiteral("最佳尺寸358*441像素"));
    photoBox->addWidget(tab.photo.picture);
    auto* buttons = new QHBoxLayout;
    tab.photo.load = new QPushButton(QStringLiteral("载入照片"), sheet);
    tab.photo.drop = new QPushButton(QStringLiteral("删除照片"), sheet);
    auto* scan = new QPushButton(QStringLiteral("扫描证件"), sheet);
    buttons->addWidget(tab.photo.load);
    buttons->addWidget(tab.photo.drop);
    buttons->addWidget(scan); // no scanner is driven: the button does nothing
    photoBox->addLayout(buttons);
    photoBox->addStretch(1);
    // The photo spans from row 0 through form.row(), the line the next editor would go on, so it
    // covers every filled line.
    grid->addLayout(photoBox, 0, 6, form.row() + 1, 1);
    // The empty line below the form takes the extra height, keeping the form at the top.
    grid->setRowStretch(form.row() + 1, 1);
    // Columns 1, 3 and 5 hold the editors; they share the extra width while the label columns keep
    // their size.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    // The scroll area, not the sheet, is the tab's widget.
    tab.widget = scroll;
    return tab;
}

DetailTab buildDetailTab(framework::BoundEditors& edits, QWidget* parent) {
    DetailTab tab{};
    auto* sheet = new QWidget(parent);
    auto* outer = new QVBoxLayout(sheet);
    auto* grid = new QGridLayout;
    // This grid sits in a line with the QR code at its right, and that line sits above the hobby
    // checklists.
    framework::FormGrid form(grid, sheet, 3);
    auto text = [&](const char* field) { return edits.text(sheet, QString::fromLatin1(field)); };
    auto choice = [&](const char* field, const framework::BoundEditors::Items& items) {
        return edits.choice(sheet, QString::fromLatin1(field), items);
    };
    auto measure = [&](const char* field, const QString& caption) {
        return edits.measure(sheet, QString::fromLatin1(field), caption);
    };
    form.add(QStringLiteral("紧急联络人姓名"), text("JJLLRXM"));
    form.add(QStringLiteral("紧急联络人关系"), text("JJLLRGX"));
    form.add(QStringLiteral("紧急联络人电话"), text("JJLLRDH"));
    form.add(QStringLiteral("紧急联络人地址"), text("JJLLRDZ"));
    form.add(QStringLiteral("星座"), choice("XZ", starSignChoices()));
    form.add(QStringLiteral("生肖"), choice("SX", zodiacChoices()));
    form.add(QStringLiteral("身高(cm)"), measure("SG", QStringLiteral("身高(cm)")));
    form.add(QStringLiteral("体重(kg)"), measure("TZ", QStringLiteral("体重(kg)")));
    form.add(QStringLiteral("血型"), choice("XX", bloodGroupChoices()));
    form.add(QStringLiteral("职业"),
             edits.picked(sheet, {.field = "ZYCode",
                                  .nameField = "ZYName",
                                  .sql = "SELECT ZYCode, ZYName FROM Sys_ZY WHERE "
                                         "COALESCE(isStop, 'n') = 'n'",
                                  .captions = {"职业编码", "职业名称"},
                                  .orderBy = "OrderID NULLS FIRST"}));
    // Position's list is narrowed by the row's ZYCode when one is filled, so picking the
    // occupation first shortens it.
    form.add(QStringLiteral("职位"),
             edits.picked(sheet, {.field = "ZWCode",
                                  .nameField = "ZWName",
                                  .sql = "SELECT ZWCode, ZWName FROM Sys_ZW WHERE "
                                         "COALESCE(isStop, 'n') = 'n'",
                                  .captions = {"职位编码", "职位名称"},
                                  .narrowField = "ZYCode",
                                  .narrowColumn = "ZYCode",
                                  .orderBy = "OrderID NULLS FIRST"}));
    form.add(QStringLiteral("宗教信仰"),
             edits.picked(sheet, {.field = "ZJXYCode",
                                  .nameField = "ZJXYName",
                                  .sql = "SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY WHERE "
                                         "COALESCE(isStop, 'n') = 'n'",
                                  .captions = {"宗教信仰编码", "宗教信仰名称"},
                                  .orderBy = "OrderID NULLS FIRST"}));
    form.add(QStringLiteral("传真号码"), text("ChuanZhen"));
    form.add(QStringLiteral("传真分机"), text("CZFenJi"));
    form.add(QStringLiteral("电子邮箱"), text("Email"));
    form.add(QStringLiteral("社保卡号"), text("HealthCardNumber"));
    form.add(QStringLiteral("政治面貌"), choice("PoliticsStatus", politicsChoices()));
    form.add(QStringLiteral("文化程度"), choice("Education_ID", educationChoices()));
    form.add(QStringLiteral("微博"), text("WeiBo"));
    form.add(QStringLiteral("微信"), text("WeiXin"));
    form.add(QStringLiteral("车牌"), text("ChePai"));
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    auto* codeBox = new QVBoxLayout;
    tab.twoCode.column = QStringLiteral("TwoCode");
    tab.twoCode.loadCaption = QStringLiteral("载入二维码");
    tab.twoCode.picture = pictureLabel(sheet, tab.twoCode.column);
    tab.twoCode.picture->setFixedSize(140, 140);
    codeBox->addWidget(tab.twoCode.picture);
    tab.twoCode.load = new QPushButton(QStringLiteral("载入二维码"), sheet);
    tab.twoCode.drop = new QPushButton(QStringLiteral("删除二维码"), sheet);
    codeBox->addWidget(tab.twoCode.load);
    codeBox->addWidget(tab.twoCode.drop);
    codeBox->addStretch(1);
    top->addLayout(codeBox);
    outer->addLayout(top);
    tab.hobbies = new framework::HobbyChecklists(sheet);
    tab.hobbies->setObjectName(QStringLiteral("pgcAiHao"));
    outer->addWidget(new QLabel(QStringLiteral("兴趣爱好"), sheet));
    // The checklists take the height left below the form (stretch 1).
    outer->addWidget(tab.hobbies, 1);
    tab.widget = sheet;
    return tab;
}

// Holds only a picture and its buttons for HY_Photo's Photo2; no dataset field is bound here.
PhotoTab buildPhotoTab(QWidget* parent) {
    PhotoTab tab{};
    auto* sheet = new QWidget(parent);
    auto* layout = new QVBoxLayout(sheet);
    tab.photo.column = QStringLiteral("Photo2");
    tab.photo.loadCaption = QStringLiteral("载入照片");
    tab.photo.picture = pictureLabel(sheet, tab.photo.column);
    // The minimum keeps the second photo large, and stretch 1 lets it grow with the tab.
    tab.photo.picture->setMinimumSize(480, 360);
    layout->addWidget(tab.photo.picture, 1);
    auto* buttons = new QHBoxLayout;
    tab.photo.load = new QPushButton(QStringLiteral("载入照片"), sheet);
    tab.photo.drop = new QPushButton(QStringLiteral("删除照片"), sheet);
    // Unlike the basic tab's photo, this one has a take button, returned unconnected.
    tab.photo.take = new QPushButton(QStringLiteral("拍摄照片"), sheet);
    // The stretch pushes the three buttons to the right.
    buttons->addStretch(1);
    buttons->addWidget(tab.photo.load);
    buttons->addWidget(tab.photo.drop);
    buttons->addWidget(tab.photo.take);
    layout->addLayout(buttons);
    tab.widget = sheet;
    return tab;
}

} // namespace vadu::members
