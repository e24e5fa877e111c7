#include "members/pages/THY_Memberfrm.h"

#include "framework/Clock.h"
#include "members/cards/EditKeys.h"
#include "members/dialogs/THY_MemCzDlg.h"
#include "members/dialogs/THY_MemberShipCzDlg.h"
#include "members/rules/CardStatusRules.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "devices/camera/TPub_VideoCapDlg.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ShownErrors.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/ReloadingComboBox.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"
#include "members/operations/MemberSave.h"
#include "members/pages/FingerprintTab.h"
#include "members/pages/MemberCardIssue.h"
#include "members/pages/MemberQueryPanel.h"
#include "members/pages/ShownFields.h"
#include "members/rules/CardDates.h"
#include "members/rules/MemberChoices.h"
#include "members/rules/ResidentId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataSet;
using framework::DataSetState;

namespace {

using Items = std::vector<std::pair<QString, QString>>;

// Labelled fields three to a line.
struct FormGrid {
    QGridLayout* grid;
    QWidget* parent;
    int row = 0;
    int col = 0;
    void add(const QString& label, QWidget* w, bool required = false) {
        auto* l = new QLabel(required ? label + QStringLiteral(" <font color=red>*</font>") : label,
                             parent);
        grid->addWidget(l, row, col * 2, Qt::AlignRight);
        grid->addWidget(w, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    }
};

const QStringList& listColumns() {
    static const QStringList c = {"CardCode",     "CardStatusName", "MemberName",  "SexName",
                                  "CardTypeName", "CardYuE",        "CardJiFen",   "CZMoneyTotal",
                                  "XFMoneyTotal", "JiFenTotal",     "isOverdraft", "Mobile",
                                  "TrainerPname", "ConsultantPame", "IDNumber",    "Certificate_Nm",
                                  "Birthday",     "HJAddress",      "XJAddress",   "CreateDateTime",
                                  "CreateUser"};
    return c;
}

// The field labels of a kind's page (count and period pages leave some fields unlabelled,
// and name the totals their own way).
std::vector<std::pair<QString, QString>> fieldLabels(const QString& kind) {
    std::vector<std::pair<QString, QString>> labels = {
        {"CardCode", "会员卡号"},       {"CardStatusName", "卡状态"},
        {"MemberName", "姓名"},         {"SexName", "性别"},
        {"CardTypeName", "卡类型"},     {"CardYuE", "卡余额"},
        {"CardJiFen", "卡积分"},        {"isOverdraft", "允许透支"},
        {"Mobile", "移动号码"},         {"TrainerPname", "私人教练"},
        {"ConsultantPame", "会籍顾问"}, {"IDNumber", "证件号码"},
        {"Certificate_Nm", "证件类型"}, {"Birthday", "出生日期"},
        {"HJAddress", "户籍地址"},      {"XJAddress", "现居地址"},
        {"CreateDateTime", "登记时间"}, {"CreateUser", "登记用户"}};
    if (kind == QLatin1String("1")) {
        labels.insert(labels.end(), {{"CZMoneyTotal", "累计充值金额"},
                                     {"XFMoneyTotal", "累计消费金额"},
                                     {"CZTimeTotal", "累计充值次数"},
                                     {"XFTimeTotal", "累计消费次数"},
                                     {"JiFenTotal", "积分总额"},
                                     {"CardEndDate", "有效日期"}});
        return labels;
    }
    labels.insert(labels.end(), {{"CZMoneyTotal", "充值总额"},
                                 {"XFMoneyTotal", "消费总额"},
                                 {"CardShipFree", "本期会费"},
                                 {"ShipFreeTotal", "累计会费"}});
    if (kind == QLatin1String("2"))
        labels.insert(labels.end(), {{"CZTimeTotal", "充值次数"},
                                     {"XFTimeTotal", "消费次数"},
                                     {"JiFenTotal", "累计积分"},
                                     {"CardTime", "卡余次"}});
    else
        labels.insert(labels.end(), {{"JiFenTotal", "积分总额"}, {"CardTime", "卡次数"}});
    return labels;
}

} // namespace

THY_Memberfrm::THY_Memberfrm(const QString& kind, const QString& caption, QWidget* parent)
    : framework::TBase_WorkFrm(caption, parent), kind_(kind) {
    MainData->setUpdateTable(QStringLiteral("HY_Member"), {QStringLiteral("CardCode")});
    MainData->setTag(1); // saved and deleted by the member operations, not the generic actions
    MainData->setReportName(caption + QStringLiteral("资料"));
    MainData->setDisplayLabels(fieldLabels(kind_));
    MainData->field(QStringLiteral("isOverdraft")).setFlagValues("y", "n");
    MainData->field(QStringLiteral("Birthday")).setDateFormat("yyyy-MM-dd");
    MainData->field(QStringLiteral("CardEndDate")).setDateFormat("yyyy-MM-dd");
    MainData->field(QStringLiteral("CreateDateTime")).setDateFormat("yyyy-MM-dd HH:mm");
    // Money and points with two decimals, as the other member and card screens show them.
    for (const char* amount :
         {"CardYuE", "CardJiFen", "CZMoneyTotal", "XFMoneyTotal", "JiFenTotal"})
        MainData->field(QString::fromLatin1(amount)).setNumberFormat(2, true);
    MainData->on(DataSet::Event::AfterOpen, [](DataSet& d) { d.showOnlyFields(listColumns()); });
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet& d) {
        if (!d.isEditing())
            showMember();
    });
    query_ = new MemberQueryPanel(
        [this](const QString& sql, const QVariantMap& binds, const QStringList& captions,
               QString* code, QString* name) {
            if (!PickFromSql(sql, captions, {0, 1}, binds))
                return false;
            *code = PickValues.value(0).toString();
            *name = PickValues.value(1).toString();
            return true;
        },
        queryFields());
    if (auto* layout = queryFields()->layout())
        layout->addWidget(query_);
    else
        (new QVBoxLayout(queryFields()))->addWidget(query_);
    buildList();
    buildRecord();
}

THY_Memberfrm::~THY_Memberfrm() = default;

void THY_Memberfrm::buildList() {
    list_ = new framework::DataGrid(MainData, pnlMain);
    list_->setObjectName(QStringLiteral("DataGridDBTableView2"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mainLayout()->addWidget(list_, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(list_, footer, QStringLiteral("行数：%1"));
    QStringList sums{"CardYuE", "CardJiFen", "CZMoneyTotal", "XFMoneyTotal", "JiFenTotal"};
    framework::addSumFooter(list_, footer, sums);
    footer->addStretch(1);
    mainLayout()->addLayout(footer);
    connect(list_, &framework::DataGrid::rowActivated, this, [this](int) { showRecord(); });
}

QWidget* THY_Memberfrm::fieldEdit(QWidget* parent, const QString& field, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt") + field);
    framework::bindLineEdit(e, MainData, field);
    if (readOnly)
        e->setReadOnly(true);
    edits_.insert(field, e);
    return e;
}

QComboBox* THY_Memberfrm::choiceEdit(QWidget* parent, const QString& field,
                                     const std::vector<std::pair<QString, QString>>& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cbb") + field);
    framework::bindComboBox(c, MainData, field, items);
    return c;
}

QComboBox* THY_Memberfrm::dictionaryEdit(QWidget* parent, const QString& field,
                                         framework::ReloadingComboBox::Source source) {
    auto* c = new framework::ReloadingComboBox(std::move(source), parent);
    c->setObjectName(QStringLiteral("cbb") + field);
    framework::bindComboBox(c, MainData, field, c->choices());
    return c;
}

QLineEdit* THY_Memberfrm::shownEdit(QWidget* parent, const QString& field, ShownText shown) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt") + field);
    showFieldIn(e, MainData, field, std::move(shown));
    edits_.insert(field, e);
    return e;
}

QWidget* THY_Memberfrm::pickerEdit(QWidget* parent, const QString& field, const QString& nameField,
                                   const QString& sql, const QStringList& captions,
                                   const QString& narrowField, const QString& narrowColumn,
                                   const QString& orderBy) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto* code = static_cast<QLineEdit*>(fieldEdit(box, field));
    code->setMaximumWidth(90);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    auto* name = new QLineEdit(box);
    name->setEnabled(false);
    framework::bindLineEdit(name, MainData, nameField);
    line->addWidget(code);
    line->addWidget(button);
    line->addWidget(name, 1);
    connect(button, &QToolButton::clicked, this,
            [this, field, nameField, sql, captions, narrowField, narrowColumn, orderBy] {
                if (!MainData->isEditing())
                    return;
                QString text = sql;
                QVariantMap binds;
                if (!narrowField.isEmpty() && !MainData->text(narrowField).trimmed().isEmpty()) {
                    text += QStringLiteral(" AND %1 = :narrow").arg(narrowColumn);
                    binds.insert(QStringLiteral("narrow"), MainData->text(narrowField).trimmed());
                }
                if (!orderBy.isEmpty())
                    text += QStringLiteral(" ORDER BY ") + orderBy;
                if (PickFromSql(text, captions, {0, 1}, binds)) {
                    MainData->setValue(field, PickValues.value(0));
                    MainData->setValue(nameField, PickValues.value(1));
                }
            });
    return box;
}

void THY_Memberfrm::buildRecord() {
    record_ = new QWidget(pnlMain);
    record_->setObjectName(QStringLiteral("pnlRecord"));
    record_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(record_);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* title = new QHBoxLayout;
    auto* caption = new QLabel(windowTitle(), record_);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    title->addWidget(caption);
    title->addStretch(1);
    title->addWidget(new QLabel(QStringLiteral("登记时间"), record_));
    QLineEdit* created = shownEdit(record_, QStringLiteral("CreateDateTime"), shownDateTime);
    created->setMinimumWidth(
        created->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 16);
    title->addWidget(created);
    title->addWidget(new QLabel(QStringLiteral("登记用户"), record_));
    title->addWidget(fieldEdit(record_, QStringLiteral("CreateUser"), true));
    auto* back = new QPushButton(QStringLiteral("返回"), record_);
    back->setObjectName(QStringLiteral("btnBack"));
    connect(back, &QPushButton::clicked, this, &THY_Memberfrm::btnBackClick);
    title->addWidget(back);
    layout->addLayout(title);
    tabs_ = new QTabWidget(record_);
    tabs_->addTab(basicTab(), QStringLiteral("基本信息"));
    tabs_->addTab(detailTab(), QStringLiteral("详细信息"));
    tabs_->addTab(photoTab(), QStringLiteral("生活彩照"));
    tabs_->addTab(fingerprintTab(), QStringLiteral("指纹登记"));
    layout->addWidget(tabs_, 1);
    record_->hide();
}

QWidget* THY_Memberfrm::basicTab() {
    auto* sheet = new QWidget(tabs_);
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    FormGrid form{grid, sheet};
    auto add = [&form](const QString& label, QWidget* w, bool star = false) {
        form.add(label, w, star);
    };
    auto combo = [this, sheet](const QString& field, const Items& items) {
        return choiceEdit(sheet, field, items);
    };
    auto date = [&](const QString& field) {
        auto* d = new framework::EntryDateEdit(sheet);
        d->setObjectName(QStringLiteral("edt") + field);
        framework::bindDateEdit(d, MainData, field);
        return d;
    };
    auto* name = fieldEdit(sheet, QStringLiteral("MemberName"));
    add(QStringLiteral("会员姓名"), name, true);
    // The document types and ethnic groups are dictionaries of another page: read each time
    // the list drops down.
    add(QStringLiteral("证件类型"),
        dictionaryEdit(sheet, QStringLiteral("Certificate_ID"),
                       framework::choicesFromSql(
                           QStringLiteral("SELECT Certificate_ID, Certificate_Nm FROM "
                                          "sys_certificate WHERE COALESCE(isStop, 'n') = 'n' "
                                          "ORDER BY OrderID"),
                           {{QStringLiteral("1"), QStringLiteral("身份证")}})));
    auto* id = fieldEdit(sheet, QStringLiteral("IDNumber"));
    onEnter(id, [this] { decodeIdNumber(); });
    onEnter(name, [id] { id->setFocus(); });
    add(QStringLiteral("证件号码"), id);
    add(QStringLiteral("出生日期"), date(QStringLiteral("Birthday")));
    add(QStringLiteral("性别"), combo(QStringLiteral("Sex"), sexChoices()));
    add(QStringLiteral("民族"),
        dictionaryEdit(sheet, QStringLiteral("MZ_Code"),
                       framework::choicesFromSql(QStringLiteral(
                           "SELECT MZ_Code, MZ_Name FROM sys_MinZu ORDER BY OrderID, MZ_Code"))));
    const QStringList placeCaptions[] = {{"国籍编码", "国籍名称"},
                                         {"省份编码", "省份名称"},
                                         {"城市编码", "城市名称"},
                                         {"区域编码", "区域名称"}};
    add(QStringLiteral("国籍"),
        pickerEdit(sheet, "Country_ID", "Country_Nm",
                   "SELECT Country_ID, Country_Nm FROM sys_country", placeCaptions[0]));
    add(QStringLiteral("省份"), pickerEdit(sheet, "SF_Code", "SF_Name",
                                           "SELECT SF_Code, SF_Name FROM sys_ShengFen WHERE 1 = 1",
                                           placeCaptions[1], {}, {}, "SF_Code"));
    add(QStringLiteral("城市"), pickerEdit(sheet, "CS_Code", "Cs_Name",
                                           "SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1",
                                           placeCaptions[2], "SF_Code", "SF_Code"));
    add(QStringLiteral("地区"),
        pickerEdit(sheet, "QY_Code", "QY_Name", "SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1 = 1",
                   placeCaptions[3], "CS_Code", "CS_Code"));
    add(QStringLiteral("户籍地址"), fieldEdit(sheet, QStringLiteral("HJAddress")));
    add(QStringLiteral("婚姻状况"), combo(QStringLiteral("MaritalStatus"), maritalChoices()));
    add(QStringLiteral("现居省份"),
        pickerEdit(sheet, "XJSF_Code", "XJSF_Name",
                   "SELECT SF_Code, SF_Name FROM sys_ShengFen WHERE 1 = 1", placeCaptions[1], {},
                   {}, "SF_Code"));
    add(QStringLiteral("现居城市"),
        pickerEdit(sheet, "XJCS_Code", "XJCs_Name",
                   "SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1", placeCaptions[2],
                   "XJSF_Code", "SF_Code"));
    add(QStringLiteral("现居地区"), pickerEdit(sheet, "XJQY_Code", "XJQY_Name",
                                               "SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1 = 1",
                                               placeCaptions[3], "XJCS_Code", "CS_Code"));
    add(QStringLiteral("现居地址"), fieldEdit(sheet, QStringLiteral("XJAddress")));
    add(QStringLiteral("手机号码"), fieldEdit(sheet, QStringLiteral("Mobile")));
    add(QStringLiteral("固定电话"), fieldEdit(sheet, QStringLiteral("DianHua")));
    add(QStringLiteral("电话分机"), fieldEdit(sheet, QStringLiteral("DHFenJi")));
    add(QStringLiteral("QQ号码"), fieldEdit(sheet, QStringLiteral("QQ")));
    add(QStringLiteral("卡芯号"), fieldEdit(sheet, QStringLiteral("ChipCode")), true);
    {
        auto* box = new QWidget(sheet);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        line->addWidget(fieldEdit(box, QStringLiteral("CardCode")), 1);
        btnWriteCard = new QToolButton(box);
        btnWriteCard->setObjectName(QStringLiteral("btnWriteCard"));
        btnWriteCard->setText(QStringLiteral("写卡"));
        btnWriteCard->setToolTip(QStringLiteral("写卡"));
        connect(btnWriteCard, &QToolButton::clicked, this, &THY_Memberfrm::btnWriteCardClick);
        line->addWidget(btnWriteCard);
        add(QStringLiteral("会员卡号"), box, true);
    }
    {
        auto* box = new QWidget(sheet);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        auto* code = static_cast<QLineEdit*>(fieldEdit(box, QStringLiteral("CardTypeCode")));
        code->setReadOnly(true);
        code->setMaximumWidth(90);
        auto* button = new QToolButton(box);
        button->setObjectName(QStringLiteral("edtCardTypeCodeButton"));
        button->setText(QStringLiteral("…"));
        connect(button, &QToolButton::clicked, this, &THY_Memberfrm::pickCardType);
        auto* typeName = new QLineEdit(box);
        typeName->setEnabled(false);
        framework::bindLineEdit(typeName, MainData, QStringLiteral("CardTypeName"));
        line->addWidget(code);
        line->addWidget(button);
        line->addWidget(typeName, 1);
        add(QStringLiteral("卡类型"), box, true);
    }
    edtPwd = new QLineEdit(sheet);
    edtPwd->setObjectName(QStringLiteral("edtCardPwd"));
    edtPwd->setEchoMode(QLineEdit::Password);
    edtPwd->setPlaceholderText(QStringLiteral("输入则设置新密码"));
    add(QStringLiteral("会员密码"), edtPwd);
    add(QStringLiteral("卡状态"), fieldEdit(sheet, QStringLiteral("CardStatusName"), true));
    add(QStringLiteral("卡余额"), shownEdit(sheet, QStringLiteral("CardYuE"), shownAmount));
    add(QStringLiteral("卡积分"), shownEdit(sheet, QStringLiteral("CardJiFen"), shownAmount));
    add(QStringLiteral("累计充值"), shownEdit(sheet, QStringLiteral("CZMoneyTotal"), shownAmount));
    add(QStringLiteral("累计消费"), shownEdit(sheet, QStringLiteral("XFMoneyTotal"), shownAmount));
    add(QStringLiteral("累计积分"), shownEdit(sheet, QStringLiteral("JiFenTotal"), shownAmount));
    if (kind_ == QLatin1String("2")) {
        add(QStringLiteral("卡余次"), shownEdit(sheet, QStringLiteral("CardTime"), shownCount));
        add(QStringLiteral("充值次数"),
            shownEdit(sheet, QStringLiteral("CZTimeTotal"), shownCount));
        add(QStringLiteral("消费次数"),
            shownEdit(sheet, QStringLiteral("XFTimeTotal"), shownCount));
    }
    if (kind_ != QLatin1String("1")) {
        add(QStringLiteral("本期会费"),
            shownEdit(sheet, QStringLiteral("CardShipFree"), shownAmount));
        add(QStringLiteral("累计会费"),
            shownEdit(sheet, QStringLiteral("ShipFreeTotal"), shownAmount));
    }
    add(QStringLiteral("发卡日期"), date(QStringLiteral("FkDate")));
    add(QStringLiteral("有效日期"), date(QStringLiteral("CardEndDate")));
    add(QStringLiteral("启用日期"), shownEdit(sheet, QStringLiteral("CardStartDate"), shownDate));
    add(QStringLiteral("最后消费时间"),
        shownEdit(sheet, QStringLiteral("LastXFDateTime"), shownDateTime));
    const QStringList staffCaptions{QStringLiteral("工号"), QStringLiteral("姓名")};
    add(QStringLiteral("会籍顾问"),
        pickerEdit(sheet, "ConsultantPnl", "ConsultantPame",
                   "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isConsultant, 'n') = 'y'",
                   staffCaptions));
    add(QStringLiteral("私人教练"),
        pickerEdit(sheet, "TrainerPnl", "TrainerPname",
                   "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isTrainer, 'n') = 'y'",
                   staffCaptions));
    add(QStringLiteral("销售员"),
        pickerEdit(sheet, "SalePnl", "SalePname",
                   "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isSale, 'n') = 'y'",
                   staffCaptions));
    {
        auto* box = new QWidget(sheet);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        auto* overdraft = new QCheckBox(QStringLiteral("允许透支"), box);
        framework::bindCheckBox(overdraft, MainData, QStringLiteral("isOverdraft"));
        auto* limit = new QLineEdit(box);
        limit->setObjectName(QStringLiteral("edtOverdraft"));
        framework::bindTypedNumber(limit, MainData, QStringLiteral("Overdraft"),
                                   framework::unsignedMoneyRule(QStringLiteral("透支额度")));
        line->addWidget(overdraft);
        line->addWidget(new QLabel(QStringLiteral("额度"), box));
        line->addWidget(limit, 1);
        add(QStringLiteral("透支"), box);
    }
    add(QStringLiteral("介绍人卡号"), fieldEdit(sheet, QStringLiteral("JSRCardNumber")));
    add(QStringLiteral("备注一"), fieldEdit(sheet, QStringLiteral("Memo1")));
    add(QStringLiteral("备注二"), fieldEdit(sheet, QStringLiteral("Memo2")));

    // The member photo with its buttons at the right.
    auto* photoBox = new QVBoxLayout;
    auto* photo = new QLabel(sheet);
    photo->setObjectName(QStringLiteral("imgPhoto1"));
    photo->setFixedSize(179, 220);
    photo->setFrameShape(QFrame::Box);
    photo->setAlignment(Qt::AlignCenter);
    photo->setToolTip(QStringLiteral("最佳尺寸358*441像素"));
    pictures_.insert(QStringLiteral("Photo1"), photo);
    photoBox->addWidget(photo);
    auto* buttons = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("载入照片"), sheet);
    auto* drop = new QPushButton(QStringLiteral("删除照片"), sheet);
    auto* scan = new QPushButton(QStringLiteral("扫描证件"), sheet);
    connect(load, &QPushButton::clicked, this, [this] {
        if (MainData->isEditing())
            loadImage(
                QStringLiteral("Photo1"),
                QFileDialog::getOpenFileName(this, QStringLiteral("载入照片"), {},
                                             QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp)")));
    });
    connect(drop, &QPushButton::clicked, this, [this] { clearImage(QStringLiteral("Photo1")); });
    buttons->addWidget(load);
    buttons->addWidget(drop);
    buttons->addWidget(scan); // no scanner is driven: the button does nothing
    photoBox->addLayout(buttons);
    photoBox->addStretch(1);
    grid->addLayout(photoBox, 0, 6, form.row + 1, 1);
    grid->setRowStretch(form.row + 1, 1);
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    auto* scroll = new QScrollArea(tabs_);
    scroll->setWidgetResizable(true);
    scroll->setWidget(sheet);
    return scroll;
}

QWidget* THY_Memberfrm::detailTab() {
    auto* sheet = new QWidget(tabs_);
    auto* outer = new QVBoxLayout(sheet);
    auto* grid = new QGridLayout;
    FormGrid form{grid, sheet};
    auto add = [&form](const QString& label, QWidget* w) { form.add(label, w); };
    auto combo = [this, sheet](const QString& field, const Items& items) {
        return choiceEdit(sheet, field, items);
    };
    // A measure (height, weight): one decimal, 0 to 1000, blank for none.
    auto number = [&](const QString& field, const QString& caption) {
        auto* n = new QLineEdit(sheet);
        n->setObjectName(QStringLiteral("edt") + field);
        framework::bindTypedNumber(
            n, MainData, field,
            framework::NumberRule{.field = caption, .decimals = 1, .minimum = 0, .maximum = 1000});
        return n;
    };
    add(QStringLiteral("紧急联络人姓名"), fieldEdit(sheet, QStringLiteral("JJLLRXM")));
    add(QStringLiteral("紧急联络人关系"), fieldEdit(sheet, QStringLiteral("JJLLRGX")));
    add(QStringLiteral("紧急联络人电话"), fieldEdit(sheet, QStringLiteral("JJLLRDH")));
    add(QStringLiteral("紧急联络人地址"), fieldEdit(sheet, QStringLiteral("JJLLRDZ")));
    add(QStringLiteral("星座"), combo(QStringLiteral("XZ"), starSignChoices()));
    add(QStringLiteral("生肖"), combo(QStringLiteral("SX"), zodiacChoices()));
    add(QStringLiteral("身高(cm)"), number(QStringLiteral("SG"), QStringLiteral("身高(cm)")));
    add(QStringLiteral("体重(kg)"), number(QStringLiteral("TZ"), QStringLiteral("体重(kg)")));
    add(QStringLiteral("血型"), combo(QStringLiteral("XX"), bloodGroupChoices()));
    add(QStringLiteral("职业"),
        pickerEdit(sheet, "ZYCode", "ZYName",
                   "SELECT ZYCode, ZYName FROM Sys_ZY WHERE COALESCE(isStop, 'n') = 'n'",
                   {"职业编码", "职业名称"}, {}, {}, "OrderID"));
    add(QStringLiteral("职位"),
        pickerEdit(sheet, "ZWCode", "ZWName",
                   "SELECT ZWCode, ZWName FROM Sys_ZW WHERE COALESCE(isStop, 'n') = 'n'",
                   {"职位编码", "职位名称"}, "ZYCode", "ZYCode", "OrderID"));
    add(QStringLiteral("宗教信仰"),
        pickerEdit(sheet, "ZJXYCode", "ZJXYName",
                   "SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY WHERE COALESCE(isStop, 'n') = 'n'",
                   {"宗教信仰编码", "宗教信仰名称"}, {}, {}, "OrderID"));
    add(QStringLiteral("传真号码"), fieldEdit(sheet, QStringLiteral("ChuanZhen")));
    add(QStringLiteral("传真分机"), fieldEdit(sheet, QStringLiteral("CZFenJi")));
    add(QStringLiteral("电子邮箱"), fieldEdit(sheet, QStringLiteral("Email")));
    add(QStringLiteral("社保卡号"), fieldEdit(sheet, QStringLiteral("HealthCardNumber")));
    add(QStringLiteral("政治面貌"), combo(QStringLiteral("PoliticsStatus"), politicsChoices()));
    add(QStringLiteral("文化程度"), combo(QStringLiteral("Education_ID"), educationChoices()));
    add(QStringLiteral("微博"), fieldEdit(sheet, QStringLiteral("WeiBo")));
    add(QStringLiteral("微信"), fieldEdit(sheet, QStringLiteral("WeiXin")));
    add(QStringLiteral("车牌"), fieldEdit(sheet, QStringLiteral("ChePai")));
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    auto* codeBox = new QVBoxLayout;
    auto* code = new QLabel(sheet);
    code->setObjectName(QStringLiteral("imgTwoCode"));
    code->setFixedSize(140, 140);
    code->setFrameShape(QFrame::Box);
    code->setAlignment(Qt::AlignCenter);
    pictures_.insert(QStringLiteral("TwoCode"), code);
    codeBox->addWidget(code);
    auto* load = new QPushButton(QStringLiteral("载入二维码"), sheet);
    auto* drop = new QPushButton(QStringLiteral("删除二维码"), sheet);
    connect(load, &QPushButton::clicked, this, [this] {
        if (MainData->isEditing())
            loadImage(
                QStringLiteral("TwoCode"),
                QFileDialog::getOpenFileName(this, QStringLiteral("载入二维码"), {},
                                             QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp)")));
    });
    connect(drop, &QPushButton::clicked, this, [this] { clearImage(QStringLiteral("TwoCode")); });
    codeBox->addWidget(load);
    codeBox->addWidget(drop);
    codeBox->addStretch(1);
    top->addLayout(codeBox);
    outer->addLayout(top);
    hobbyTabs_ = new QTabWidget(sheet);
    hobbyTabs_->setObjectName(QStringLiteral("pgcAiHao"));
    hobbyTabs_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(hobbyTabs_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* list = qobject_cast<QListWidget*>(hobbyTabs_->currentWidget());
        if (!list || !MainData->isEditing())
            return;
        QMenu menu;
        QAction* all = menu.addAction(QStringLiteral("全选"));
        QAction* none = menu.addAction(QStringLiteral("全不选"));
        QAction* chosen = menu.exec(hobbyTabs_->mapToGlobal(at));
        if (!chosen)
            return;
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(chosen == all ? Qt::Checked : Qt::Unchecked);
        (void)none;
    });
    outer->addWidget(new QLabel(QStringLiteral("兴趣爱好"), sheet));
    outer->addWidget(hobbyTabs_, 1);
    return sheet;
}

QWidget* THY_Memberfrm::photoTab() {
    auto* sheet = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(sheet);
    auto* photo = new QLabel(sheet);
    photo->setObjectName(QStringLiteral("imgPhoto2"));
    photo->setMinimumSize(480, 360);
    photo->setFrameShape(QFrame::Box);
    photo->setAlignment(Qt::AlignCenter);
    pictures_.insert(QStringLiteral("Photo2"), photo);
    layout->addWidget(photo, 1);
    auto* buttons = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("载入照片"), sheet);
    auto* drop = new QPushButton(QStringLiteral("删除照片"), sheet);
    auto* take = new QPushButton(QStringLiteral("拍摄照片"), sheet);
    connect(load, &QPushButton::clicked, this, [this] {
        if (MainData->isEditing())
            loadImage(
                QStringLiteral("Photo2"),
                QFileDialog::getOpenFileName(this, QStringLiteral("载入照片"), {},
                                             QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp)")));
    });
    connect(drop, &QPushButton::clicked, this, [this] { clearImage(QStringLiteral("Photo2")); });
    connect(take, &QPushButton::clicked, this, [this] {
        if (!MainData->isEditing())
            return;
        const QString path = devices::TakePhoto();
        if (!path.isEmpty() && path != QLatin1String("n"))
            loadImage(QStringLiteral("Photo2"), path);
    });
    buttons->addStretch(1);
    buttons->addWidget(load);
    buttons->addWidget(drop);
    buttons->addWidget(take);
    layout->addLayout(buttons);
    return sheet;
}

QWidget* THY_Memberfrm::fingerprintTab() {
    fingerprints_ =
        new FingerprintTab({[this] { return MainData->isEditing(); },
                            [this] {
                                MainData->setReadOnly(false);
                                if (MainData->edit())
                                    dsActiveStateChange();
                                else
                                    MainData->setReadOnly(true);
                            },
                            [this] { return edits_.value(QStringLiteral("CardCode"))->text(); }},
                           tabs_);
    fingerprints_->setObjectName(QStringLiteral("tsZhiWen"));
    pictures_.insert(QStringLiteral("ZhiWen1"), fingerprints_->picture(1));
    pictures_.insert(QStringLiteral("ZhiWen2"), fingerprints_->picture(2));
    connect(fingerprints_, &FingerprintTab::enrolled, this,
            [this](const QString& column, const QString& file) { loadImage(column, file); });
    return fingerprints_;
}

void THY_Memberfrm::btnWriteCardClick() {
    if (!cardIssue_)
        return;
    ShownCard card;
    card.chipCode = edits_.value(QStringLiteral("ChipCode"))->text();
    card.memberName = edits_.value(QStringLiteral("MemberName"))->text();
    card.cardCode = edits_.value(QStringLiteral("CardCode"))->text();
    card.cardTypeCode = edits_.value(QStringLiteral("CardTypeCode"))->text();
    card.cardTypeName = MainData->text(QStringLiteral("CardTypeName"));
    card.balance = edits_.value(QStringLiteral("CardYuE"))->text();
    card.points = edits_.value(QStringLiteral("CardJiFen"))->text();
    card.pointsTotal = edits_.value(QStringLiteral("JiFenTotal"))->text();
    card.endDate = MainData->text(QStringLiteral("CardEndDate"));
    const std::optional<QString> cardCode = cardIssue_->write(card);
    if (!cardCode)
        return;
    // The new number reaches the member row only through a save of the shown member.
    if (MainData->isEditing())
        MainData->setValue(QStringLiteral("CardCode"), *cardCode);
    else
        edits_.value(QStringLiteral("CardCode"))->setText(*cardCode);
}

void THY_Memberfrm::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    validityStart_ = GetIniSetValue(QStringLiteral("200170")).trimmed();
    if (GetIniSetValue(QStringLiteral("200250")).trimmed() == QLatin1String("1"))
        edits_.value(QStringLiteral("ChipCode"))->setEchoMode(QLineEdit::Password);
    // The card medium and the fingerprint reader are read when the page is first shown: the
    // page writes one card until it is closed.
    if (!cardIssue_) {
        cardIssue_ =
            std::make_unique<MemberCardIssue>(GetIniSetValue(QStringLiteral("200100")).trimmed());
        btnWriteCard->setEnabled(cardIssue_->buttonEnabled());
        btnWriteCard->setToolTip(cardIssue_->buttonHint());
        fingerprints_->startEngine(GetIniSetValue(QStringLiteral("200120")).trimmed());
    }
    setActionVisible(Query, true);
    setActionVisible(FanShen, false);
    actShenHe->setText(QStringLiteral("充值"));
    setActionVisible(ShenHe, true);
    query_->clear();
    runQuery();
}

void THY_Memberfrm::runQuery(const QString& card) {
    const FilterClauses clauses =
        memberFilterClauses(query_->filter(), db::Database::dialect().isSqlite());
    MainData->close();
    MainData->setSql(QStringLiteral("SELECT * FROM HY_MemberView WHERE MemberType = :kind") +
                     clauses.sql + QStringLiteral(" ORDER BY CardCode"));
    MainData->clearParams();
    MainData->setParam(QStringLiteral("kind"), kind_);
    for (auto it = clauses.binds.cbegin(); it != clauses.binds.cend(); ++it)
        MainData->setParam(it.key(), it.value());
    MainData->setReadOnly(true);
    MainData->open();
    if (!card.isEmpty())
        MainData->locate(QStringLiteral("CardCode"), card);
    showMember();
}

void THY_Memberfrm::actShenHeExecute() {
    framework::TBase_WorkFrm::actShenHeExecute();
    if (!MainData->hasCurrent() || MainData->isEditing())
        return;
    const QString card = MainData->text(QStringLiteral("CardCode"));
    const QString refusal =
        cardStatusRefusal(MainData->text(QStringLiteral("CardStatus")).trimmed(), card);
    if (!refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        return;
    }
    std::unique_ptr<TBaseDialog_frm> dialog;
    if (kind_ == QLatin1String("2")) {
        auto* d = new THY_JCKCzDlg(this);
        d->CardCode = card;
        dialog.reset(d);
    } else if (kind_ == QLatin1String("3")) {
        auto* d = new THY_SDKCzDlg(this);
        d->CardCode = card;
        dialog.reset(d);
    } else {
        auto* d = new THY_MemCzDlg(this);
        d->CardCode = card;
        dialog.reset(d);
    }
    if (dialog->exec() == QDialog::Accepted)
        framework::runShowingErrors([&] { runQuery(card); });
}

void THY_Memberfrm::actOKExecute() {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!query_->checkNumbers())
        return;
    framework::TBase_WorkFrm::actOKExecute();
    runQuery();
}

void THY_Memberfrm::showRecord() {
    tabs_->setCurrentIndex(0);
    record_->setGeometry(pnlMain->rect());
    record_->show();
    record_->raise();
}

void THY_Memberfrm::btnBackClick() {
    // Only an operator who may cancel cancels by going back; otherwise the edit stays.
    if (MainData->isEditing() && actCancel->isVisible())
        actCancelExecute();
    record_->hide();
}

void THY_Memberfrm::newMemberDefaults() {
    DataSet& d = *MainData;
    d.setValue(QStringLiteral("MemberType"), kind_);
    d.setValue(QStringLiteral("Certificate_ID"), QStringLiteral("1"));
    d.setValue(QStringLiteral("CardStatus"), QStringLiteral("1"));
    d.setValue(QStringLiteral("Country_ID"), QStringLiteral("CN"));
    d.setValue(QStringLiteral("Country_Nm"), QStringLiteral("中国"));
    d.setValue(QStringLiteral("XJCountry_ID"), QStringLiteral("CN"));
    d.setValue(QStringLiteral("MZ_Code"), QStringLiteral("01"));
    d.setValue(QStringLiteral("isOverdraft"), QStringLiteral("n"));
    d.setValue(QStringLiteral("Overdraft"), 0);
    d.setValue(QStringLiteral("CreateUser"), LoginUserId());
    d.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
    d.setValue(QStringLiteral("FkDate"), Clock::today());
}

void THY_Memberfrm::actInsetExecute() {
    MainData->setReadOnly(false);
    if (!MainData->append()) {
        MainData->setReadOnly(true);
        return;
    }
    logPageAction(QStringLiteral("3"));
    newMemberDefaults();
    edtPwd->clear();
    pendingImages_.clear();
    for (QLabel* p : pictures_)
        p->clear();
    rebuildHobbies();
    showRecord();
    edits_.value(QStringLiteral("MemberName"))->setFocus();
    dsActiveStateChange();
}

void THY_Memberfrm::actEditExecute() {
    if (!MainData->hasCurrent())
        return;
    MainData->setReadOnly(false);
    if (!MainData->edit()) {
        MainData->setReadOnly(true);
        return;
    }
    logPageAction(QStringLiteral("4"));
    // Once the card has ledger rows its number is fixed.
    edits_.value(QStringLiteral("CardCode"))
        ->setReadOnly(
            hasLedgerRows(MainData->originalValue(QStringLiteral("CardCode")).toString()));
    edtPwd->clear();
    showRecord();
    dsActiveStateChange();
}

void THY_Memberfrm::actCancelExecute() {
    if (MainData->isEditing())
        MainData->cancel();
    MainData->setReadOnly(true);
    edits_.value(QStringLiteral("CardCode"))->setReadOnly(false);
    pendingImages_.clear();
    showMember();
    dsActiveStateChange();
}

void THY_Memberfrm::actSaveExecute() {
    if (!MainData->isEditing())
        return;
    MemberInput input;
    input.inserting = MainData->state() == DataSetState::Insert;
    for (const QString& field : MainData->fieldNames()) {
        input.values.insert(field, MainData->value(field));
        if (!input.inserting)
            input.original.insert(field, MainData->originalValue(field));
    }
    if (!edtPwd->text().isEmpty())
        input.newPassword = edtPwd->text();
    for (auto it = pendingImages_.cbegin(); it != pendingImages_.cend(); ++it)
        input.images.push_back({it.key(), it.value()});
    for (auto it = hobbyLists_.cbegin(); it != hobbyLists_.cend(); ++it)
        for (int i = 0; i < it.value()->count(); ++i)
            if (it.value()->item(i)->checkState() == Qt::Checked)
                input.hobbies.push_back(
                    {it.key(), it.value()->item(i)->data(Qt::UserRole).toString()});
    const SaveResult result = saveMember(input, MemberSettings::read());
    if (!result.ok()) {
        framework::Refusal shown = *result.refusal;
        if (!result.error.isEmpty())
            shown.text += QStringLiteral("\n") + result.error;
        framework::showRefusal(shown);
        if (QLineEdit* e = edits_.value(result.refusal->field)) {
            tabs_->setCurrentIndex(0);
            e->setFocus();
            e->selectAll();
        }
        return;
    }
    MainData->cancel();
    MainData->setReadOnly(true);
    edtPwd->clear();
    pendingImages_.clear();
    runQuery(result.cardCode);
    edits_.value(QStringLiteral("CardCode"))->setReadOnly(false);
    fingerprints_->ResetCaptureAreas();
    ShowInfoMsg(QStringLiteral("保存成功,会员卡号:") + result.cardCode);
    dsActiveStateChange();
}

void THY_Memberfrm::actDeleteExecute() {
    if (!MainData->hasCurrent() || MainData->isEditing()) {
        ShowWarningMsg(QStringLiteral("没有可删除数据!"));
        return;
    }
    if (!ConfirmMsg(QStringLiteral("您确定需要删除此会员所有的相关数据吗？")))
        return;
    const SaveResult result =
        deleteMember(MainData->text(QStringLiteral("CardCode")), windowTitle(),
                     kind_ == QLatin1String("1") ? QStringLiteral("删除会员相关资料") : QString());
    if (!result.ok()) {
        framework::Refusal shown = *result.refusal;
        if (!result.error.isEmpty())
            shown.text += QStringLiteral("\n") + result.error;
        framework::showRefusal(shown);
        return;
    }
    runQuery();
}

void THY_Memberfrm::pickCardType() {
    if (!MainData->isEditing())
        return;
    if (!PickFromSql(
            QStringLiteral("SELECT CardTypeCode, CardTypeName, ValidMonths FROM HY_CardType "
                           "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID"),
            {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称"),
             QStringLiteral("有效月份数")},
            {0, 1, 2}))
        return;
    MainData->setValue(QStringLiteral("CardTypeCode"), PickValues.value(0));
    MainData->setValue(QStringLiteral("CardTypeName"), PickValues.value(1));
    // A card without an end date runs from its issue date; so does a new card when validity
    // counts from the issue (200170 "0"). Counted from the first entry, an end date already
    // shown stays; a saved card's end date is never shortened by changing its type.
    const bool unsaved = MainData->state() == DataSetState::Insert;
    const bool noEnd = MainData->isNull(QStringLiteral("CardEndDate")) ||
                       MainData->text(QStringLiteral("CardEndDate")).isEmpty();
    if (noEnd || (unsaved && validityStart_ == QLatin1String("0"))) {
        const QDate issued = db::readDate(MainData->value(QStringLiteral("FkDate")));
        MainData->setValue(QStringLiteral("CardEndDate"),
                           cardEndDate(issued.isValid() ? issued : Clock::today(),
                                       validMonthsOf(PickValues.value(2))));
    }
}

void THY_Memberfrm::decodeIdNumber() {
    if (!MainData->isEditing())
        return;
    const auto id = decodeResidentId(MainData->text(QStringLiteral("Certificate_ID")).trimmed(),
                                     MainData->text(QStringLiteral("IDNumber")).trimmed());
    if (!id)
        return;
    MainData->setValue(QStringLiteral("Birthday"), id->birthday);
    MainData->setValue(QStringLiteral("Sex"), id->sex);
    QString address;
    const struct {
        const char* sql;
        QString key;
        const char* code;
        const char* name;
    } places[] = {
        {"SELECT SF_Code, SF_FullName, SF_Name FROM sys_ShengFen WHERE substr(SF_Code, 1, 2) = :k",
         id->province, "SF_Code", "SF_Name"},
        {"SELECT CS_Code, CS_FullName, CS_Name FROM sys_ChengShi WHERE substr(CS_Code, 1, 4) = :k",
         id->city, "CS_Code", "Cs_Name"},
        {"SELECT QY_Code, QY_FullName, QY_Name FROM sys_QuYu WHERE QY_Code = :k", id->district,
         "QY_Code", "QY_Name"}};
    for (const auto& p : places) {
        const auto row = db::firstRow(QString::fromLatin1(p.sql) + QStringLiteral(" ORDER BY 1"),
                                      {{QStringLiteral("k"), p.key}});
        if (!row)
            continue;
        const QString code = QString::fromLatin1(p.code), name = QString::fromLatin1(p.name);
        MainData->setValue(code, row->value(0));
        MainData->setValue(QStringLiteral("XJ") + code, row->value(0));
        MainData->setValue(name, row->value(2));
        MainData->setValue(QStringLiteral("XJ") + name, row->value(2));
        address += row->value(1).toString();
    }
    MainData->setValue(QStringLiteral("HJAddress"), address);
    MainData->setValue(QStringLiteral("XJAddress"), address);
    MainData->setValue(QStringLiteral("SX"), id->zodiac);
    MainData->setValue(QStringLiteral("XZ"), id->starSign);
    edits_.value(QStringLiteral("HJAddress"))->setFocus();
}

void THY_Memberfrm::loadImage(const QString& column, const QString& file) {
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowWarningMsg(QStringLiteral("无法读取文件: ") + file);
        return;
    }
    const QByteArray bytes = f.readAll();
    pendingImages_.insert(column, bytes);
    QPixmap pixmap;
    if (QLabel* picture = pictures_.value(column); picture && pixmap.loadFromData(bytes))
        picture->setPixmap(
            pixmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void THY_Memberfrm::clearImage(const QString& column) {
    if (!MainData->isEditing())
        return;
    pendingImages_.insert(column, QByteArray());
    if (QLabel* picture = pictures_.value(column))
        picture->clear();
}

void THY_Memberfrm::showMember() {
    pendingImages_.clear();
    for (QLabel* p : pictures_)
        p->clear();
    rebuildHobbies();
    const QString card =
        MainData->hasCurrent() ? MainData->text(QStringLiteral("CardCode")) : QString();
    if (card.isEmpty() || !db::Database::isOpen())
        return;
    const auto row = db::firstRow(QStringLiteral("SELECT Photo1, Photo2, TwoCode, ZhiWen1, ZhiWen2 "
                                                 "FROM HY_Photo WHERE CardCode = :c"),
                                  {{QStringLiteral("c"), card}});
    if (!row)
        return;
    int i = 0;
    for (const char* column : {"Photo1", "Photo2", "TwoCode", "ZhiWen1", "ZhiWen2"}) {
        QPixmap pixmap;
        QLabel* picture = pictures_.value(QString::fromLatin1(column));
        if (picture && pixmap.loadFromData(row->value(i).toByteArray()))
            picture->setPixmap(
                pixmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ++i;
    }
}

void THY_Memberfrm::rebuildHobbies() {
    if (!hobbyTabs_ || !db::Database::isOpen())
        return;
    while (hobbyTabs_->count() > 0) {
        QWidget* w = hobbyTabs_->widget(0);
        hobbyTabs_->removeTab(0);
        delete w;
    }
    hobbyLists_.clear();
    const QString card = MainData->hasCurrent() && MainData->state() != DataSetState::Insert
                             ? MainData->text(QStringLiteral("CardCode"))
                             : QString();
    QSet<QString> ticked;
    if (!card.isEmpty()) {
        db::Sql q(QStringLiteral("SELECT AiHaoCode FROM HY_AiHao WHERE CardCode = :c"));
        q.bind(QStringLiteral("c"), card).exec();
        while (q.next())
            ticked.insert(q.value(0).toString());
    }
    // Groups with isStop 'n' only (one without a value is left out, as in the member
    // detail); their hobbies unless stopped.
    db::Sql groups(QStringLiteral("SELECT AiHaoTypeCode, AiHaoTypeName FROM Sys_AiHaoType "
                                  "WHERE isStop = 'n' ORDER BY OrderID, AiHaoTypeCode"));
    groups.exec();
    // Read the groups first: a second statement on the connection ends the first one's rows.
    std::vector<std::pair<QString, QString>> groupRows;
    while (groups.next())
        groupRows.push_back({groups.value(0).toString(), groups.value(1).toString()});
    for (const auto& [group, groupName] : groupRows) {
        auto* list = new QListWidget(hobbyTabs_);
        list->setObjectName(QStringLiteral("ckLst") + group);
        list->setViewMode(QListView::ListMode);
        list->setFlow(QListView::LeftToRight);
        list->setWrapping(true);
        list->setGridSize(QSize(140, 24));
        db::Sql items(QStringLiteral("SELECT AiHaoCode, AiHaoName FROM Sys_AiHao WHERE "
                                     "COALESCE(isStop, 'n') = 'n' AND AiHaoTypeCode = :g "
                                     "ORDER BY OrderID, AiHaoCode"));
        items.bind(QStringLiteral("g"), group).exec();
        while (items.next()) {
            auto* item = new QListWidgetItem(items.value(1).toString(), list);
            item->setData(Qt::UserRole, items.value(0));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked.contains(items.value(0).toString()) ? Qt::Checked
                                                                           : Qt::Unchecked);
        }
        hobbyLists_.insert(group, list);
        hobbyTabs_->addTab(list, groupName);
        hobbyTabs_->setTabToolTip(hobbyTabs_->count() - 1, group);
    }
}

} // namespace vadu::members
