/*
 * Builds the edit panel of the staff record. buildStaffEditPanel creates frame G1, adds the head
 * row, then adds the 基本信息, 详细信息, 生活彩照 and 个人简历 tabs in that order. Each builder stores the widgets
 * the page must reach in the StaffEditPanel it is given. Field editors are made through
 * BoundEditors, which binds each one to its data set by field name. The tab pages are parentless
 * until addTab takes them, and the frame itself has no parent, so the caller must place or delete
 * it.
 */
#include "staff/personnel/StaffEditPanel.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/BoundEditors.h"
#include "framework/pages/FormGrid.h"
#include "framework/pages/HobbyChecklists.h"
#include "framework/pages/PersonPicks.h"
#include "framework/pages/PictureSlot.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/ReloadingComboBox.h"
#include "staff/personnel/StaffCodes.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::staff {

namespace {

// Copies the code list's elements into editor items in list order.
framework::BoundEditors::Items itemsOf(const CodeList& codes) {
    return {codes.begin(), codes.end()};
}

void buildHead(StaffEditPanel& panel, QVBoxLayout* outer, framework::BoundEditors& edits) {
    framework::DataSet* data = edits.dataSet();
    QFrame* G1 = panel.frame;
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("人事档案"), G1);
    QFont big = title->font();
    // The title is five points larger than the default font, and bold.
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title->setFont(big);
    head->addWidget(title);
    head->addSpacing(24);
    head->addWidget(new QLabel(QStringLiteral("登记日期:"), G1));
    auto* created = new QLineEdit(G1);
    created->setFrame(false);
    created->setMinimumWidth(150);
    // The creation stamp fields are frameless so they read as labels while staying bound to
    // CreateDateTime and CreateUser.
    framework::bindLineEdit(created, data, QStringLiteral("CreateDateTime"));
    head->addWidget(created);
    head->addWidget(new QLabel(QStringLiteral("登记用户:"), G1));
    auto* creator = new QLineEdit(G1);
    creator->setFrame(false);
    creator->setMaximumWidth(90);
    framework::bindLineEdit(creator, data, QStringLiteral("CreateUser"));
    head->addWidget(creator);
    head->addStretch(1);
    auto* pnlLabel = new QLabel(QStringLiteral("工号:"), G1);
    pnlLabel->setStyleSheet(QStringLiteral("color:red; font-weight:bold"));
    head->addWidget(pnlLabel);
    panel.number = new QLineEdit(G1);
    panel.number->setObjectName(QStringLiteral("edtPnl"));
    panel.number->setMaxLength(10);
    panel.number->setStyleSheet(QStringLiteral("color:red"));
    panel.number->setMaximumWidth(120);
    framework::bindLineEdit(panel.number, data, QStringLiteral("pnl"));
    // The staff number is bound directly rather than made by `edits`, so it is registered under
    // "pnl" by hand so that it can be found by field like the other editors.
    edits.remember(QStringLiteral("pnl"), panel.number);
    head->addWidget(panel.number);
    // autoDefault is off on the panel's buttons so that pressing Enter in a field does not press
    // them.
    panel.numberButton = new QPushButton(QStringLiteral("…"), G1);
    panel.numberButton->setObjectName(QStringLiteral("btnPnl"));
    panel.numberButton->setMaximumWidth(28);
    panel.numberButton->setAutoDefault(false);
    head->addWidget(panel.numberButton);
    framework::openPickerByKeys(panel.number, panel.numberButton);
    panel.back = new QPushButton(QStringLiteral("返回"), G1);
    panel.back->setObjectName(QStringLiteral("btnBack"));
    panel.back->setAutoDefault(false);
    head->addWidget(panel.back);
    outer->addLayout(head);
}

// A picture's load and delete buttons, not the default button of the panel.
PictureButtons pictureButtons(framework::PictureSlot* area, const QString& load,
                              const QString& remove, QWidget* parent) {
    PictureButtons b{area, new QPushButton(load, parent), nullptr};
    b.load->setAutoDefault(false);
    // The struct starts with a null delete button, which is created here.
    b.remove = new QPushButton(remove, parent);
    b.remove->setAutoDefault(false);
    return b;
}

QWidget* buildBasicTab(StaffEditPanel& panel, framework::BoundEditors& edits) {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* box = new QWidget(page);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    framework::FormGrid form(grid, box, 4);
    // Only this helper returns its editor, so that callers can name the name, identity and mobile
    // edits.
    auto line = [&](const QString& caption, const char* field, int length, int span = 1) {
        QLineEdit* e = edits.text(box, QString::fromLatin1(field), length);
        form.add(caption, e, false, span);
        return e;
    };
    auto date = [&](const QString& caption, const char* field) {
        form.add(caption, edits.date(box, QString::fromLatin1(field)));
    };
    auto combo = [&](const QString& caption, const char* field, const CodeList& codes) {
        form.add(caption, edits.choice(box, QString::fromLatin1(field), itemsOf(codes)));
    };
    auto picker = [&](const QString& caption, const framework::CodePick& pick) {
        form.add(caption, edits.picked(box, pick));
    };
    panel.name = line(QStringLiteral("员工姓名"), "pname", 20);
    panel.name->setObjectName(QStringLiteral("edtPname"));
    form.add(QStringLiteral("证件类型"),
             edits.dictionary(box, QStringLiteral("Certificate_ID"),
                              framework::choicesFromSql(QStringLiteral(
                                  "SELECT Certificate_ID, Certificate_Nm FROM "
                                  "sys_certificate WHERE isStop = 'n' ORDER BY Certificate_ID"))));
    // The identity edit allows up to 60 characters.
    panel.identity = line(QStringLiteral("证件号码"), "IDNumber", 60);
    panel.identity->setObjectName(QStringLiteral("edtZJHM"));
    date(QStringLiteral("出生日期"), "Birthday");
    combo(QStringLiteral("性别"), "Sex", sexCodes());
    picker(QStringLiteral("国籍"), framework::countryPick());
    // Cities and districts of the province and city of the same address.
    picker(QStringLiteral("省份"), framework::provincePick(false));
    picker(QStringLiteral("城市"), framework::cityPick(false));
    picker(QStringLiteral("地区"), framework::districtPick(false));
    form.add(QStringLiteral("民族"),
             edits.dictionary(box, QStringLiteral("MZ_Code"),
                              framework::choicesFromSql(QStringLiteral(
                                  "SELECT MZ_Code, MZ_Name FROM sys_MinZu ORDER BY MZ_Code"))));
    combo(QStringLiteral("婚姻状况"), "MaritalStatus", maritalCodes());
    form.newRow();
    // After newRow the household address starts on a fresh row and spans 4, the same count given
    // to the FormGrid.
    line(QStringLiteral("户籍地址"), "HJAddress", 200, 4);
    // The true picks are for the current residence, and the false picks above are for the
    // household address.
    picker(QStringLiteral("现居省份"), framework::provincePick(true));
    picker(QStringLiteral("城市"), framework::cityPick(true));
    picker(QStringLiteral("地区"), framework::districtPick(true));
    form.newRow();
    line(QStringLiteral("现居地址"), "XJAddress", 200, 4);
    panel.mobile = line(QStringLiteral("手机号码"), "Mobile", 60);
    panel.mobile->setObjectName(QStringLiteral("edtMobile"));
    line(QStringLiteral("固定电话"), "DianHua", 30);
    line(QStringLiteral("电话分机"), "DHFenJi", 10);
    line(QStringLiteral("QQ号码"), "QQ", 30);
    line(QStringLiteral("备注一"), "Memo1", 200, 2);
    line(QStringLiteral("备注二"), "Memo2", 200, 2);
    // Each pick names the code field that is stored, the name field that is shown, the list's SQL,
    // and the list captions in column order.
    picker(QStringLiteral("部门名称"),
           {.field = "secCode",
            .nameField = "secName",
            .sql = "SELECT secCode, secName FROM HR_sec ORDER BY secCode",
            .captions = {"部门编码", "部门名称"}});
    picker(
        QStringLiteral("员工类别"),
        {.field = "pnlTypeCode",
         .nameField = "pnlTypeName",
         .sql =
             "SELECT pnlTypeCode, pnlTypeName FROM HR_PersonnelType ORDER BY OrderID NULLS FIRST",
         .captions = {"员工类别编码", "员工类别名称"}});
    picker(QStringLiteral("职务类型"),
           {.field = "zwCode",
            .nameField = "zwName",
            .sql = "SELECT zwCode, zwName FROM HR_zw ORDER BY OrderID NULLS FIRST",
            .captions = {"职务编码", "职务名称"}});
    date(QStringLiteral("入职日期"), "EntryDate");
    line(QStringLiteral("合同号"), "htCode", 20);
    date(QStringLiteral("合同日期"), "htBegDate");
    date(QStringLiteral("至"), "htEndDate");
    line(QStringLiteral("考勤卡号"), "KQCardNumber", 30);
    line(QStringLiteral("宿舍房号"), "DormCode", 10);
    line(QStringLiteral("宿舍床位"), "DormBedCode", 10);
    date(QStringLiteral("离职日期"), "didate");
    line(QStringLiteral("离职类别"), "diName", 60);
    form.newRow();
    auto* flags = new QWidget(box);
    auto* flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    // Pairs of a caption and the bound field name for each flag checkbox.
    const char* flagFields[][2] = {
        {"是否会籍顾问", "isConsultant"}, {"是否私人教练", "isTrainer"},
        {"是否销售员", "isSale"},         {"是否陪练员", "isPeiL"},
        {"是否采购员", "isBuyer"},        {"是否列入黑名单", "isBlacklist"}};
    for (const auto& f : flagFields) {
        // The captions are UTF-8 char arrays, so they are converted with fromUtf8. The field names
        // are ASCII, so fromLatin1 is used for them.
        auto* check = new QCheckBox(QString::fromUtf8(f[0]), flags);
        // The checkboxes are bound straight to the data set rather than made through `edits`.
        framework::bindCheckBox(check, edits.dataSet(), QString::fromLatin1(f[1]));
        flagRow->addWidget(check);
    }
    flagRow->addStretch(1);
    // The flag row has no caption and spans the full width of the grid.
    form.add(QString(), flags, false, 4);
    // A stretch below the last row keeps the fields packed at the top.
    grid->setRowStretch(form.row() + 1, 1);
    layout->addWidget(box, 1);
    auto* photoBox = new QGroupBox(QStringLiteral("员工照片"), page);
    auto* photoLayout = new QVBoxLayout(photoBox);
    auto* photo = new framework::PictureSlot(QStringLiteral("最佳尺寸358*441像素"), photoBox);
    photo->setObjectName(QStringLiteral("imgPhoto1"));
    // The slot is half the recommended size: 358 / 2 = 179 and 441 / 2 = 220.5, which is rounded
    // down to 220.
    photo->setFixedSize(179, 220);
    photoLayout->addWidget(photo, 0, Qt::AlignHCenter);
    auto* buttons = new QGridLayout;
    auto* scan = new QPushButton(QStringLiteral("扫描证件"), photoBox);
    scan->setAutoDefault(false); // nothing to scan with
    panel.photo =
        pictureButtons(photo, QStringLiteral("载入照片"), QStringLiteral("删除照片"), photoBox);
    buttons->addWidget(panel.photo.load, 0, 0);
    buttons->addWidget(panel.photo.remove, 0, 1);
    buttons->addWidget(scan, 1, 0);
    photoLayout->addLayout(buttons);
    photoLayout->addWidget(new QLabel(QStringLiteral("最佳尺寸358*441像素"), photoBox), 0,
                           Qt::AlignHCenter);
    photoLayout->addStretch(1);
    layout->addWidget(photoBox);
    return page;
}

// Builds the 详细信息 tab: a grid of more fields with the QR-code picture beside it, and the hobby
// lists below.
QWidget* buildDetailTab(StaffEditPanel& panel, framework::BoundEditors& edits) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* box = new QWidget(page);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    framework::FormGrid form(grid, box, 4);
    auto line = [&](const QString& caption, const char* field, int length) {
        form.add(caption, edits.text(box, QString::fromLatin1(field), length));
    };
    auto combo = [&](const QString& caption, const char* field, const CodeList& codes) {
        form.add(caption, edits.choice(box, QString::fromLatin1(field), itemsOf(codes)));
    };
    auto measure = [&](const QString& caption, const char* field) {
        // Measures take their caption as well, which the editor receives along with the field.
        form.add(caption, edits.measure(box, QString::fromLatin1(field), caption));
    };
    line(QStringLiteral("微博"), "WeiBo", 30);
    line(QStringLiteral("微信"), "WeiXin", 30);
    line(QStringLiteral("车牌"), "ChePai", 30);
    line(QStringLiteral("社保卡号"), "HealthCardNumber", 30);
    line(QStringLiteral("电子邮箱"), "Email", 30);
    line(QStringLiteral("传真号码"), "ChuanZhen", 30);
    line(QStringLiteral("传真分机"), "CZFenJi", 10);
    combo(QStringLiteral("政治面貌"), "PoliticsStatus", politicsCodes());
    form.add(QStringLiteral("宗教信仰"),
             edits.picked(box, {.field = "ZJXYCode",
                                .nameField = "ZJXYName",
                                .sql = "SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY WHERE "
                                       "COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST",
                                .captions = {"宗教信仰编码", "宗教信仰名称"}}));
    combo(QStringLiteral("文化程度"), "Education_ID", educationCodes());
    measure(QStringLiteral("身高(cm)"), "SG");
    measure(QStringLiteral("体重(kg)"), "TZ");
    // The zodiac and star-sign combos use the two-digit lists, the same codes that IdentityNumber
    // derives from a birthday, so derived codes select a matching entry.
    combo(QStringLiteral("生肖"), "SX", zodiacCodes());
    combo(QStringLiteral("星座"), "XZ", starSignCodes());
    combo(QStringLiteral("血型"), "XX", bloodCodes());
    line(QStringLiteral("银行卡号"), "BankCardCode", 30);
    line(QStringLiteral("紧急联络人关系"), "JJLLRGX", 10);
    line(QStringLiteral("紧急联络人姓名"), "JJLLRXM", 30);
    line(QStringLiteral("紧急联络人电话"), "JJLLRDH", 30);
    line(QStringLiteral("紧急联络人地址"), "JJLLRDZ", 60);
    top->addWidget(box, 1);
    auto* codeBox = new QGroupBox(QStringLiteral("二维码"), page);
    auto* codeLayout = new QVBoxLayout(codeBox);
    auto* twoCode = new framework::PictureSlot(QStringLiteral("二维码"), codeBox);
    twoCode->setObjectName(QStringLiteral("imgTwoCode"));
    twoCode->setFixedSize(150, 150);
    codeLayout->addWidget(twoCode, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    panel.twoCode = pictureButtons(twoCode, QStringLiteral("载入二维码"),
                                   QStringLiteral("删除二维码"), codeBox);
    buttons->addWidget(panel.twoCode.load);
    buttons->addWidget(panel.twoCode.remove);
    codeLayout->addLayout(buttons);
    top->addWidget(codeBox);
    layout->addLayout(top);
    auto* hobbyBox = new QGroupBox(QStringLiteral("兴趣爱好"), page);
    auto* hobbyLayout = new QVBoxLayout(hobbyBox);
    panel.hobbies = new framework::HobbyChecklists(hobbyBox);
    panel.hobbies->setObjectName(QStringLiteral("hobbies"));
    panel.hobbies->setMinimumHeight(110);
    hobbyLayout->addWidget(panel.hobbies);
    // The hobby box gets the stretch, so it takes the height left below the fields.
    layout->addWidget(hobbyBox, 1);
    return page;
}

// Builds the 生活彩照 tab. The life photo has only a minimum size, so it grows with the page.
QWidget* buildLifePhotoTab(StaffEditPanel& panel) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* photo = new framework::PictureSlot(QStringLiteral("生活彩照"), page);
    photo->setMinimumSize(150, 180);
    photo->setObjectName(QStringLiteral("imgPhoto2"));
    layout->addWidget(photo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    panel.takeLifePhoto = new QPushButton(QStringLiteral("拍摄照片"), page);
    panel.takeLifePhoto->setAutoDefault(false);
    panel.lifePhoto =
        pictureButtons(photo, QStringLiteral("载入照片"), QStringLiteral("删除照片"), page);
    // The three buttons sit centred between two stretches.
    for (QPushButton* b : {panel.takeLifePhoto, panel.lifePhoto.load, panel.lifePhoto.remove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

} // namespace

StaffEditPanel buildStaffEditPanel(framework::BoundEditors& edits) {
    StaffEditPanel panel;
    panel.frame = new QFrame;
    panel.frame->setObjectName(QStringLiteral("G1"));
    auto* outer = new QVBoxLayout(panel.frame);
    buildHead(panel, outer, edits);
    panel.tabs = new QTabWidget(panel.frame);
    panel.tabs->setObjectName(QStringLiteral("pageControl"));
    panel.tabs->addTab(buildBasicTab(panel, edits), QStringLiteral("基本信息"));
    panel.tabs->addTab(buildDetailTab(panel, edits), QStringLiteral("详细信息"));
    panel.tabs->addTab(buildLifePhotoTab(panel), QStringLiteral("生活彩照"));
    // The resume editor is not bound here, and the page reaches it through panel.resume.
    panel.resume = new QPlainTextEdit(panel.frame);
    panel.resume->setObjectName(QStringLiteral("memJianLi"));
    panel.tabs->addTab(panel.resume, QStringLiteral("个人简历"));
    outer->addWidget(panel.tabs, 1);
    return panel;
}

} // namespace vadu::staff
