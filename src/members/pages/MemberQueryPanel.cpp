#include "members/pages/MemberQueryPanel.h"

#include "framework/numbers/NumberEdit.h"
#include "framework/pickers/EntryDateEdit.h"
#include "members/rules/MemberChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vadu::members {

namespace {

using Items = std::vector<std::pair<QString, QString>>;

const std::map<QString, QString>& labels() {
    static const std::map<QString, QString> l = {{"CreateDateTime", "登记日期"},
                                                 {"FkDate", "发卡日期"},
                                                 {"CardStartDate", "启用日期"},
                                                 {"CardEndDate", "有效日期"},
                                                 {"LastXFDateTime", "最后消费"},
                                                 {"Birthday", "出生日期"},
                                                 {"CardCode", "会员卡号"},
                                                 {"MemberName", "会员姓名"},
                                                 {"IDNumber", "证件号码"},
                                                 {"Mobile", "手机号码"},
                                                 {"HealthCardNumber", "社保卡号"},
                                                 {"KQCardNumber", "考勤卡号"},
                                                 {"JSRCardNumber", "介绍人卡"},
                                                 {"ChePai", "车牌号"},
                                                 {"DianHua", "固定电话"},
                                                 {"DHFenJi", "电话分机"},
                                                 {"ChuanZhen", "传真号码"},
                                                 {"CZFenJi", "传真分机"},
                                                 {"QQ", "QQ号码"},
                                                 {"Email", "电子邮箱"},
                                                 {"WeiBo", "微博"},
                                                 {"WeiXin", "微信"},
                                                 {"CardYuE", "卡余额"},
                                                 {"CardJiFen", "卡积分"},
                                                 {"CZMoneyTotal", "累计充值"},
                                                 {"XFMoneyTotal", "累计消费"},
                                                 {"JiFenTotal", "累计积分"},
                                                 {"SG", "身高(cm)"},
                                                 {"TZ", "体重(kg)"},
                                                 {"PoliticsStatus", "政治面貌"},
                                                 {"Sex", "性别"},
                                                 {"MaritalStatus", "婚姻状况"},
                                                 {"Education_ID", "文化程度"},
                                                 {"SX", "生肖"},
                                                 {"XZ", "星座"},
                                                 {"XX", "血型"},
                                                 {"JJLLRXM", "紧急联络人"},
                                                 {"JJLLRDH", "紧急联络人电话"},
                                                 {"CreateUser", "登记用户"},
                                                 {"CardTypeCode", "卡类型"},
                                                 {"ConsultantPnl", "会籍顾问"},
                                                 {"TrainerPnl", "私人教练"},
                                                 {"Country_ID", "国籍"},
                                                 {"SF_Code", "省份"},
                                                 {"CS_Code", "城市"},
                                                 {"QY_Code", "区域"},
                                                 {"MZ_Code", "民族"},
                                                 {"XJSF_Code", "现居省份"},
                                                 {"XJCS_Code", "现居城市"},
                                                 {"XJQY_Code", "现居区域"},
                                                 {"ZYCode", "职业"},
                                                 {"ZWCode", "职位"},
                                                 {"ZJXYCode", "宗教信仰"}};
    return l;
}

// The list filters' items after 全部 (codes as the member record stores them).
const std::map<QString, Items>& listItems() {
    static const std::map<QString, Items> m = {{"PoliticsStatus", politicsChoices()},
                                               {"Sex", sexChoices()},
                                               {"MaritalStatus", maritalChoices()},
                                               {"Education_ID", educationChoices()},
                                               {"SX", zodiacChoices()},
                                               {"XZ", starSignChoices()},
                                               {"XX", bloodGroupChoices()}};
    return m;
}

struct PickSpec {
    QString sql;
    QStringList captions;
    QString filterColumn; // a picker whose list narrows by another picker's code
};

const std::map<QString, PickSpec>& pickers() {
    static const std::map<QString, PickSpec> m = {
        {"CardTypeCode",
         {"SELECT CardTypeCode, CardTypeName FROM HY_CardType WHERE COALESCE(isStop, 'n') = 'n' "
          "ORDER BY OrderID",
          {"卡类型编码", "卡类型名称"},
          {}}},
        {"ConsultantPnl",
         {"SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isConsultant, 'n') = 'y'",
          {"工号", "姓名"},
          {}}},
        {"TrainerPnl",
         {"SELECT pnl, pname FROM HR_Personnel WHERE COALESCE(isTrainer, 'n') = 'y'",
          {"工号", "姓名"},
          {}}},
        {"CreateUser", {"SELECT SU_ID, SU_NM FROM Sys_user", {"用户ID", "用户名称"}, {}}},
        {"Country_ID",
         {"SELECT Country_ID, Country_Nm FROM sys_country", {"国籍编码", "国籍名称"}, {}}},
        {"SF_Code",
         {"SELECT SF_Code, SF_Nm FROM sys_ShengFen ORDER BY SF_Code",
          {"省份编码", "省份名称"},
          {}}},
        {"XJSF_Code",
         {"SELECT SF_Code, SF_Nm FROM sys_ShengFen ORDER BY SF_Code",
          {"省份编码", "省份名称"},
          {}}},
        {"CS_Code",
         {"SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1",
          {"城市编码", "城市名称"},
          "SF_Code"}},
        {"XJCS_Code",
         {"SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1",
          {"城市编码", "城市名称"},
          "XJSF_Code"}},
        {"QY_Code",
         {"SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1 = 1",
          {"区域编码", "区域名称"},
          "CS_Code"}},
        {"XJQY_Code",
         {"SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1 = 1",
          {"区域编码", "区域名称"},
          "XJCS_Code"}},
        {"MZ_Code", {"SELECT MZ_Code, MZ_Name FROM sys_MinZu", {"民族编码", "民族名称"}, {}}},
        {"ZYCode",
         {"SELECT ZYCode, ZYName FROM Sys_ZY WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID",
          {"职业编码", "职业名称"},
          {}}},
        {"ZWCode",
         {"SELECT ZWCode, ZWName FROM Sys_ZW WHERE isStop = 'n'",
          {"职位编码", "职位名称"},
          "ZYCode"}},
        {"ZJXYCode",
         {"SELECT ZJXYCode, ZJXYName FROM Sys_ZJXY WHERE COALESCE(isStop, 'n') = 'n' "
          "ORDER BY OrderID",
          {"宗教信仰编码", "宗教信仰名称"},
          {}}}};
    return m;
}

// The names report templates read the filters by (GetControlValue), per member column: the
// control, or the lower bound of a range; the upper bound of a range, or a picker's name box.
struct ControlNames {
    QString first, second;
};

const std::map<QString, ControlNames>& controlNames() {
    static const std::map<QString, ControlNames> m = {
        {"CreateDateTime", {"edtStartDate", "edtEndDate"}},
        {"FkDate", {"edtFKBegDate", "edtFkEndDate"}},
        {"CardStartDate", {"edtQYBegDate", "edtQYEndDate"}},
        {"CardEndDate", {"edtYXBegDate", "edtYXEndDate"}},
        {"LastXFDateTime", {"edtZHXFBegDate", "edtZHXFEndDate"}},
        {"Birthday", {"edtStartBirday", "edtEndBirDay"}},
        {"CardCode", {"edtMemberCode", {}}},
        {"MemberName", {"edtKeRenName", {}}},
        {"IDNumber", {"edtIDNumber", {}}},
        {"Mobile", {"edtMobile", {}}},
        {"HealthCardNumber", {"edtYBKH", {}}},
        {"KQCardNumber", {"edtKQKH", {}}},
        {"JSRCardNumber", {"edtJSRCardCode", {}}},
        {"ChePai", {"edtCPH", {}}},
        {"DianHua", {"edtGDDH", {}}},
        {"DHFenJi", {"edtDHFJ", {}}},
        {"ChuanZhen", {"edtCZHM", {}}},
        {"CZFenJi", {"edtCZMJ", {}}},
        {"QQ", {"edtQQHM", {}}},
        {"Email", {"edtDZYX", {}}},
        {"WeiBo", {"edtWB", {}}},
        {"WeiXin", {"edtWX", {}}},
        {"CardYuE", {"edtStartYuE", "edtEndYuE"}},
        {"CardJiFen", {"edtStartJiFen", "edtEndJiFen"}},
        {"CZMoneyTotal", {"edtStartCZTotal", "edtEndCZTotal"}},
        {"XFMoneyTotal", {"edtStartXFTotal", "edtEndXFTotal"}},
        {"JiFenTotal", {"edtStartJFTotal", "edtEndJFTotal"}},
        {"SG", {"edtStartSG", "edtEndSG"}},
        {"TZ", {"edtStartTZ", "edtEndTZ"}},
        {"PoliticsStatus", {"ccbZZMM", {}}},
        {"Sex", {"ccbSex", {}}},
        {"MaritalStatus", {"ccbHYZK", {}}},
        {"Education_ID", {"cbbWHCZ", {}}},
        {"SX", {"cbbSX", {}}},
        {"XZ", {"cbbXZ", {}}},
        {"XX", {"cbbXX", {}}},
        {"JJLLRXM", {"edtJJLLR", {}}},
        {"JJLLRDH", {"edtJJLLRDH", {}}},
        {"CreateUser", {"edtDJYH", "edtDJYHM"}},
        {"CardTypeCode", {"edtCardType", "edtCardTypeM"}},
        {"ConsultantPnl", {"edtHJGW", "edtHJGWName"}},
        {"TrainerPnl", {"edtSJ", "edtSJName"}},
        {"Country_ID", {"edtGJ", "edtGJM"}},
        {"SF_Code", {"edtSF", "edtSFM"}},
        {"CS_Code", {"edtCS", "edtCSM"}},
        {"QY_Code", {"edtQY", "edtQYM"}},
        {"MZ_Code", {"edtMZ", "edtMZM"}},
        {"XJSF_Code", {"edtXJSF", "edtXJSFM"}},
        {"XJCS_Code", {"edtXJCS", "edtXJCSM"}},
        {"XJQY_Code", {"edtXJQY", "edtXJQYM"}},
        {"ZYCode", {"edtZYCode", "edtZYM"}},
        {"ZWCode", {"edtZWCode", "edtZWM"}},
        {"ZJXYCode", {"edtZJXYCode", "edtZJXYM"}}};
    return m;
}

// The rule of a number range's bounds: measures with one decimal, money and points with two.
framework::NumberRule rangeRule(const QString& column, const QString& label) {
    if (column == QLatin1String("SG") || column == QLatin1String("TZ"))
        return framework::NumberRule{.field = label, .decimals = 1, .minimum = 0, .maximum = 1000};
    return framework::unsignedMoneyRule(label);
}

// A date box counts only while its tick box is ticked; GetControlValue then gives "*" for it.
void followTick(QCheckBox* tick, QDateEdit* date) {
    date->setProperty("optionalDateChecked", tick->isChecked());
    QObject::connect(tick, &QCheckBox::toggled, date,
                     [date](bool ticked) { date->setProperty("optionalDateChecked", ticked); });
}

// The column a narrowing picker compares with the other picker's code.
QString narrowingColumn(const QString& filterColumn) {
    if (filterColumn.endsWith(QLatin1String("SF_Code")))
        return QStringLiteral("SF_Code");
    if (filterColumn.endsWith(QLatin1String("CS_Code")))
        return QStringLiteral("CS_Code");
    return QStringLiteral("ZYCode");
}

} // namespace

MemberQueryPanel::MemberQueryPanel(Picker picker, QWidget* parent)
    : QWidget(parent), picker_(std::move(picker)) {
    setObjectName(QStringLiteral("MemberQueryPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int cell = 0;
    constexpr int kColumns = 3;
    auto place = [&](const QString& label, QWidget* w, int span = 1) {
        const int row = cell / kColumns, col = (cell % kColumns) * 2;
        grid->addWidget(new QLabel(label, this), row, col, Qt::AlignRight);
        grid->addWidget(w, row, col + 1);
        cell += span;
    };
    for (const FilterColumn& fc : memberFilterColumns()) {
        const QString col = QString::fromLatin1(fc.column);
        const QString label = labels().at(col);
        const ControlNames names = controlNames().at(col);
        auto* box = new QWidget(this);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(3);
        switch (fc.kind) {
        case FilterKind::Date:
        case FilterKind::Birthday: {
            DateRange r{new QCheckBox(box), new framework::EntryDateEdit(box), new QCheckBox(box),
                        new framework::EntryDateEdit(box)};
            const QString format = fc.kind == FilterKind::Birthday ? QStringLiteral("MM-dd")
                                                                   : QStringLiteral("yyyy-MM-dd");
            for (QDateEdit* e : {r.from, r.to}) {
                e->setDisplayFormat(format);
                e->setCalendarPopup(true);
            }
            r.from->setObjectName(names.first);
            r.to->setObjectName(names.second);
            followTick(r.fromTick, r.from);
            followTick(r.toTick, r.to);
            line->addWidget(r.fromTick);
            line->addWidget(r.from);
            line->addWidget(new QLabel(QStringLiteral("至"), box));
            line->addWidget(r.toTick);
            line->addWidget(r.to);
            dates_[col] = r;
            break;
        }
        case FilterKind::Equal:
        case FilterKind::Prefix: {
            auto* e = new QLineEdit(box);
            e->setObjectName(names.first);
            line->addWidget(e);
            texts_[col] = e;
            break;
        }
        case FilterKind::Range: {
            // Blank or 0: no bound.
            auto* lo = new framework::NumberEdit(rangeRule(col, label), box);
            auto* hi = new framework::NumberEdit(rangeRule(col, label), box);
            lo->setObjectName(names.first);
            hi->setObjectName(names.second);
            line->addWidget(lo);
            line->addWidget(new QLabel(QStringLiteral("-"), box));
            line->addWidget(hi);
            ranges_[col] = {lo, hi};
            break;
        }
        case FilterKind::Code: {
            if (const auto it = listItems().find(col); it != listItems().end()) {
                auto* c = new QComboBox(box);
                c->setObjectName(names.first);
                c->addItem(QStringLiteral("全部"), QString());
                for (const auto& [code, name] : it->second)
                    c->addItem(name, code);
                line->addWidget(c);
                lists_[col] = c;
            } else {
                auto* code = new QLineEdit(box);
                code->setObjectName(names.first);
                auto* button = new QToolButton(box);
                button->setText(QStringLiteral("…"));
                auto* name = new QLineEdit(box);
                name->setObjectName(names.second);
                name->setEnabled(false);
                line->addWidget(code, 2);
                line->addWidget(button);
                line->addWidget(name, 3);
                texts_[col] = code;
                names_[col] = name;
                connect(button, &QToolButton::clicked, this, [this, col] { pick(col); });
            }
            break;
        }
        }
        place(label, box);
    }
    auto* clearButton = new QPushButton(QStringLiteral("清空条件"), this);
    clearButton->setObjectName(QStringLiteral("btn1"));
    connect(clearButton, &QPushButton::clicked, this, [this] { clear(); });
    grid->addWidget(clearButton, cell / kColumns + 1, 0, 1, 2, Qt::AlignLeft);
    clear();
}

void MemberQueryPanel::pick(const QString& column) {
    const PickSpec& pick = pickers().at(column);
    QString sql = pickSql_.value(column, pick.sql);
    QVariantMap binds;
    if (!pick.filterColumn.isEmpty()) {
        const QString other = texts_.at(pick.filterColumn)->text().trimmed();
        if (!other.isEmpty()) {
            sql += QStringLiteral(" AND %1 = :narrow").arg(narrowingColumn(pick.filterColumn));
            binds.insert(QStringLiteral("narrow"), other);
        }
        if (column == QLatin1String("ZWCode"))
            sql += QStringLiteral(" ORDER BY OrderID");
    }
    QString code, name;
    if (picker_ && picker_(sql, binds, pick.captions, &code, &name)) {
        texts_.at(column)->setText(code);
        names_.at(column)->setText(name);
    }
}

bool MemberQueryPanel::checkNumbers() {
    for (const auto& [col, r] : ranges_)
        if (!framework::checkNumberEdits({r.first, r.second}))
            return false;
    return true;
}

MemberFilter MemberQueryPanel::filter() const {
    MemberFilter f;
    for (const auto& [col, r] : dates_) {
        std::optional<QDate> from, to;
        if (r.fromTick->isChecked())
            from = r.from->date();
        if (r.toTick->isChecked())
            to = r.to->date();
        if (col == QLatin1String("Birthday")) {
            f.birthdayFrom = from;
            f.birthdayTo = to;
        } else
            f.dates.insert(col, {from, to});
    }
    for (const auto& [col, e] : texts_)
        f.texts.insert(col, e->text());
    for (const auto& [col, c] : lists_)
        f.texts.insert(col, c->currentData().toString());
    for (const auto& [col, r] : ranges_)
        f.ranges.insert(col, {r.first->value(), r.second->value()});
    return f;
}

void MemberQueryPanel::clear(const QDate& today) {
    for (auto& [col, r] : dates_) {
        r.fromTick->setChecked(false);
        r.toTick->setChecked(false);
        r.from->setDate(today);
        r.to->setDate(today);
    }
    for (auto& [col, e] : texts_)
        e->clear();
    for (auto& [col, e] : names_)
        e->clear();
    for (auto& [col, c] : lists_)
        c->setCurrentIndex(0);
    for (auto& [col, r] : ranges_) {
        r.first->clear();
        r.second->clear();
    }
}

QLineEdit* MemberQueryPanel::textEdit(const QString& column) const {
    const auto it = texts_.find(column);
    return it == texts_.end() ? nullptr : it->second;
}
QComboBox* MemberQueryPanel::listBox(const QString& column) const {
    const auto it = lists_.find(column);
    return it == lists_.end() ? nullptr : it->second;
}
framework::NumberEdit* MemberQueryPanel::lowerBound(const QString& column) const {
    const auto it = ranges_.find(column);
    return it == ranges_.end() ? nullptr : it->second.first;
}
framework::NumberEdit* MemberQueryPanel::upperBound(const QString& column) const {
    const auto it = ranges_.find(column);
    return it == ranges_.end() ? nullptr : it->second.second;
}
QCheckBox* MemberQueryPanel::dateTick(const QString& column, bool upper) const {
    const auto it = dates_.find(column);
    return it == dates_.end() ? nullptr : (upper ? it->second.toTick : it->second.fromTick);
}
QDateEdit* MemberQueryPanel::dateEdit(const QString& column, bool upper) const {
    const auto it = dates_.find(column);
    return it == dates_.end() ? nullptr : (upper ? it->second.to : it->second.from);
}

} // namespace vadu::members
