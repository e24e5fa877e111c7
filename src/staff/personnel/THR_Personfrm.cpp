#include "staff/personnel/THR_Personfrm.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/procedures/BillNo.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/HobbyChecklists.h"
#include "framework/pickers/ReloadingComboBox.h"
#include "staff/GridColumns.h"
#include "staff/departments/DepartmentTree.h"
#include "staff/personnel/Blacklist.h"
#include "staff/personnel/IdentityNumber.h"
#include "staff/personnel/StaffCodes.h"
#include "staff/personnel/StaffPictures.h"
#include "staff/personnel/StaffQueryPanel.h"
#include "staff/personnel/StaffRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::staff {

using framework::DataSet;
using framework::DataSetState;
using framework::PickerQuery;

namespace {

// Lays out captioned edits of the staff row, row by row in a grid of `columns` caption/edit
// pairs, each edit bound to its field and registered as the edit refusals of that field go to.
class StaffForm {
public:
    using Pick = std::function<bool(const PickerQuery&, const QStringList&, QVariantList&)>;
    StaffForm(QWidget* parent, int columns, DataSet* data, QHash<QString, QWidget*>* edits,
              Pick pick)
        : parent_(parent), grid_(new QGridLayout(parent)), columns_(columns), data_(data),
          edits_(edits), pick_(std::move(pick)) {
        grid_->setHorizontalSpacing(6);
        grid_->setVerticalSpacing(4);
    }

    QGridLayout* grid() const { return grid_; }
    int row() const { return row_; }
    void add(const QString& caption, QWidget* edit, int span = 1) {
        if (column_ + span > columns_)
            newRow();
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, parent_);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->addWidget(label, row_, column_ * 2);
        }
        grid_->addWidget(edit, row_, column_ * 2 + 1, 1, span * 2 - 1);
        column_ += span;
    }
    void newRow() {
        if (column_ > 0)
            ++row_;
        column_ = 0;
    }

    QLineEdit* line(const QString& caption, const char* field, int length, int span = 1) {
        auto* edit = new QLineEdit(parent_);
        edit->setMaxLength(length);
        framework::bindLineEdit(edit, data_, QString::fromLatin1(field));
        return placed(caption, field, edit, span);
    }
    QDateEdit* date(const QString& caption, const char* field) {
        auto* edit = new QDateEdit(parent_);
        edit->setCalendarPopup(true);
        framework::bindDateEdit(edit, data_, QString::fromLatin1(field));
        return placed(caption, field, edit);
    }
    QComboBox* combo(const QString& caption, const char* field,
                     const std::vector<std::pair<QString, QString>>& items) {
        auto* box = new QComboBox(parent_);
        framework::bindComboBox(box, data_, QString::fromLatin1(field), items);
        return placed(caption, field, box);
    }
    // A drop-down of a dictionary kept on another page, read again whenever it drops down.
    QComboBox* dictionary(const QString& caption, const char* field,
                          framework::ReloadingComboBox::Source source) {
        auto* box = new framework::ReloadingComboBox(std::move(source), parent_);
        framework::bindComboBox(box, data_, QString::fromLatin1(field), box->choices());
        return placed(caption, field, box);
    }
    // A measure (height, weight): one decimal, 0 to 999, blank for none.
    QLineEdit* number(const QString& caption, const char* field) {
        auto* edit = new QLineEdit(parent_);
        framework::bindTypedNumber(
            edit, data_, QString::fromLatin1(field),
            framework::NumberRule{.field = caption, .decimals = 1, .minimum = 0, .maximum = 999});
        return placed(caption, field, edit);
    }
    // A code with a pick button and its name beside it; the pick fills both.
    QLineEdit* picker(const QString& caption, const char* field, const char* nameField,
                      std::function<PickerQuery()> query, const QStringList& captions) {
        auto* box = new QWidget(parent_);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        auto* code = new QLineEdit(box);
        code->setMaximumWidth(64);
        framework::bindLineEdit(code, data_, QString::fromLatin1(field));
        auto* button = new QToolButton(box);
        button->setText(QStringLiteral("…"));
        button->setFocusPolicy(Qt::NoFocus);
        auto* name = new QLineEdit(box);
        name->setReadOnly(true);
        name->setMinimumWidth(56);
        framework::bindLineEdit(name, data_, QString::fromLatin1(nameField));
        h->addWidget(code);
        h->addWidget(button);
        h->addWidget(name, 1);
        const QString codeField = QString::fromLatin1(field);
        const QString nameFieldText = QString::fromLatin1(nameField);
        QObject::connect(button, &QToolButton::clicked, box,
                         [this, query, captions, codeField, nameFieldText] {
                             QVariantList values;
                             if (pick_(query(), captions, values)) {
                                 data_->setValue(codeField, values.value(0));
                                 data_->setValue(nameFieldText, values.value(1));
                             }
                         });
        edits_->insert(codeField.toLower(), code);
        add(caption, box);
        return code;
    }

private:
    template <typename Edit>
    Edit* placed(const QString& caption, const char* field, Edit* edit, int span = 1) {
        edits_->insert(QString::fromLatin1(field).toLower(), edit);
        add(caption, edit, span);
        return edit;
    }

    QWidget* parent_;
    QGridLayout* grid_;
    int columns_;
    DataSet* data_;
    QHash<QString, QWidget*>* edits_;
    Pick pick_;
    int row_ = 0;
    int column_ = 0;
};

std::vector<std::pair<QString, QString>> itemsOf(const CodeList& codes) {
    return {codes.begin(), codes.end()};
}

const QStringList kGridColumns = {QStringLiteral("pnl"),
                                  QStringLiteral("pname"),
                                  QStringLiteral("secName"),
                                  QStringLiteral("pnlTypeName"),
                                  QStringLiteral("zwName"),
                                  QStringLiteral("SexName"),
                                  QStringLiteral("Mobile"),
                                  QStringLiteral("IDNumber"),
                                  QStringLiteral("Certificate_Nm"),
                                  QStringLiteral("Birthday"),
                                  QStringLiteral("HJAddress"),
                                  QStringLiteral("XJAddress"),
                                  QStringLiteral("CreateDateTime"),
                                  QStringLiteral("CreateUser")};

} // namespace

THR_Personfrm::THR_Personfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("人事档案"), parent), qrySec(newDepartmentQuery(this)) {
    MainData->setSql(QStringLiteral("SELECT * FROM HR_PersonnelView ORDER BY pnl"));
    MainData->setUpdateTable(QStringLiteral("HR_Personnel"), {QStringLiteral("pnl")});
    MainData->setReportName(QStringLiteral("人事档案"));
    MainData->setDisplayLabels({{QStringLiteral("pnl"), QStringLiteral("工号")},
                                {QStringLiteral("pname"), QStringLiteral("姓名")},
                                {QStringLiteral("secCode"), QStringLiteral("部门编码")},
                                {QStringLiteral("secName"), QStringLiteral("部门名称")},
                                {QStringLiteral("pnlTypeCode"), QStringLiteral("员工类别编码")},
                                {QStringLiteral("pnlTypeName"), QStringLiteral("员工类别")},
                                {QStringLiteral("zwCode"), QStringLiteral("职务编码")},
                                {QStringLiteral("zwName"), QStringLiteral("职务")},
                                {QStringLiteral("SexName"), QStringLiteral("性别")},
                                {QStringLiteral("Mobile"), QStringLiteral("移动号码")},
                                {QStringLiteral("IDNumber"), QStringLiteral("证件号码")},
                                {QStringLiteral("Certificate_Nm"), QStringLiteral("证件类型")},
                                {QStringLiteral("Birthday"), QStringLiteral("出生日期")},
                                {QStringLiteral("HJAddress"), QStringLiteral("户籍地址")},
                                {QStringLiteral("XJAddress"), QStringLiteral("现居地址")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("CreateUser"), QStringLiteral("登记用户")}});
    MainData->field(QStringLiteral("Birthday")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Names of the view and what only the personnel documents and blacklist actions set.
    for (const char* field :
         {"secName",     "pnlTypeName", "zwName",      "Certificate_Nm", "SexName",
          "MZ_Name",     "Country_Nm",  "SF_Name",     "Cs_Name",        "QY_Name",
          "XJSF_Name",   "XJCs_Name",   "XJQY_Name",   "ZJXYName",       "diName",
          "didate",      "diCode",      "isBlacklist", "CreateUser",     "CreateDateTime",
          "TrainerPrice"})
        MainData->field(QString::fromLatin1(field)).setReadOnly(true);
    MainData->on(DataSet::Event::BeforeInsert,
                 [](DataSet& ds) { ds.field(QStringLiteral("pnl")).setReadOnly(false); });
    // A saved staff number stays: pictures and hobbies are kept under it.
    MainData->on(DataSet::Event::BeforeEdit,
                 [](DataSet& ds) { ds.field(QStringLiteral("pnl")).setReadOnly(true); });
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    MainData->on(DataSet::Event::AfterEdit, [this](DataSet&) {
        editArea->show();
        pageControl->setCurrentIndex(0);
    });
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& ds) { MainDataBeforeDelete(ds); });
    for (DataSet::Event e : {DataSet::Event::AfterScroll, DataSet::Event::AfterCancel,
                             DataSet::Event::AfterDelete, DataSet::Event::AfterPost})
        MainData->on(e, [this](DataSet&) { reloadRow(); });
    connect(MainData, &DataSet::stateChanged, this, [this] { updateEditing(); });

    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    tv = new DepartmentTree(qrySec, splitter);
    auto* right = new QSplitter(Qt::Vertical, splitter);
    // The edit panel G1 shows inside a scroll area; the area itself is shown and hidden, so
    // a hidden panel leaves the list the whole height.
    editArea = new QScrollArea(right);
    editArea->setObjectName(QStringLiteral("editArea"));
    editArea->setWidgetResizable(true);
    editArea->setWidget(buildEditPanel());
    editArea->hide();
    auto* listBox = new QWidget(right);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    DataGrid = new framework::DataGrid(MainData, listBox);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->horizontalHeader()->setStretchLastSection(true);
    listLayout->addWidget(DataGrid, 1);
    framework::addRowCountFooter(DataGrid, listLayout);
    right->addWidget(editArea);
    right->addWidget(listBox);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    splitter->addWidget(tv);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({185, 900});
    mainLayout()->addWidget(splitter, 1);
    connect(DataGrid, &framework::DataGrid::rowActivated, this, [this] {
        editArea->show();
        pageControl->setCurrentIndex(0);
    });
    G1->installEventFilter(this);
    connect(tv, &DepartmentTree::departmentChanged, this, [this] {
        // An error of the tree's re-query is left for the next query.
        try {
            actOKExecute();
        } catch (...) {
        }
    });

    actShenHe->setText(QStringLiteral("列黑名单"));
    actFanShen->setText(QStringLiteral("消黑名单"));
    queryPanel = new StaffQueryPanel(
        queryFields(), [this](const PickerQuery& q, const QStringList& captions, QVariantList& v) {
            QList<int> indexes{0, 1};
            if (!PickFromSql(q.sql, captions, indexes, q.params))
                return false;
            v = PickValues;
            return true;
        });
    pnlGongYChaX->resize(1000, 560);
}

QWidget* THR_Personfrm::buildEditPanel() {
    G1 = new QFrame;
    G1->setObjectName(QStringLiteral("G1"));
    auto* outer = new QVBoxLayout(G1);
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
    framework::bindLineEdit(created, MainData, QStringLiteral("CreateDateTime"));
    head->addWidget(created);
    head->addWidget(new QLabel(QStringLiteral("登记用户:"), G1));
    auto* creator = new QLineEdit(G1);
    creator->setFrame(false);
    creator->setMaximumWidth(90);
    framework::bindLineEdit(creator, MainData, QStringLiteral("CreateUser"));
    head->addWidget(creator);
    head->addStretch(1);
    auto* pnlLabel = new QLabel(QStringLiteral("工号:"), G1);
    pnlLabel->setStyleSheet(QStringLiteral("color:red; font-weight:bold"));
    head->addWidget(pnlLabel);
    edtPnl = new QLineEdit(G1);
    edtPnl->setObjectName(QStringLiteral("edtPnl"));
    edtPnl->setMaxLength(10);
    edtPnl->setStyleSheet(QStringLiteral("color:red"));
    edtPnl->setMaximumWidth(120);
    framework::bindLineEdit(edtPnl, MainData, QStringLiteral("pnl"));
    edits_.insert(QStringLiteral("pnl"), edtPnl);
    head->addWidget(edtPnl);
    btnPnl = new QPushButton(QStringLiteral("…"), G1);
    btnPnl->setObjectName(QStringLiteral("btnPnl"));
    btnPnl->setMaximumWidth(28);
    btnPnl->setAutoDefault(false);
    connect(btnPnl, &QPushButton::clicked, this, [this] { btnPnlClick(); });
    head->addWidget(btnPnl);
    auto* back = new QPushButton(QStringLiteral("返回"), G1);
    back->setObjectName(QStringLiteral("btnBack"));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, [this] { btnBackClick(); });
    head->addWidget(back);
    outer->addLayout(head);

    pageControl = new QTabWidget(G1);
    pageControl->setObjectName(QStringLiteral("pageControl"));
    pageControl->addTab(buildBasicTab(), QStringLiteral("基本信息"));
    pageControl->addTab(buildDetailTab(), QStringLiteral("详细信息"));
    pageControl->addTab(buildLifePhotoTab(), QStringLiteral("生活彩照"));
    memJianLi = new QPlainTextEdit(G1);
    memJianLi->setObjectName(QStringLiteral("memJianLi"));
    connect(memJianLi, &QPlainTextEdit::textChanged, this, [this] {
        if (memJianLi->hasFocus() && !MainData->isEditing() && MainData->hasCurrent() &&
            !MainData->isReadOnly())
            MainData->edit();
    });
    pageControl->addTab(memJianLi, QStringLiteral("个人简历"));
    outer->addWidget(pageControl, 1);
    return G1;
}

QWidget* THR_Personfrm::buildBasicTab() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* gridBox = new QWidget(page);
    StaffForm rows(gridBox, 4, MainData, &edits_, pickFunction());
    auto fixed = [](const char* sql) {
        return [s = QString::fromLatin1(sql)] { return PickerQuery{s, {}}; };
    };
    // Cities and districts of the province and city of the same address.
    auto within = [this](const char* sql, const char* column, const char* parentField) {
        return [this, s = QString::fromLatin1(sql), c = QString::fromLatin1(column),
                p = QString::fromLatin1(parentField)] {
            PickerQuery q{s, {}};
            const QString parent = MainData->text(p).trimmed();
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

    QLineEdit* name = rows.line(QStringLiteral("员工姓名"), "pname", 20);
    name->setObjectName(QStringLiteral("edtPname"));
    name->installEventFilter(this);
    rows.dictionary(QStringLiteral("证件类型"), "Certificate_ID",
                    framework::choicesFromSql(QStringLiteral(
                        "SELECT Certificate_ID, Certificate_Nm FROM "
                        "sys_certificate WHERE isStop = 'n' ORDER BY Certificate_ID")));
    edtZJHM = rows.line(QStringLiteral("证件号码"), "IDNumber", 60);
    edtZJHM->setObjectName(QStringLiteral("edtZJHM"));
    edtZJHM->installEventFilter(this);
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
    edtMobile = rows.line(QStringLiteral("手机号码"), "Mobile", 60);
    edtMobile->setObjectName(QStringLiteral("edtMobile"));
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
        framework::bindCheckBox(box, MainData, QString::fromLatin1(f[1]));
        flagRow->addWidget(box);
    }
    flagRow->addStretch(1);
    rows.add(QString(), flags, 4);
    rows.grid()->setRowStretch(rows.row() + 1, 1);
    layout->addWidget(gridBox, 1);

    auto* photoBox = new QGroupBox(QStringLiteral("员工照片"), page);
    auto* photoLayout = new QVBoxLayout(photoBox);
    imgPhoto1 = new PictureArea(QStringLiteral("最佳尺寸358*441像素"), photoBox);
    imgPhoto1->setObjectName(QStringLiteral("imgPhoto1"));
    imgPhoto1->setFixedSize(179, 220);
    photoLayout->addWidget(imgPhoto1, 0, Qt::AlignHCenter);
    auto* buttons = new QGridLayout;
    auto* scan = new QPushButton(QStringLiteral("扫描证件"), photoBox);
    scan->setAutoDefault(false); // nothing to scan with
    auto* load = new QPushButton(QStringLiteral("载入照片"), photoBox);
    load->setAutoDefault(false);
    connect(load, &QPushButton::clicked, this, [this] { loadPicture(imgPhoto1); });
    auto* remove = new QPushButton(QStringLiteral("删除照片"), photoBox);
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, [this] { deletePicture(imgPhoto1); });
    buttons->addWidget(load, 0, 0);
    buttons->addWidget(remove, 0, 1);
    buttons->addWidget(scan, 1, 0);
    photoLayout->addLayout(buttons);
    photoLayout->addWidget(new QLabel(QStringLiteral("最佳尺寸358*441像素"), photoBox), 0,
                           Qt::AlignHCenter);
    photoLayout->addStretch(1);
    layout->addWidget(photoBox);
    return page;
}

QWidget* THR_Personfrm::buildDetailTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* gridBox = new QWidget(page);
    StaffForm rows(gridBox, 4, MainData, &edits_, pickFunction());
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
    imgTwoCode = new PictureArea(QStringLiteral("二维码"), codeBox);
    imgTwoCode->setObjectName(QStringLiteral("imgTwoCode"));
    imgTwoCode->setFixedSize(150, 150);
    codeLayout->addWidget(imgTwoCode, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("载入二维码"), codeBox);
    load->setAutoDefault(false);
    connect(load, &QPushButton::clicked, this, [this] { loadPicture(imgTwoCode); });
    auto* remove = new QPushButton(QStringLiteral("删除二维码"), codeBox);
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, [this] { deletePicture(imgTwoCode); });
    buttons->addWidget(load);
    buttons->addWidget(remove);
    codeLayout->addLayout(buttons);
    top->addWidget(codeBox);
    layout->addLayout(top);
    auto* hobbyBox = new QGroupBox(QStringLiteral("兴趣爱好"), page);
    auto* hobbyLayout = new QVBoxLayout(hobbyBox);
    hobbies = new framework::HobbyChecklists(hobbyBox);
    hobbies->setObjectName(QStringLiteral("hobbies"));
    hobbies->setMinimumHeight(110);
    hobbyLayout->addWidget(hobbies);
    connect(hobbies, &framework::HobbyChecklists::hobbyToggled, this, [this] {
        if (!MainData->isEditing() && MainData->hasCurrent())
            MainData->edit();
    });
    layout->addWidget(hobbyBox, 1);
    return page;
}

QWidget* THR_Personfrm::buildLifePhotoTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    imgPhoto2 = new PictureArea(QStringLiteral("生活彩照"), page);
    imgPhoto2->setObjectName(QStringLiteral("imgPhoto2"));
    layout->addWidget(imgPhoto2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* take = new QPushButton(QStringLiteral("拍摄照片"), page);
    take->setAutoDefault(false);
    connect(take, &QPushButton::clicked, this, [this] { takeLifePhoto(); });
    auto* load = new QPushButton(QStringLiteral("载入照片"), page);
    load->setAutoDefault(false);
    connect(load, &QPushButton::clicked, this, [this] { loadPicture(imgPhoto2); });
    auto* remove = new QPushButton(QStringLiteral("删除照片"), page);
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, [this] { deletePicture(imgPhoto2); });
    for (QPushButton* b : {take, load, remove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

void THR_Personfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    setActionVisible(Query, true);
    tv->reload();
    queryPanel->resetDates(Clock::today());
    actOKExecute();
    DataGrid->fitColumns();
    pageControl->setCurrentIndex(0);
}

void THR_Personfrm::PageReturned() {
    tv->reload();
}

void THR_Personfrm::actOKExecute() {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!queryPanel->checkNumbers())
        return;
    TBase_WorkFrm::actOKExecute();
    if (MainData->isEditing())
        return;
    StaffListFilter filter = queryPanel->filter();
    filter.department = tv->selectedHasParent() ? tv->selectedCode() : QString();
    const StaffListQuery query = staffListQuery(filter);
    suspendReload_ = true;
    MainData->close();
    MainData->setSql(query.sql);
    MainData->clearParams();
    for (auto it = query.binds.begin(); it != query.binds.end(); ++it)
        MainData->setParam(it.key(), it.value());
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        suspendReload_ = false;
        ShowErrorMsg(e.message());
        return;
    }
    showGridColumns(DataGrid, kGridColumns);
    suspendReload_ = false;
    reloadRow();
}

void THR_Personfrm::reloadRow() {
    if (suspendReload_ || MainData->isEditing())
        return;
    const QString pnl = MainData->hasCurrent() ? MainData->text(QStringLiteral("pnl")) : QString();
    std::optional<QSqlRecord> photo;
    std::vector<std::pair<QString, QString>> checked;
    try {
        if (!pnl.isEmpty()) {
            photo = db::firstRow(QStringLiteral("SELECT Photo1, Photo2, TwoCode, JianLi "
                                                "FROM HR_Photo WHERE pnl = :p"),
                                 {{"p", pnl}});
            checked = staffHobbies(pnl);
        }
        hobbies->rebuild(checked);
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    imgPhoto1->showStored(photo ? photo->value(0).toByteArray() : QByteArray());
    imgPhoto2->showStored(photo ? photo->value(1).toByteArray() : QByteArray());
    imgTwoCode->showStored(photo ? photo->value(2).toByteArray() : QByteArray());
    const QSignalBlocker block(memJianLi);
    memJianLi->setPlainText(photo ? photo->value(3).toString() : QString());
}

void THR_Personfrm::updateEditing() {
    const bool editing = MainData->isEditing();
    hobbies->setEditable(editing || (MainData->hasCurrent() && !MainData->isReadOnly()));
    memJianLi->setReadOnly(!editing && MainData->isReadOnly());
    btnPnl->setEnabled(MainData->state() == DataSetState::Insert);
}

void THR_Personfrm::MainDataAfterInsert(DataSet& ds) {
    editArea->show();
    pageControl->setCurrentIndex(0);
    if (tv->selectedHasParent()) {
        ds.setValue(QStringLiteral("secCode"), qrySec->text(QStringLiteral("secCode")));
        ds.setValue(QStringLiteral("secName"), qrySec->text(QStringLiteral("secName")));
    }
    ds.setValue(QStringLiteral("Certificate_ID"), QStringLiteral("1"));
    ds.setValue(QStringLiteral("Country_ID"), QStringLiteral("CN"));
    ds.setValue(QStringLiteral("XJCountry_ID"), QStringLiteral("CN"));
    ds.setValue(QStringLiteral("Country_Nm"), QStringLiteral("中国"));
    ds.setValue(QStringLiteral("MZ_Code"), QStringLiteral("01"));
    ds.setValue(QStringLiteral("CreateUser"), framework::currentActor().userId);
    ds.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
    ds.setValue(QStringLiteral("EntryDate"), db::toDbDate(Clock::today()));
    for (const char* flag : {"isConsultant", "isTrainer", "isBlacklist"})
        ds.setValue(QString::fromLatin1(flag), QStringLiteral("n"));
    imgPhoto1->showStored({});
    imgPhoto2->showStored({});
    imgTwoCode->showStored({});
    {
        const QSignalBlocker block(memJianLi);
        memJianLi->clear();
    }
    try {
        hobbies->rebuild({});
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    hobbies->setEditable(true);
    edtPnl->setFocus();
}

void THR_Personfrm::MainDataBeforeDelete(DataSet& ds) {
    const QString pnl = ds.text(QStringLiteral("pnl"));
    if (const framework::Check refused = checkStaffDelete(pnl)) {
        framework::showRefusal(*refused);
        throw framework::DataSetAbort();
    }
    // Inside the delete's transaction: the pictures and hobbies go with the record.
    deleteStaffDetails(pnl);
}

void THR_Personfrm::actSaveExecute() {
    if (CurrentDataSet() != MainData || !MainData->isEditing())
        return;
    StaffRecordInput in;
    in.inserting = MainData->state() == DataSetState::Insert;
    for (const QString& name : MainData->fieldNames()) {
        in.record.insert(name, MainData->value(name));
        if (!in.inserting)
            in.original.insert(name, MainData->originalValue(name));
    }
    in.photo1 = imgPhoto1->change();
    in.photo2 = imgPhoto2->change();
    in.twoCode = imgTwoCode->change();
    in.jianLi = memJianLi->toPlainText();
    in.hobbies = hobbies->checkedHobbies();
    StaffSaveResult result;
    try {
        result = saveStaffRecord(in);
    } catch (const db::DbError& e) {
        ShowInfoMsg(QStringLiteral("保存失败!\n") + e.message());
        return;
    }
    if (MainData->text(QStringLiteral("pnl")).trimmed().isEmpty() && !result.pnl.isEmpty())
        MainData->setValue(QStringLiteral("pnl"), result.pnl);
    if (result.refusal) {
        framework::showRefusal(*result.refusal);
        if (QWidget* edit = editOf(result.refusal->field)) {
            edit->setFocus();
            if (auto* line = qobject_cast<QLineEdit*>(edit); line && edit == edtMobile)
                line->selectAll();
        }
        return;
    }
    // The saved row as the view shows it.
    suspendReload_ = true;
    MainData->cancel();
    try {
        MainData->refresh();
    } catch (const db::DbError&) {
    }
    MainData->locate(QStringLiteral("pnl"), result.pnl);
    MainData->setReadOnly(true);
    suspendReload_ = false;
    reloadRow();
    ShowInfoMsg(QStringLiteral("保存成功,员工工号:") + result.pnl);
}

void THR_Personfrm::btnPnlClick() {
    if (MainData->state() != DataSetState::Insert ||
        !MainData->text(QStringLiteral("pnl")).trimmed().isEmpty())
        return;
    try {
        MainData->setValue(QStringLiteral("pnl"), GetNextBillNo(QStringLiteral("HR")));
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
}

void THR_Personfrm::parseIdentityNumber() {
    if (!MainData->isEditing() ||
        MainData->text(QStringLiteral("Certificate_ID")) != QLatin1String("1"))
        return;
    const QString number = edtZJHM->text();
    const std::optional<IdentityFacts> facts = identityFacts(number);
    if (number.size() != 18 || !facts)
        return;
    DataSet& ds = *MainData;
    ds.setValue(QStringLiteral("Birthday"), db::toDbDate(facts->birthday));
    ds.setValue(QStringLiteral("Sex"), facts->sex);
    ds.setValue(QStringLiteral("SexName"),
                facts->sex == QLatin1String("1") ? QStringLiteral("男") : QStringLiteral("女"));
    IdentityPlaces places;
    try {
        places = identityPlaces(number);
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    const std::pair<const char*, QString> codes[] = {
        {"SF_Code", places.provinceCode}, {"XJSF_Code", places.provinceCode},
        {"SF_Name", places.provinceName}, {"XJSF_Name", places.provinceName},
        {"CS_Code", places.cityCode},     {"XJCS_Code", places.cityCode},
        {"Cs_Name", places.cityName},     {"XJCs_Name", places.cityName},
        {"QY_Code", places.districtCode}, {"XJQY_Code", places.districtCode},
        {"QY_Name", places.districtName}, {"XJQY_Name", places.districtName}};
    for (const auto& [field, value] : codes) {
        // A place not found leaves the field as it was.
        if (!value.isEmpty())
            ds.setValue(QString::fromLatin1(field), value);
    }
    ds.setValue(QStringLiteral("HJAddress"), places.address);
    ds.setValue(QStringLiteral("XJAddress"), places.address);
    ds.setValue(QStringLiteral("SX"), facts->zodiac);
    ds.setValue(QStringLiteral("XZ"), facts->starSign);
    if (QWidget* address = editOf(QStringLiteral("HJAddress")))
        address->setFocus();
}

void THR_Personfrm::beginPictureChange() {
    if (!MainData->isEditing() && MainData->hasCurrent() && !MainData->isReadOnly())
        MainData->edit();
}

void THR_Personfrm::loadPicture(PictureArea* area) {
    if (!MainData->isEditing())
        return;
    const QString path = choosePictureFile(this);
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> bytes = readPictureFile(path);
    if (!bytes) {
        area->showStored({});
        ShowInfoMsg(QStringLiteral("图片文件无法读取:") + path);
        return;
    }
    area->setChosen(*bytes);
}

void THR_Personfrm::takeLifePhoto() {
    if (!MainData->isEditing())
        return;
    const QString path = takeStaffPhoto();
    if (path.isEmpty() || path == QLatin1String("n"))
        return;
    if (const std::optional<QByteArray> bytes = readPictureFile(path))
        imgPhoto2->setChosen(*bytes);
    else
        ShowInfoMsg(QStringLiteral("图片文件无法读取:") + path);
}

void THR_Personfrm::deletePicture(PictureArea* area) {
    if (!MainData->isEditing())
        return;
    area->clearPicture();
}

void THR_Personfrm::btnBackClick() {
    if (MainData->isEditing() && action(Cancel)->isVisible())
        actCancelExecute();
    editArea->hide();
}

std::function<bool(const PickerQuery&, const QStringList&, QVariantList&)>
THR_Personfrm::pickFunction() {
    return [this](const PickerQuery& query, const QStringList& captions, QVariantList& values) {
        if (!pickForRecord(query, captions))
            return false;
        values = PickValues;
        return true;
    };
}

bool THR_Personfrm::pickForRecord(const PickerQuery& query, const QStringList& captions) {
    if (!MainData->isEditing())
        return false;
    return PickFromSql(query.sql, captions, {0, 1}, query.params);
}

void THR_Personfrm::actShenHeExecute() {
    runBlacklistAction(checkBlacklist, QStringLiteral("是否把员工【%1】列入黑名单？"),
                       blacklistStaff);
}

void THR_Personfrm::actFanShenExecute() {
    runBlacklistAction(checkUnblacklist, QStringLiteral("是否取消员工【%1】黑名单？"),
                       unblacklistStaff);
}

void THR_Personfrm::runBlacklistAction(framework::Check (*check)(const QString&),
                                       const QString& question, QString (*update)(const QString&)) {
    if (!MainData->hasCurrent() || MainData->isEditing())
        return;
    const QString pnl = MainData->text(QStringLiteral("pnl"));
    try {
        if (const framework::Check refused = check(pnl)) {
            framework::showRefusal(*refused);
            return;
        }
        if (!ConfirmMsg(question.arg(pnl)))
            return;
        ShowInfoMsg(update(pnl));
    } catch (const db::DbError&) {
        ShowInfoMsg(QStringLiteral("执行失败!"));
    }
}

bool THR_Personfrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtZJHM) {
                parseIdentityNumber();
                return true;
            }
            if (watched == editOf(QStringLiteral("pname"))) {
                edtZJHM->setFocus();
                return true;
            }
        }
    }
    return TBase_WorkFrm::eventFilter(watched, event);
}

} // namespace vadu::staff
