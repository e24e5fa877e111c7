/*
 * Builds the staff list's query panel on the shared QueryPanel in four columns. It places, in a
 * fixed order, the date ranges, the height and weight ranges, the text edits, the code lists, the
 * employment and blacklist boxes, the two flag boxes, the pickers and the clear button. Criteria
 * come from the staff's own table or from the shared person criteria, and each column is looked up
 * by name. filter() reads the same columns back into a StaffListFilter. The test accessors map a
 * caption back to its column through columnOf.
 */
#include "staff/personnel/StaffQueryPanel.h"

#include "staff/personnel/StaffCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <map>

namespace vadu::staff {

namespace {

// The staff's own criteria (the shared person criteria bring their captions and names).
const std::map<QString, framework::Criterion>& ownCriteria() {
    // Built once, on first use, by a lambda that runs immediately. It is keyed by column. Date and
    // picker entries carry two object names, the others one.
    static const std::map<QString, framework::Criterion> m = [] {
        std::map<QString, framework::Criterion> own;
        const framework::Criterion list[] = {
            {"EntryDate", "入职日期", "edtFKBegDate", "edtFkEndDate"},
            {"didate", "离职日期", "edtQYBegDate", "edtQYEndDate"},
            {"htBegDate", "合同日期", "edtYXBegDate", "edtYXEndDate"},
            {"pnl", "员工工号", "edtYGGH"},
            {"Pname", "员工姓名", "edtYGXM"},
            {"htCode", "合同号", "edthth"},
            {"DormCode", "宿舍房号", "edtSSFH"},
            {"Education_ID", "文化程度", "ccbWHCZ"},
            {"SX", "生肖", "ccbSX"},
            {"XZ", "星座", "ccbXZ"},
            {"XX", "血型", "ccbXX"},
            {"pnlTypeCode", "员工类别", "edtYGLB", "edtYGLBM"},
            {"zwCode", "职务类型", "edtZWLX", "edtZWLXM"},
            {"diCode", "离职类别", "edtLZLB", "edtLZLBM"}};
        // emplace keeps the first entry if a column is ever listed twice.
        for (const framework::Criterion& c : list)
            own.emplace(c.column, c);
        return own;
    }();
    return m;
}

// The staff's own criteria come first. Any other column is taken from the shared person criteria
// and dereferenced unchecked, so each column used here must be known to one of the two.
framework::Criterion criterionOf(const char* column) {
    const QString col = QString::fromLatin1(column);
    if (const auto it = ownCriteria().find(col); it != ownCriteria().end())
        return it->second;
    return *framework::personCriterion(col);
}

// The text criteria in the panel's order: (column, prefix match).
const std::vector<std::pair<const char*, bool>>& textColumns() {
    // The flag decides the match in filter(): "Pname" (true) goes to the prefix list, "pnl"
    // (false) to the exact list.
    static const std::vector<std::pair<const char*, bool>> t = {{"pnl", false},
                                                                {"Pname", true},
                                                                {"IDNumber", true},
                                                                {"Mobile", true},
                                                                {"HealthCardNumber", true},
                                                                {"KQCardNumber", true},
                                                                {"htCode", true},
                                                                {"ChePai", true},
                                                                {"DianHua", true},
                                                                {"DHFenJi", false},
                                                                {"ChuanZhen", true},
                                                                {"CZFenJi", false},
                                                                {"QQ", true},
                                                                {"Email", true},
                                                                {"WeiBo", true},
                                                                {"WeiXin", true},
                                                                {"DormCode", false},
                                                                {"JJLLRXM", false},
                                                                {"JJLLRDH", false}};
    return t;
}

// Birthday is the only date shown as month and day, matching the list's any-year birthday range.
const char* const kDateColumns[] = {"CreateDateTime", "EntryDate", "didate", "htBegDate",
                                    "Birthday"};
const char* const kListColumns[] = {
    "PoliticsStatus", "Sex", "MaritalStatus", "Education_ID", "SX", "XZ", "XX"};

// The staff's own pick lists (the shared person criteria bring theirs).
framework::CodePick pickOf(const QString& column) {
    // The shared pick lists win. map::at throws std::out_of_range for a column found in neither.
    if (const auto shared = framework::personCriterionPick(column))
        return *shared;
    static const std::map<QString, framework::CodePick> own = {
        {"pnlTypeCode",
         {.sql =
              "SELECT pnlTypeCode, pnlTypeName FROM HR_PersonnelType ORDER BY OrderID NULLS FIRST",
          .captions = {"员工类别编码", "员工类别名称"}}},
        {"zwCode",
         {.sql = "SELECT zwCode, zwName FROM HR_zw ORDER BY OrderID NULLS FIRST",
          .captions = {"职务编码", "职务名称"}}},
        {"diCode",
         {.sql = "SELECT diCode, diName FROM HR_dimissType ORDER BY OrderID NULLS FIRST",
          .captions = {"离职类别编码", "离职类别名称"}}},
        {"ZJXYCode",
         {.sql = "SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY ORDER BY OrderID NULLS FIRST",
          .captions = {"宗教信仰编码", "宗教信仰名称"}}}};
    // Each own pick answers a code and a name, ordered by OrderID with empty orders first.
    return own.at(column);
}

const char* const kPickerColumns[] = {
    "CreateUser", "pnlTypeCode", "zwCode",    "diCode",    "Country_ID", "MZ_Code", "SF_Code",
    "CS_Code",    "QY_Code",     "XJSF_Code", "XJCS_Code", "XJQY_Code",  "ZJXYCode"};

// Maps each list column to its code list. at() throws for a column not listed here.
const CodeList& listCodes(const QString& column) {
    static const std::map<QString, const CodeList*> m = {{"PoliticsStatus", &politicsCodes()},
                                                         {"Sex", &sexCodes()},
                                                         {"MaritalStatus", &maritalCodes()},
                                                         {"Education_ID", &educationCodes()},
                                                         {"SX", &zodiacCodes()},
                                                         {"XZ", &starSignCodes()},
                                                         {"XX", &bloodCodes()}};
    return *m.at(column);
}

// A measure with one decimal, 0 to 1000 as the record takes it; blank or 0: no bound.
framework::NumberRule measureRule(const QString& caption) {
    // The maximum here is 1000, while the record's edit allows up to 999.
    return framework::NumberRule{.field = caption, .decimals = 1, .minimum = 0, .maximum = 1000};
}

} // namespace

StaffQueryPanel::StaffQueryPanel(QWidget* parent, framework::CodePicker picker)
    : framework::QueryPanel(std::move(picker), 4, parent) {
    // The panel joins the parent's existing layout below what it holds. A parent without a layout
    // gets a new vertical one.
    if (QLayout* layout = parent->layout())
        layout->addWidget(this);
    else
        (new QVBoxLayout(parent))->addWidget(this);
    // Each date range spans two pairs.
    for (const char* column : kDateColumns)
        addDateRange(criterionOf(column),
                     QLatin1String(column) == QLatin1String("Birthday")
                         ? QStringLiteral("MM-dd")
                         : QStringLiteral("yyyy-MM-dd"),
                     2);
    // Height and weight each get a lower and an upper bound edit, spanning two pairs.
    for (const char* column : {"SG", "TZ"}) {
        const framework::Criterion c = criterionOf(column);
        addRange(c, measureRule(c.caption), 2);
    }
    // Every text column gets a plain edit here. The prefix flag only matters when filter() reads
    // the edits back.
    for (const auto& [column, prefix] : textColumns())
        addText(criterionOf(column));
    for (const char* column : kListColumns)
        addList(criterionOf(column), listCodes(QString::fromLatin1(column)));

    employment_ = new QComboBox(this);
    // The item order must follow the Employment enum (All, Employed, Dismissed), because filter()
    // casts the index straight to it.
    employment_->addItems({QStringLiteral("全部"), QStringLiteral("在职"), QStringLiteral("离职")});
    // Index 1 is the same default that StaffListFilter holds, Employed.
    employment_->setCurrentIndex(1);
    employment_->setObjectName(QStringLiteral("ccbSFZZ"));
    addControl(QStringLiteral("是否在职"), employment_);
    blacklist_ = new QComboBox(this);
    // The item order must follow the Blacklist enum (All, NotListed, Listed) for the same cast.
    blacklist_->addItems(
        {QStringLiteral("全部"), QStringLiteral("非黑名单"), QStringLiteral("黑名单")});
    // Index 1 matches the filter's default, NotListed.
    blacklist_->setCurrentIndex(1);
    blacklist_->setObjectName(QStringLiteral("ccbSFHMD"));
    addControl(QStringLiteral("是否黑名单"), blacklist_);
    auto* flags = new QWidget(this);
    auto* flagLine = new QHBoxLayout(flags);
    flagLine->setContentsMargins(0, 0, 0, 0);
    consultants_ = new QCheckBox(QStringLiteral("会籍顾问"), flags);
    trainers_ = new QCheckBox(QStringLiteral("私人教练"), flags);
    consultants_->setObjectName(QStringLiteral("isHJGW"));
    trainers_->setObjectName(QStringLiteral("isSRJL"));
    flagLine->addWidget(consultants_);
    flagLine->addWidget(trainers_);
    flagLine->addStretch(1);
    // Both flags share one control with no caption, spanning two pairs.
    addControl(QString(), flags, 2);

    // Each picker column is both a criterion and a pick list. pickOf throws for one it cannot
    // find.
    for (const char* column : kPickerColumns)
        addPicker(criterionOf(column), pickOf(QString::fromLatin1(column)), 2);
    addClearButton(QStringLiteral("btnClear"));
}

StaffListFilter StaffQueryPanel::filter() const {
    StaffListFilter f;
    // Each call returns an optional lower and upper date. Unset bounds stay empty.
    std::tie(f.createFrom, f.createTo) = dates(QStringLiteral("CreateDateTime"));
    std::tie(f.entryFrom, f.entryTo) = dates(QStringLiteral("EntryDate"));
    std::tie(f.dismissFrom, f.dismissTo) = dates(QStringLiteral("didate"));
    std::tie(f.contractFrom, f.contractTo) = dates(QStringLiteral("htBegDate"));
    std::tie(f.birthdayFrom, f.birthdayTo) = dates(QStringLiteral("Birthday"));
    // Every text column is added with whatever its edit holds.
    for (const auto& [column, prefix] : textColumns()) {
        const QString col = QString::fromLatin1(column);
        (prefix ? f.prefix : f.equal).emplace_back(col, text(col));
    }
    // Picker codes always match exactly.
    for (const char* column : kPickerColumns) {
        const QString col = QString::fromLatin1(column);
        f.equal.emplace_back(col, text(col));
    }
    for (const char* column : kListColumns) {
        const QString col = QString::fromLatin1(column);
        // A list on its first entry adds no condition.
        if (listBox(col)->currentIndex() > 0)
            f.equal.emplace_back(col, listValue(col));
    }
    std::tie(f.heightFrom, f.heightTo) = range(QStringLiteral("SG"));
    std::tie(f.weightFrom, f.weightTo) = range(QStringLiteral("TZ"));
    // These casts rely on the item order set in the constructor.
    f.employment = StaffListFilter::Employment(employment_->currentIndex());
    f.blacklist = StaffListFilter::Blacklist(blacklist_->currentIndex());
    f.consultantsOnly = consultants_->isChecked();
    f.trainersOnly = trainers_->isChecked();
    return f;
}

void StaffQueryPanel::clear() {
    framework::QueryPanel::clear();
    // Clearing moves both boxes to index 0 (All). This differs from the constructor's index 1, so
    // a cleared panel lists everyone, dismissed and blacklisted included.
    employment_->setCurrentIndex(0);
    blacklist_->setCurrentIndex(0);
    // 会籍顾问 and 私人教练 keep their ticks: they choose whom the page counts, not a filter
    // value typed in.
}

namespace {

// The column of a criterion by its caption on this panel.
QString columnOf(const QString& caption) {
    // Looks through the own criteria first, then the shared columns listed below. It returns an
    // empty column when no caption matches, and the accessors pass that on.
    for (const auto& [column, c] : ownCriteria())
        if (c.caption == caption)
            return column;
    for (const char* column : {"CreateDateTime",
                               "Birthday",
                               "IDNumber",
                               "Mobile",
                               "HealthCardNumber",
                               "KQCardNumber",
                               "ChePai",
                               "DianHua",
                               "DHFenJi",
                               "ChuanZhen",
                               "CZFenJi",
                               "QQ",
                               "Email",
                               "WeiBo",
                               "WeiXin",
                               "JJLLRXM",
                               "JJLLRDH",
                               "PoliticsStatus",
                               "Sex",
                               "MaritalStatus",
                               "SG",
                               "TZ"})
        if (framework::personCriterion(QString::fromLatin1(column))->caption == caption)
            return QString::fromLatin1(column);
    return {};
}

} // namespace

QLineEdit* StaffQueryPanel::edit(const QString& caption) const {
    return textEdit(columnOf(caption));
}

QComboBox* StaffQueryPanel::list(const QString& caption) const {
    // These two boxes are not criteria of the base panel, so they are matched by caption here.
    if (caption == QStringLiteral("是否在职"))
        return employment_;
    if (caption == QStringLiteral("是否黑名单"))
        return blacklist_;
    return listBox(columnOf(caption));
}

framework::DateFilter* StaffQueryPanel::date(const QString& caption, bool upper) const {
    return dateFilter(columnOf(caption), upper);
}

framework::NumberEdit* StaffQueryPanel::number(const QString& caption, bool upper) const {
    return upper ? upperBound(columnOf(caption)) : lowerBound(columnOf(caption));
}

QCheckBox* StaffQueryPanel::flag(const QString& caption) const {
    // Any caption other than the consultant one gives the trainer box.
    return caption == QStringLiteral("会籍顾问") ? consultants_ : trainers_;
}

} // namespace vadu::staff
