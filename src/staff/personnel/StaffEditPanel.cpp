#include "staff/personnel/StaffEditPanel.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/HobbyChecklists.h"
#include "framework/pickers/ReloadingComboBox.h"
#include "staff/personnel/StaffCodes.h"
#include "staff/personnel/StaffPictures.h"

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

using framework::PickerQuery;

namespace {

std::vector<std::pair<QString, QString>> itemsOf(const CodeList& codes) {
    return {codes.begin(), codes.end()};
}

void buildHead(StaffEditPanel& panel, QVBoxLayout* outer, framework::DataSet* data) {
    QFrame* G1 = panel.frame;
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("人事档案"), G1);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title->setFont(big);
    head->addWidget(title);
    head->addSpacing(24);
    head->addWidget(new QLabel(QStringLiteral("登记日期:"), G1));
    auto* created = new QLineEdit(G1);
    created->setFrame(false);
    created->setMinimumWidth(150);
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
    panel.edits.insert(QStringLiteral("pnl"), panel.number);
    head->addWidget(panel.number);
    panel.numberButton = new QPushButton(QStringLiteral("…"), G1);
    panel.numberButton->setObjectName(QStringLiteral("btnPnl"));
    panel.numberButton->setMaximumWidth(28);
    panel.numberButton->setAutoDefault(false);
    head->addWidget(panel.numberButton);
    panel.back = new QPushButton(QStringLiteral("返回"), G1);
    panel.back->setObjectName(QStringLiteral("btnBack"));
    panel.back->setAutoDefault(false);
    head->addWidget(panel.back);
    outer->addLayout(head);
}

// A picture's load and delete buttons, not the default button of the panel.
PictureButtons pictureButtons(PictureArea* area, const QString& load, const QString& remove,
                              QWidget* parent) {
    PictureButtons b{area, new QPushButton(load, parent), nullptr};
    b.load->setAutoDefault(false);
    b.remove = new QPushButton(remove, parent);
    b.remove->setAutoDefault(false);
    return b;
}

QWidget* buildBasicTab(StaffEditPanel& panel, framework::DataSet* data,
                       const StaffForm::Pick& pick) {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* gridBox = new QWidget(page);
    StaffForm rows(gridBox, 4, data, &panel.edits, pick);
    auto fixed = [](const char* sql) {
        return [s = QString::fromLatin1(sql)] { return PickerQuery{s, {}}; };
    };
    // Cities and districts of the province and city of the same address.
    auto within = [data](const char* sql, const char* column, const char* parentField) {
        return [data, s = QString::fromLatin1(sql), c = QString::fromLatin1(column),
                p = QString::fromLatin1(parentField)] {
            PickerQuery q{s, {}};
            const QString parent = data->text(p).trimmed();
            if (!parent.isEmpty()) {
                q.sql += QStringLiteral(" AND %1 = :parent").arg(c);
                q.params.insert(QStringLiteral("parent"), parent);
            }
            return q;
        };
    };
    const QStringList provinceCaptions = {QStringLiteral("省份编码"), QStringLiteral("省份名称")};
    const QStringList cityCaptions = {QStringLiteral("城市编码"), QStringLiteral("城市名称")};
    const QStringList districtCaptions = {QStringLiteral("区域编码"), QStringLiteral("区域名称")};
    const char* provinces = "SELECT SF_Code, SF_Name FROM sys_ShengFen ORDER BY SF_Code";
    const char* cities = "SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1=1";
    const char* districts = "SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1=1";

    panel.name = rows.line(QStringLiteral("员工姓名"), "pname", 20);
    panel.name->setObjectName(QStringLiteral("edtPname"));
    rows.dictionary(QStringLiteral("证件类型"), "Certificate_ID",
                    framework::choicesFromSql(QStringLiteral(
                        "SELECT Certificate_ID, Certificate_Nm FROM "
                        "sys_certificate WHERE isStop = 'n' ORDER BY Certificate_ID")));
    panel.identity = rows.line(QStringLiteral("证件号码"), "IDNumber", 60);
    panel.identity->setObjectName(QStringLiteral("edtZJHM"));
    rows.date(QStringLiteral("出生日期"), "Birthday");
    rows.combo(QStringLiteral("性别"), "Sex", itemsOf(sexCodes()));
    rows.picker(QStringLiteral("国籍"), "Country_ID", "Country_Nm",
                fixed("SELECT Country_ID, Country_Nm FROM sys_country"),
                {QStringLiteral("国籍编码"), QStringLiteral("国籍名称")});
    rows.picker(QStringLiteral("省份"), "SF_Code", "SF_Name", fixed(provinces), provinceCaptions);
    rows.picker(QStringLiteral("城市"), "CS_Code", "Cs_Name", within(cities, "SF_Code", "SF_Code"),
                cityCaptions);
    rows.picker(QStringLiteral("地区"), "QY_Code", "QY_Name",
                within(districts, "CS_Code", "CS_Code"), districtCaptions);
    rows.dictionary(QStringLiteral("民族"), "MZ_Code",
                    framework::choicesFromSql(
                        QStringLiteral("SELECT MZ_Code, MZ_Name FROM sys_MinZu ORDER BY MZ_Code")));
    rows.combo(QStringLiteral("婚姻状况"), "MaritalStatus", itemsOf(maritalCodes()));
    rows.newRow();
    rows.line(QStringLiteral("户籍地址"), "HJAddress", 200, 4);
    rows.picker(QStringLiteral("现居省份"), "XJSF_Code", "XJSF_Name", fixed(provinces),
                provinceCaptions);
    rows.picker(QStringLiteral("城市"), "XJCS_Code", "XJCs_Name",
                within(cities, "SF_Code", "XJSF_Code"), cityCaptions);
    rows.picker(QStringLiteral("地区"), "XJQY_Code", "XJQY_Name",
                within(districts, "CS_Code", "XJCS_Code"), districtCaptions);
    rows.newRow();
    rows.line(QStringLiteral("现居地址"), "XJAddress", 200, 4);
    panel.mobile = rows.line(QStringLiteral("手机号码"), "Mobile", 60);
    panel.mobile->setObjectName(QStringLiteral("edtMobile"));
    rows.line(QStringLiteral("固定电话"), "DianHua", 30);
    rows.line(QStringLiteral("电话分机"), "DHFenJi", 10);
    rows.line(QStringLiteral("QQ号码"), "QQ", 30);
    rows.line(QStringLiteral("备注一"), "Memo1", 200, 2);
    rows.line(QStringLiteral("备注二"), "Memo2", 200, 2);
    rows.picker(QStringLiteral("部门名称"), "secCode", "secName",
                fixed("SELECT secCode, secName FROM HR_sec ORDER BY secCode"),
                {QStringLiteral("部门编码"), QStringLiteral("部门名称")});
    rows.picker(QStringLiteral("员工类别"), "pnlTypeCode", "pnlTypeName",
                fixed("SELECT pnlTypeCode, pnlTypeName FROM HR_PersonnelType ORDER BY OrderID"),
                {QStringLiteral("员工类别编码"), QStringLiteral("员工类别名称")});
    rows.picker(QStringLiteral("职务类型"), "zwCode", "zwName",
                fixed("SELECT zwCode, zwName FROM HR_zw ORDER BY OrderID"),
                {QStringLiteral("职务编码"), QStringLiteral("职务名称")});
    rows.date(QStringLiteral("入职日期"), "EntryDate");
    rows.line(QStringLiteral("合同号"), "htCode", 20);
    rows.date(QStringLiteral("合同日期"), "htBegDate");
    rows.date(QStringLiteral("至"), "htEndDate");
    rows.line(QStringLiteral("考勤卡号"), "KQCardNumber", 30);
    rows.line(QStringLiteral("宿舍房号"), "DormCode", 10);
    rows.line(QStringLiteral("宿舍床位"), "DormBedCode", 10);
    rows.date(QStringLiteral("离职日期"), "didate");
    rows.line(QStringLiteral("离职类别"), "diName", 60);
    rows.newRow();
    auto* flags = new QWidget(gridBox);
    auto* flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    const char* flagFields[][2] = {
        {"是否会籍顾问", "isConsultant"}, {"是否私人教练", "isTrainer"},
        {"是否销售员", "isSale"},         {"是否陪练员", "isPeiL"},
        {"是否采购员", "isBuyer"},        {"是否列入黑名单", "isBlacklist"}};
    for (const auto& f : flagFields) {
        auto* box = new QCheckBox(QString::fromUtf8(f[0]), flags);
        framework::bindCheckBox(box, data, QString::fromLatin1(f[1]));
        flagRow->addWidget(box);
    }
    flagRow->addStretch(1);
    rows.add(QString(), flags, 4);
    rows.grid()->setRowStretch(rows.row() + 1, 1);
    layout->addWidget(gridBox, 1);

    auto* photoBox = new QGroupBox(QStringLiteral("员工照片"), page);
    auto* photoLayout = new QVBoxLayout(photoBox);
    auto* photo = new PictureArea(QStringLiteral("最佳尺寸358*441像素"), photoBox);
    photo->setObjectName(QStringLiteral("imgPhoto1"));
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

QWidget* buildDetailTab(StaffEditPanel& panel, framework::DataSet* data,
                        const StaffForm::Pick& pick) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* gridBox = new QWidget(page);
    StaffForm rows(gridBox, 4, data, &panel.edits, pick);
    rows.line(QStringLiteral("微博"), "WeiBo", 30);
    rows.line(QStringLiteral("微信"), "WeiXin", 30);
    rows.line(QStringLiteral("车牌"), "ChePai", 30);
    rows.line(QStringLiteral("社保卡号"), "HealthCardNumber", 30);
    rows.line(QStringLiteral("电子邮箱"), "Email", 30);
    rows.line(QStringLiteral("传真号码"), "ChuanZhen", 30);
    rows.line(QStringLiteral("传真分机"), "CZFenJi", 10);
    rows.combo(QStringLiteral("政治面貌"), "PoliticsStatus", itemsOf(politicsCodes()));
    rows.picker(QStringLiteral("宗教信仰"), "ZJXYCode", "ZJXYName",
                [] {
                    return PickerQuery{QStringLiteral("SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY "
                                                      "WHERE COALESCE(isStop, 'n') = 'n' "
                                                      "ORDER BY OrderID"),
                                       {}};
                },
                {QStringLiteral("宗教信仰编码"), QStringLiteral("宗教信仰名称")});
    rows.combo(QStringLiteral("文化程度"), "Education_ID", itemsOf(educationCodes()));
    rows.number(QStringLiteral("身高(cm)"), "SG");
    rows.number(QStringLiteral("体重(kg)"), "TZ");
    rows.combo(QStringLiteral("生肖"), "SX", itemsOf(zodiacCodes()));
    rows.combo(QStringLiteral("星座"), "XZ", itemsOf(starSignCodes()));
    rows.combo(QStringLiteral("血型"), "XX", itemsOf(bloodCodes()));
    rows.line(QStringLiteral("银行卡号"), "BankCardCode", 30);
    rows.line(QStringLiteral("紧急联络人关系"), "JJLLRGX", 10);
    rows.line(QStringLiteral("紧急联络人姓名"), "JJLLRXM", 30);
    rows.line(QStringLiteral("紧急联络人电话"), "JJLLRDH", 30);
    rows.line(QStringLiteral("紧急联络人地址"), "JJLLRDZ", 60);
    top->addWidget(gridBox, 1);
    auto* codeBox = new QGroupBox(QStringLiteral("二维码"), page);
    auto* codeLayout = new QVBoxLayout(codeBox);
    auto* twoCode = new PictureArea(QStringLiteral("二维码"), codeBox);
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
    layout->addWidget(hobbyBox, 1);
    return page;
}

QWidget* buildLifePhotoTab(StaffEditPanel& panel) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* photo = new PictureArea(QStringLiteral("生活彩照"), page);
    photo->setObjectName(QStringLiteral("imgPhoto2"));
    layout->addWidget(photo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    panel.takeLifePhoto = new QPushButton(QStringLiteral("拍摄照片"), page);
    panel.takeLifePhoto->setAutoDefault(false);
    panel.lifePhoto =
        pictureButtons(photo, QStringLiteral("载入照片"), QStringLiteral("删除照片"), page);
    for (QPushButton* b : {panel.takeLifePhoto, panel.lifePhoto.load, panel.lifePhoto.remove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

} // namespace

StaffEditPanel buildStaffEditPanel(framework::DataSet* data, const StaffForm::Pick& pick) {
    StaffEditPanel panel;
    panel.frame = new QFrame;
    panel.frame->setObjectName(QStringLiteral("G1"));
    auto* outer = new QVBoxLayout(panel.frame);
    buildHead(panel, outer, data);
    panel.tabs = new QTabWidget(panel.frame);
    panel.tabs->setObjectName(QStringLiteral("pageControl"));
    panel.tabs->addTab(buildBasicTab(panel, data, pick), QStringLiteral("基本信息"));
    panel.tabs->addTab(buildDetailTab(panel, data, pick), QStringLiteral("详细信息"));
    panel.tabs->addTab(buildLifePhotoTab(panel), QStringLiteral("生活彩照"));
    panel.resume = new QPlainTextEdit(panel.frame);
    panel.resume->setObjectName(QStringLiteral("memJianLi"));
    panel.tabs->addTab(panel.resume, QStringLiteral("个人简历"));
    outer->addWidget(panel.tabs, 1);
    return panel;
}

} // namespace vadu::staff
