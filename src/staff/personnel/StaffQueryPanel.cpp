#include "staff/personnel/StaffQueryPanel.h"

#include "framework/numbers/NumberEdit.h"
#include "framework/pages/DateFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <map>

namespace vadu::staff {

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The names report templates read the criteria by (GetControlValue), per staff column: the
// control, or the lower bound of a date range; the upper bound, or a picker's name box.
struct ControlNames {
    QString first, second;
};

ControlNames controlNames(const QString& column) {
    static const std::map<QString, ControlNames> m = {
        {"CreateDateTime", {"edtStartDate", "edtEndDate"}},
        {"EntryDate", {"edtFKBegDate", "edtFkEndDate"}},
        {"didate", {"edtQYBegDate", "edtQYEndDate"}},
        {"htBegDate", {"edtYXBegDate", "edtYXEndDate"}},
        {"Birthday", {"edtStartBirday", "edtEndBirDay"}},
        {"pnl", {"edtYGGH", {}}},
        {"Pname", {"edtYGXM", {}}},
        {"IDNumber", {"edtIDNumber", {}}},
        {"Mobile", {"edtMobile", {}}},
        {"HealthCardNumber", {"edtYBKH", {}}},
        {"KQCardNumber", {"edtKQKH", {}}},
        {"htCode", {"edthth", {}}},
        {"ChePai", {"edtCPH", {}}},
        {"DianHua", {"edtGDDH", {}}},
        {"DHFenJi", {"edtDHFJ", {}}},
        {"ChuanZhen", {"edtCZHM", {}}},
        {"CZFenJi", {"edtCZMJ", {}}},
        {"QQ", {"edtQQHM", {}}},
        {"Email", {"edtDZYX", {}}},
        {"WeiBo", {"edtWB", {}}},
        {"WeiXin", {"edtWX", {}}},
        {"DormCode", {"edtSSFH", {}}},
        {"JJLLRXM", {"edtJJLLR", {}}},
        {"JJLLRDH", {"edtJJLLRDH", {}}},
        {"PoliticsStatus", {"ccbZZMM", {}}},
        {"Sex", {"ccbSex", {}}},
        {"MaritalStatus", {"ccbHYZK", {}}},
        {"Education_ID", {"ccbWHCZ", {}}},
        {"SX", {"ccbSX", {}}},
        {"XZ", {"ccbXZ", {}}},
        {"XX", {"ccbXX", {}}},
        {"CreateUser", {"edtDJYH", "edtDJYHM"}},
        {"pnlTypeCode", {"edtYGLB", "edtYGLBM"}},
        {"zwCode", {"edtZWLX", "edtZWLXM"}},
        {"diCode", {"edtLZLB", "edtLZLBM"}},
        {"Country_ID", {"edtGJ", "edtGJM"}},
        {"MZ_Code", {"edtMZ", "edtMZM"}},
        {"SF_Code", {"edtSF", "edtSFM"}},
        {"CS_Code", {"edtCS", "edtCSM"}},
        {"QY_Code", {"edtQY", "edtQYM"}},
        {"XJSF_Code", {"edtXJSF", "edtXJSFM"}},
        {"XJCS_Code", {"edtXJCS", "edtXJCSM"}},
        {"XJQY_Code", {"edtXJQY", "edtXJQYM"}},
        {"ZJXYCode", {"edtZJXYCode", "edtZJXYM"}}};
    const auto it = m.find(column);
    return it == m.end() ? ControlNames{} : it->second;
}

} // namespace

StaffQueryPanel::StaffQueryPanel(QWidget* panel, Pick pick)
    : QObject(panel), panel_(panel), pick_(std::move(pick)) {
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    addDateRange(grid, row, 0, QStringLiteral("登记日期"), QStringLiteral("CreateDateTime"),
                 QStringLiteral("yyyy-MM-dd"));
    addDateRange(grid, row++, 4, QStringLiteral("入职日期"), QStringLiteral("EntryDate"),
                 QStringLiteral("yyyy-MM-dd"));
    addDateRange(grid, row, 0, QStringLiteral("离职日期"), QStringLiteral("didate"),
                 QStringLiteral("yyyy-MM-dd"));
    addDateRange(grid, row++, 4, QStringLiteral("合同日期"), QStringLiteral("htBegDate"),
                 QStringLiteral("yyyy-MM-dd"));
    addDateRange(grid, row, 0, QStringLiteral("出生日期"), QStringLiteral("Birthday"),
                 QStringLiteral("MM-dd"));
    addNumbers(grid, row++, 4, QStringLiteral("身高"));
    addNumbers(grid, row++, 4, QStringLiteral("体重"));

    const QString users = QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user");
    struct Text {
        const char* caption;
        const char* column;
        bool prefix;
    };
    static const Text texts[] = {{"员工工号", "pnl", false},
                                 {"员工姓名", "Pname", true},
                                 {"证件号码", "IDNumber", true},
                                 {"手机号码", "Mobile", true},
                                 {"社保卡号", "HealthCardNumber", true},
                                 {"考勤卡号", "KQCardNumber", true},
                                 {"合同号", "htCode", true},
                                 {"车牌号", "ChePai", true},
                                 {"固定电话", "DianHua", true},
                                 {"电话分机", "DHFenJi", false},
                                 {"传真号码", "ChuanZhen", true},
                                 {"传真分机", "CZFenJi", false},
                                 {"QQ号码", "QQ", true},
                                 {"电子邮箱", "Email", true},
                                 {"微博", "WeiBo", true},
                                 {"微信", "WeiXin", true},
                                 {"宿舍房号", "DormCode", false},
                                 {"紧急联络人", "JJLLRXM", false},
                                 {"紧急联络人电话", "JJLLRDH", false}};
    int column = 0;
    for (const Text& t : texts) {
        addText(grid, row, column, QString::fromUtf8(t.caption), QString::fromLatin1(t.column),
                t.prefix);
        column = (column + 2) % 8;
        if (column == 0)
            ++row;
    }
    if (column != 0)
        ++row;

    const CodeList* lists[] = {&politicsCodes(),  &sexCodes(),    &maritalCodes(),
                               &educationCodes(), &zodiacCodes(), &starSignCodes(),
                               &bloodCodes()};
    const char* listCaptions[][2] = {{"政治面貌", "PoliticsStatus"},
                                     {"性别", "Sex"},
                                     {"婚姻状况", "MaritalStatus"},
                                     {"文化程度", "Education_ID"},
                                     {"生肖", "SX"},
                                     {"星座", "XZ"},
                                     {"血型", "XX"}};
    column = 0;
    for (int i = 0; i < 7; ++i) {
        addList(grid, row, column, QString::fromUtf8(listCaptions[i][0]),
                QString::fromLatin1(listCaptions[i][1]), *lists[i]);
        column = (column + 2) % 8;
        if (column == 0)
            ++row;
    }
    grid->addWidget(caption(QStringLiteral("是否在职"), panel), row, column);
    employment_ = new QComboBox(panel);
    employment_->addItems({QStringLiteral("全部"), QStringLiteral("在职"), QStringLiteral("离职")});
    employment_->setCurrentIndex(1);
    employment_->setObjectName(QStringLiteral("ccbSFZZ"));
    grid->addWidget(employment_, row++, column + 1);
    grid->addWidget(caption(QStringLiteral("是否黑名单"), panel), row, 0);
    blacklist_ = new QComboBox(panel);
    blacklist_->addItems(
        {QStringLiteral("全部"), QStringLiteral("非黑名单"), QStringLiteral("黑名单")});
    blacklist_->setCurrentIndex(1);
    blacklist_->setObjectName(QStringLiteral("ccbSFHMD"));
    grid->addWidget(blacklist_, row, 1);
    consultants_ = new QCheckBox(QStringLiteral("会籍顾问"), panel);
    trainers_ = new QCheckBox(QStringLiteral("私人教练"), panel);
    consultants_->setObjectName(QStringLiteral("isHJGW"));
    trainers_->setObjectName(QStringLiteral("isSRJL"));
    grid->addWidget(consultants_, row, 3);
    grid->addWidget(trainers_, row++, 5);

    auto sql = [](const char* text) {
        return [s = QString::fromLatin1(text)] { return framework::PickerQuery{s, {}}; };
    };
    struct Picker {
        const char* caption;
        const char* column;
        std::function<framework::PickerQuery()> sql;
        QStringList captions;
    };
    const QStringList province = {QStringLiteral("省份编码"), QStringLiteral("省份名称")};
    const QStringList city = {QStringLiteral("城市编码"), QStringLiteral("城市名称")};
    const QStringList district = {QStringLiteral("区域编码"), QStringLiteral("区域名称")};
    // The city and district pickers narrow by the panel's own province and city.
    auto narrowed = [this](const char* base, const char* column, const char* parentCaption) {
        return [this, b = QString::fromLatin1(base), c = QString::fromLatin1(column),
                p = QString::fromUtf8(parentCaption)] {
            framework::PickerQuery query{b, {}};
            const QString parent = edit(p) ? edit(p)->text().trimmed() : QString();
            if (!parent.isEmpty()) {
                query.sql += QStringLiteral(" AND %1 = :parent").arg(c);
                query.params.insert(QStringLiteral("parent"), parent);
            }
            return query;
        };
    };
    const std::vector<Picker> pickers = {
        {"登记用户",
         "CreateUser",
         [users] {
             return framework::PickerQuery{users, {}};
         },
         {QStringLiteral("用户ID"), QStringLiteral("用户名称")}},
        {"员工类别",
         "pnlTypeCode",
         sql("SELECT pnlTypeCode, pnlTypeName FROM HR_PersonnelType ORDER BY OrderID"),
         {QStringLiteral("员工类别编码"), QStringLiteral("员工类别名称")}},
        {"职务类型",
         "zwCode",
         sql("SELECT zwCode, zwName FROM HR_zw ORDER BY OrderID"),
         {QStringLiteral("职务编码"), QStringLiteral("职务名称")}},
        {"离职类别",
         "diCode",
         sql("SELECT diCode, diName FROM HR_dimissType ORDER BY OrderID"),
         {QStringLiteral("离职类别编码"), QStringLiteral("离职类别名称")}},
        {"国籍",
         "Country_ID",
         sql("SELECT Country_ID, Country_Nm FROM sys_country"),
         {QStringLiteral("国籍编码"), QStringLiteral("国籍名称")}},
        {"民族",
         "MZ_Code",
         sql("SELECT MZ_Code, MZ_Name FROM sys_MinZu"),
         {QStringLiteral("民族编码"), QStringLiteral("民族名称")}},
        {"省份", "SF_Code", sql("SELECT SF_Code, SF_Nm FROM sys_ShengFen ORDER BY SF_Code"),
         province},
        {"城市", "CS_Code",
         narrowed("SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1=1", "SF_Code", "省份"), city},
        {"区域", "QY_Code",
         narrowed("SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1=1", "CS_Code", "城市"), district},
        {"现居省份", "XJSF_Code", sql("SELECT SF_Code, SF_Nm FROM sys_ShengFen ORDER BY SF_Code"),
         province},
        {"现居城市", "XJCS_Code",
         narrowed("SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1=1", "SF_Code", "现居省份"),
         city},
        {"现居区域", "XJQY_Code",
         narrowed("SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1=1", "CS_Code", "现居城市"),
         district},
        {"宗教信仰",
         "ZJXYCode",
         sql("SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY ORDER BY OrderID"),
         {QStringLiteral("宗教信仰编码"), QStringLiteral("宗教信仰名称")}},
    };
    column = 0;
    for (const Picker& p : pickers) {
        addPicker(grid, row, column, QString::fromUtf8(p.caption), QString::fromLatin1(p.column),
                  p.sql, p.captions);
        column = (column + 4) % 8;
        if (column == 0)
            ++row;
    }
    if (column != 0)
        ++row;
    auto* clearButton = new QPushButton(QStringLiteral("清空条件"), panel);
    clearButton->setObjectName(QStringLiteral("btnClear"));
    clearButton->setAutoDefault(false);
    connect(clearButton, &QPushButton::clicked, this, &StaffQueryPanel::clear);
    grid->addWidget(clearButton, row, 7);
}

void StaffQueryPanel::addDateRange(QGridLayout* grid, int row, int column, const QString& text,
                                   const QString& dbColumn, const QString& format) {
    DateRange range{text, dbColumn, new framework::DateFilter(text, panel_),
                    new framework::DateFilter(QStringLiteral("至"), panel_)};
    for (framework::DateFilter* f : {range.from, range.to})
        f->dateEdit()->setDisplayFormat(format);
    range.from->setObjectName(controlNames(dbColumn).first);
    range.to->setObjectName(controlNames(dbColumn).second);
    grid->addWidget(range.from, row, column, 1, 2);
    grid->addWidget(range.to, row, column + 2, 1, 2);
    dates_.push_back(range);
}

void StaffQueryPanel::addText(QGridLayout* grid, int row, int column, const QString& text,
                              const QString& dbColumn, bool prefix) {
    grid->addWidget(caption(text, panel_), row, column);
    auto* edit = new QLineEdit(panel_);
    edit->setObjectName(controlNames(dbColumn).first);
    grid->addWidget(edit, row, column + 1);
    texts_.push_back({text, dbColumn, prefix, edit});
}

void StaffQueryPanel::addPicker(QGridLayout* grid, int row, int column, const QString& text,
                                const QString& dbColumn,
                                std::function<framework::PickerQuery()> query,
                                const QStringList& captions) {
    grid->addWidget(caption(text, panel_), row, column);
    auto* edit = new QLineEdit(panel_);
    auto* button = new QToolButton(panel_);
    button->setText(QStringLiteral("…"));
    auto* name = new QLineEdit(panel_);
    name->setReadOnly(true);
    edit->setObjectName(controlNames(dbColumn).first);
    name->setObjectName(controlNames(dbColumn).second);
    auto* box = new QHBoxLayout;
    box->addWidget(edit);
    box->addWidget(button);
    grid->addLayout(box, row, column + 1);
    grid->addWidget(name, row, column + 2, 1, 2);
    connect(button, &QToolButton::clicked, this, [this, query, captions, edit, name] {
        QVariantList values;
        if (pick_(query(), captions, values)) {
            edit->setText(values.value(0).toString());
            name->setText(values.value(1).toString());
        }
    });
    connect(edit, &QLineEdit::textEdited, name, &QLineEdit::clear);
    texts_.push_back({text, dbColumn, false, edit});
}

void StaffQueryPanel::addList(QGridLayout* grid, int row, int column, const QString& text,
                              const QString& dbColumn, const CodeList& codes) {
    grid->addWidget(caption(text, panel_), row, column);
    auto* box = new QComboBox(panel_);
    box->setObjectName(controlNames(dbColumn).first);
    box->addItem(QStringLiteral("全部"));
    for (const auto& [code, name] : codes)
        box->addItem(name, code);
    grid->addWidget(box, row, column + 1);
    lists_.push_back({text, dbColumn, box});
}

void StaffQueryPanel::addNumbers(QGridLayout* grid, int row, int column, const QString& text) {
    // A measure with one decimal, 0 to 999; blank or 0: no bound.
    const framework::NumberRule rule{.field = text, .decimals = 1, .minimum = 0, .maximum = 999};
    NumberRange range{text, new framework::NumberEdit(rule, panel_),
                      new framework::NumberEdit(rule, panel_)};
    const QString suffix =
        text == QLatin1String("身高") ? QStringLiteral("SG") : QStringLiteral("TZ");
    range.from->setObjectName(QStringLiteral("edtStart") + suffix);
    range.to->setObjectName(QStringLiteral("edtEnd") + suffix);
    grid->addWidget(caption(text, panel_), row, column);
    grid->addWidget(range.from, row, column + 1);
    grid->addWidget(caption(QStringLiteral("至"), panel_), row, column + 2);
    grid->addWidget(range.to, row, column + 3);
    numbers_.push_back(range);
}

bool StaffQueryPanel::checkNumbers() {
    for (const NumberRange& n : numbers_)
        if (!framework::checkNumberEdits({n.from, n.to}))
            return false;
    return true;
}

StaffListFilter StaffQueryPanel::filter() const {
    StaffListFilter f;
    const std::pair<std::optional<QDate>*, std::optional<QDate>*> targets[] = {
        {&f.createFrom, &f.createTo},
        {&f.entryFrom, &f.entryTo},
        {&f.dismissFrom, &f.dismissTo},
        {&f.contractFrom, &f.contractTo},
        {&f.birthdayFrom, &f.birthdayTo}};
    const QString order[] = {QStringLiteral("登记日期"), QStringLiteral("入职日期"),
                             QStringLiteral("离职日期"), QStringLiteral("合同日期"),
                             QStringLiteral("出生日期")};
    for (int i = 0; i < 5; ++i) {
        for (const DateRange& d : dates_) {
            if (d.caption == order[i]) {
                *targets[i].first = d.from->value();
                *targets[i].second = d.to->value();
            }
        }
    }
    for (const TextCriterion& t : texts_)
        (t.prefix ? f.prefix : f.equal).emplace_back(t.column, t.edit->text());
    for (const ListCriterion& l : lists_) {
        if (l.box->currentIndex() > 0)
            f.equal.emplace_back(l.column, l.box->currentData().toString());
    }
    f.heightFrom = numbers_[0].from->value();
    f.heightTo = numbers_[0].to->value();
    f.weightFrom = numbers_[1].from->value();
    f.weightTo = numbers_[1].to->value();
    f.employment = StaffListFilter::Employment(employment_->currentIndex());
    f.blacklist = StaffListFilter::Blacklist(blacklist_->currentIndex());
    f.consultantsOnly = consultants_->isChecked();
    f.trainersOnly = trainers_->isChecked();
    return f;
}

void StaffQueryPanel::clear() {
    for (const DateRange& d : dates_) {
        d.from->setTicked(false);
        d.to->setTicked(false);
    }
    for (const TextCriterion& t : texts_)
        t.edit->clear();
    for (QLineEdit* name : panel_->findChildren<QLineEdit*>()) {
        if (name->isReadOnly())
            name->clear();
    }
    for (const ListCriterion& l : lists_)
        l.box->setCurrentIndex(0);
    employment_->setCurrentIndex(0);
    blacklist_->setCurrentIndex(0);
    for (const NumberRange& n : numbers_) {
        n.from->clear();
        n.to->clear();
    }
    // 会籍顾问 and 私人教练 keep their ticks: they choose whom the page counts, not a filter
    // value typed in.
}

void StaffQueryPanel::resetDates(const QDate& today) {
    for (const DateRange& d : dates_) {
        for (framework::DateFilter* f : {d.from, d.to}) {
            f->setDate(today);
            f->setTicked(false);
        }
    }
}

QLineEdit* StaffQueryPanel::edit(const QString& text) const {
    for (const TextCriterion& t : texts_) {
        if (t.caption == text)
            return t.edit;
    }
    return nullptr;
}

QComboBox* StaffQueryPanel::list(const QString& text) const {
    if (text == QStringLiteral("是否在职"))
        return employment_;
    if (text == QStringLiteral("是否黑名单"))
        return blacklist_;
    for (const ListCriterion& l : lists_) {
        if (l.caption == text)
            return l.box;
    }
    return nullptr;
}

framework::DateFilter* StaffQueryPanel::date(const QString& text, bool upper) const {
    for (const DateRange& d : dates_) {
        if (d.caption == text)
            return upper ? d.to : d.from;
    }
    return nullptr;
}

framework::NumberEdit* StaffQueryPanel::number(const QString& text, bool upper) const {
    for (const NumberRange& n : numbers_) {
        if (n.caption == text)
            return upper ? n.to : n.from;
    }
    return nullptr;
}

QCheckBox* StaffQueryPanel::flag(const QString& text) const {
    return text == QStringLiteral("会籍顾问") ? consultants_ : trainers_;
}

} // namespace vadu::staff
