/*
 * Builds the member query panel's controls from memberFilterColumns and reads them back into a
 * MemberFilter. The constructor and filter walk that same list and switch on each column's kind,
 * so every column is read from the kind of control it was given: date ranges, text edits, number
 * ranges, and either a fixed list or a picker for codes. Captions, report control names and pick
 * lists come from the shared person criteria first and from this file's member maps otherwise.
 * clear resets the base panel's controls and then puts the date boxes at today.
 */
#include "members/pages/MemberQueryPanel.h"

#include "framework/pages/DateFilter.h"
#include "members/rules/MemberChoices.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QCheckBox>

namespace vadu::members {

namespace {

using Items = framework::CodeList;

// The captions of the member's own criteria (the shared person criteria bring theirs).
const std::map<QString, QString>& labels() {
    // Keyed by member column; criterionOf looks columns up with at(), so a member-own filter
    // column missing here throws std::out_of_range when the panel is built.
    static const std::map<QString, QString> l = {{"FkDate", "发卡日期"},
                                                 {"CardStartDate", "启用日期"},
                                                 {"CardEndDate", "有效日期"},
                                                 {"LastXFDateTime", "最后消费"},
                                                 {"CardCode", "会员卡号"},
                                                 {"MemberName", "会员姓名"},
                                                 {"JSRCardNumber", "介绍人卡"},
                                                 {"CardYuE", "卡余额"},
                                                 {"CardJiFen", "卡积分"},
                                                 {"CZMoneyTotal", "累计充值"},
                                                 {"XFMoneyTotal", "累计消费"},
                                                 {"JiFenTotal", "累计积分"},
                                                 {"Education_ID", "文化程度"},
                                                 {"SX", "生肖"},
                                                 {"XZ", "星座"},
                                                 {"XX", "血型"},
                                                 {"CardTypeCode", "卡类型"},
                                                 {"ConsultantPnl", "会籍顾问"},
                                                 {"TrainerPnl", "私人教练"},
                                                 {"ZYCode", "职业"},
                                                 {"ZWCode", "职位"}};
    return l;
}

// The list filters' items after 全部 (codes as the member record stores them).
const std::map<QString, Items>& listItems() {
    // A Code column found here becomes a fixed list; any other Code column gets a picker from
    // pickOf.
    static const std::map<QString, Items> m = {{"PoliticsStatus", politicsChoices()},
                                               {"Sex", sexChoices()},
                                               {"MaritalStatus", maritalChoices()},
                                               {"Education_ID", educationChoices()},
                                               {"SX", zodiacChoices()},
                                               {"XZ", starSignChoices()},
                                               {"XX", bloodGroupChoices()}};
    return m;
}

// The member's own pick lists, by column (the shared person criteria bring theirs).
const std::map<QString, framework::CodePick>& pickers() {
    // Only read while the static map is first built; the consultant and trainer picks share these
    // captions.
    const QStringList staff{"工号", "姓名"};
    // Only ZWCode names a narrowing field and column (ZYCode) and keeps its ordering in orderBy
    // apart from sql; the other lists carry their ORDER BY inside sql.
    static const std::map<QString, framework::CodePick> m = {
        {"CardTypeCode",
         {.sql = "SELECT CardTypeCode, CardTypeName FROM HY_CardType WHERE COALESCE(isStop, "
                 "'n') = 'n' ORDER BY OrderID NULLS FIRST",
          .captions = {"卡类型编码", "卡类型名称"}}},
        {"ConsultantPnl",
         {.sql = "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isConsultant, 'n') = 'y'",
          .captions = staff}},
        {"TrainerPnl",
         {.sql = "SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isTrainer, 'n') = 'y'",
          .captions = staff}},
        {"ZYCode",
         {.sql = "SELECT ZYCode, ZYName FROM Sys_ZY WHERE COALESCE(isStop, 'n') = 'n' ORDER BY "
                 "OrderID NULLS FIRST",
          .captions = {"职业编码", "职业名称"}}},
        {"ZWCode",
         {.sql = "SELECT ZWCode, ZWName FROM Sys_ZW WHERE isStop = 'n'",
          .captions = {"职位编码", "职位名称"},
          .narrowField = "ZYCode",
          .narrowColumn = "ZYCode",
          .orderBy = "OrderID NULLS FIRST"}},
        {"ZJXYCode",
         {.sql = "SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY WHERE COALESCE(isStop, 'n') = 'n' "
                 "ORDER BY OrderID NULLS FIRST",
          .captions = {"宗教信仰编码", "宗教信仰名称"}}}};
    return m;
}

// The names report templates read the member's own criteria by (GetControlValue).
const std::map<QString, std::pair<QString, QString>>& controlNames() {
    // The pair names the two ends of a range, or a code and its name; criteria with a single edit
    // leave the second empty.
    static const std::map<QString, std::pair<QString, QString>> m = {
        {"FkDate", {"edtFKBegDate", "edtFkEndDate"}},
        {"CardStartDate", {"edtQYBegDate", "edtQYEndDate"}},
        {"CardEndDate", {"edtYXBegDate", "edtYXEndDate"}},
        {"LastXFDateTime", {"edtZHXFBegDate", "edtZHXFEndDate"}},
        {"CardCode", {"edtMemberCode", {}}},
        {"MemberName", {"edtKeRenName", {}}},
        {"JSRCardNumber", {"edtJSRCardCode", {}}},
        {"CardYuE", {"edtStartYuE", "edtEndYuE"}},
        {"CardJiFen", {"edtStartJiFen", "edtEndJiFen"}},
        {"CZMoneyTotal", {"edtStartCZTotal", "edtEndCZTotal"}},
        {"XFMoneyTotal", {"edtStartXFTotal", "edtEndXFTotal"}},
        {"JiFenTotal", {"edtStartJFTotal", "edtEndJFTotal"}},
        {"Education_ID", {"cbbWHCZ", {}}},
        {"SX", {"cbbSX", {}}},
        {"XZ", {"cbbXZ", {}}},
        {"XX", {"cbbXX", {}}},
        {"CardTypeCode", {"edtCardType", "edtCardTypeM"}},
        {"ConsultantPnl", {"edtHJGW", "edtHJGWName"}},
        {"TrainerPnl", {"edtSJ", "edtSJName"}},
        {"ZYCode", {"edtZYCode", "edtZYM"}},
        {"ZWCode", {"edtZWCode", "edtZWM"}}};
    return m;
}

framework::Criterion criterionOf(const QString& column) {
    // A column the shared person criteria know takes their criterion, so a member entry for the
    // same column is not used; otherwise both map lookups use at() and throw for a column missing
    // from either map.
    if (const auto shared = framework::personCriterion(column))
        return *shared;
    const auto& [first, second] = controlNames().at(column);
    return {column, labels().at(column), first, second};
}

framework::CodePick pickOf(const QString& column) {
    // Same precedence as criterionOf: the shared pick wins, then the member's own pickers, looked
    // up with at().
    if (const auto shared = framework::personCriterionPick(column))
        return *shared;
    return pickers().at(column);
}

// The rule of a number range's bounds: measures with one decimal, money and points with two.
framework::NumberRule rangeRule(const QString& column, const QString& label) {
    // SG and TZ are the measures, so a range on SG accepts 0 to 1000 with one decimal, the same
    // rule as the record page's measure edits; every other range, money and points alike, uses the
    // unsigned money rule.
    if (column == QLatin1String("SG") || column == QLatin1String("TZ"))
        return framework::NumberRule{.field = label, .decimals = 1, .minimum = 0, .maximum = 1000};
    return framework::unsignedMoneyRule(label);
}

} // namespace

MemberQueryPanel::MemberQueryPanel(framework::CodePicker picker, QWidget* parent)
    : framework::QueryPanel(std::move(picker), 3, parent) {
    setObjectName(QStringLiteral("MemberQueryPanel"));
    // Controls are added in memberFilterColumns order, and filter walks the same list, so the two
    // stay in step.
    for (const FilterColumn& fc : memberFilterColumns()) {
        const framework::Criterion c = criterionOf(QString::fromLatin1(fc.column));
        switch (fc.kind) {
        case FilterKind::Date:
            addDateRange(c, QStringLiteral("yyyy-MM-dd"));
            break;
        case FilterKind::Birthday:
            // Birthday ranges show month and day only, so no year is entered.
            addDateRange(c, QStringLiteral("MM-dd"));
            break;
        case FilterKind::Equal:
        // The panel does not tell exact and prefix matches apart: both get a plain text edit, and
        // filter stores both as text.
        case FilterKind::Prefix:
            addText(c);
            break;
        case FilterKind::Range:
            addRange(c, rangeRule(c.column, c.caption));
            break;
        case FilterKind::Code:
            if (const auto it = listItems().find(c.column); it != listItems().end())
                addList(c, it->second);
            else
                addPicker(c, pickOf(c.column));
            break;
        }
    }
    addClearButton(QStringLiteral("btn1"));
    // This resolves to this class's own clear(), so the date boxes start at today, unticked.
    clear();
}

MemberFilter MemberQueryPanel::filter() const {
    MemberFilter f;
    for (const FilterColumn& fc : memberFilterColumns()) {
        const QString col = QString::fromLatin1(fc.column);
        switch (fc.kind) {
        case FilterKind::Date:
            f.dates.insert(col, dates(col));
            break;
        case FilterKind::Birthday:
            // Every Birthday column writes the one birthdayFrom/birthdayTo pair, in list order.
            std::tie(f.birthdayFrom, f.birthdayTo) = dates(col);
            break;
        case FilterKind::Equal:
        case FilterKind::Prefix:
            f.texts.insert(col, text(col));
            break;
        case FilterKind::Range:
            f.ranges.insert(col, range(col));
            break;
        case FilterKind::Code:
            // A Code column built as a list answers the chosen item's value; one built as a picker
            // answers the code typed or picked in its edit.
            f.texts.insert(col, listBox(col) ? listValue(col) : text(col));
            break;
        }
    }
    return f;
}

void MemberQueryPanel::clear(const QDate& today) {
    // Base controls first, then resetDates puts the date boxes at today.
    framework::QueryPanel::clear();
    resetDates(today);
}

QCheckBox* MemberQueryPanel::dateTick(const QString& column, bool upper) const {
    // Both accessors return null when dateFilter finds no filter for that column and end.
    framework::DateFilter* f = dateFilter(column, upper);
    return f ? f->checkBox() : nullptr;
}

framework::EntryDateEdit* MemberQueryPanel::dateEdit(const QString& column, bool upper) const {
    framework::DateFilter* f = dateFilter(column, upper);
    return f ? f->dateEdit() : nullptr;
}

} // namespace vadu::members
