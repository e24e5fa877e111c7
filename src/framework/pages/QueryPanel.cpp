/*
 * Builds query panels and the person criteria that pages share. Each add method creates its
 * controls and names them after the criterion so report templates can find them. It files the
 * controls in a map by column, then hands them to place, which fills the grid line by line.
 * Readers, clear and pick look the controls up again by column, so a column added twice keeps only
 * its later controls in the maps.
 */
#include "framework/pages/QueryPanel.h"

#include "framework/numbers/NumberEdit.h"
#include "framework/pages/DateFilter.h"
#include "framework/pickers/PickerKeys.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vadu::framework {

std::optional<Criterion> personCriterion(const QString& column) {
    // Built once, on the first call, then shared by every panel. Criteria with a second name are
    // either ranges or pickers.
    static const std::map<QString, Criterion> shared = [] {
        std::map<QString, Criterion> m;
        const Criterion list[] = {{"CreateDateTime", "登记日期", "edtStartDate", "edtEndDate"},
                                  {"Birthday", "出生日期", "edtStartBirday", "edtEndBirDay"},
                                  {"IDNumber", "证件号码", "edtIDNumber"},
                                  {"Mobile", "手机号码", "edtMobile"},
                                  {"HealthCardNumber", "社保卡号", "edtYBKH"},
                                  {"KQCardNumber", "考勤卡号", "edtKQKH"},
                                  {"ChePai", "车牌号", "edtCPH"},
                                  {"DianHua", "固定电话", "edtGDDH"},
                                  {"DHFenJi", "电话分机", "edtDHFJ"},
                                  {"ChuanZhen", "传真号码", "edtCZHM"},
                                  {"CZFenJi", "传真分机", "edtCZMJ"},
                                  {"QQ", "QQ号码", "edtQQHM"},
                                  {"Email", "电子邮箱", "edtDZYX"},
                                  {"WeiBo", "微博", "edtWB"},
                                  {"WeiXin", "微信", "edtWX"},
                                  {"JJLLRXM", "紧急联络人", "edtJJLLR"},
                                  {"JJLLRDH", "紧急联络人电话", "edtJJLLRDH"},
                                  {"PoliticsStatus", "政治面貌", "ccbZZMM"},
                                  {"Sex", "性别", "ccbSex"},
                                  {"MaritalStatus", "婚姻状况", "ccbHYZK"},
                                  {"CreateUser", "登记用户", "edtDJYH", "edtDJYHM"},
                                  {"Country_ID", "国籍", "edtGJ", "edtGJM"},
                                  {"MZ_Code", "民族", "edtMZ", "edtMZM"},
                                  {"SF_Code", "省份", "edtSF", "edtSFM"},
                                  {"CS_Code", "城市", "edtCS", "edtCSM"},
                                  {"QY_Code", "区域", "edtQY", "edtQYM"},
                                  {"XJSF_Code", "现居省份", "edtXJSF", "edtXJSFM"},
                                  {"XJCS_Code", "现居城市", "edtXJCS", "edtXJCSM"},
                                  {"XJQY_Code", "现居区域", "edtXJQY", "edtXJQYM"},
                                  {"ZJXYCode", "宗教信仰", "edtZJXYCode", "edtZJXYM"},
                                  {"SG", "身高(cm)", "edtStartSG", "edtEndSG"},
                                  {"TZ", "体重(kg)", "edtStartTZ", "edtEndTZ"}};
        // With emplace, a repeated column would keep its first entry.
        for (const Criterion& c : list)
            m.emplace(c.column, c);
        return m;
    }();
    const auto it = shared.find(column);
    // Callers get a copy, so a page may change its criterion without touching the shared one.
    return it == shared.end() ? std::nullopt : std::optional<Criterion>(it->second);
}

std::optional<CodePick> personCriterionPick(const QString& column) {
    static const std::map<QString, CodePick> shared = [] {
        // The household and current places use the same province, city and district statements and
        // captions. Only the city and district statements carry a WHERE clause, and only those
        // entries have a narrowing field.
        const QString provinces =
            QStringLiteral("SELECT SF_Code, SF_Nm FROM sys_ShengFen ORDER BY SF_Code");
        const QString cities =
            QStringLiteral("SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1");
        const QString districts =
            QStringLiteral("SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1 = 1");
        const QStringList province{"省份编码", "省份名称"};
        const QStringList city{"城市编码", "城市名称"};
        const QStringList district{"区域编码", "区域名称"};
        return std::map<QString, CodePick>{
            {"CreateUser",
             {.sql = "SELECT SU_ID, SU_NM FROM Sys_user", .captions = {"用户ID", "用户名称"}}},
            {"Country_ID",
             {.sql = "SELECT Country_ID, Country_Nm FROM sys_country",
              .captions = {"国籍编码", "国籍名称"}}},
            {"MZ_Code",
             {.sql = "SELECT MZ_Code, MZ_Name FROM sys_MinZu",
              .captions = {"民族编码", "民族名称"}}},
            {"SF_Code", {.sql = provinces, .captions = province}},
            {"XJSF_Code", {.sql = provinces, .captions = province}},
            {"CS_Code",
             {.sql = cities,
              .captions = city,
              .narrowField = "SF_Code",
              .narrowColumn = "SF_Code"}},
            {"XJCS_Code",
             {.sql = cities,
              .captions = city,
              .narrowField = "XJSF_Code",
              .narrowColumn = "SF_Code"}},
            {"QY_Code",
             {.sql = districts,
              .captions = district,
              .narrowField = "CS_Code",
              .narrowColumn = "CS_Code"}},
            {"XJQY_Code",
             {.sql = districts,
              .captions = district,
              .narrowField = "XJCS_Code",
              .narrowColumn = "CS_Code"}}};
    }();
    const auto it = shared.find(column);
    return it == shared.end() ? std::nullopt : std::optional<CodePick>(it->second);
}

QueryPanel::QueryPanel(CodePicker picker, int columns, QWidget* parent)
    : QWidget(parent), picker_(std::move(picker)), columns_(columns), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(4, 4, 4, 4);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(3);
}

// Each cell takes two grid columns: the caption at cell*2, and the control from cell*2+1 across
// span*2-1 columns. Example with columns_ = 3: at cell_ = 2, a span of 2 does not fit (2+2 > 3),
// so it opens row_+1 at grid column 0, with the control covering grid columns 1 to 3, and cell_
// becomes 2. The cell_ > 0 test means a span wider than the line is still placed at the start of a
// line and is not pushed down for ever.
void QueryPanel::place(const QString& caption, QWidget* control, int span) {
    if (cell_ > 0 && cell_ + span > columns_) {
        ++row_;
        cell_ = 0;
    }
    if (!caption.isEmpty())
        grid_->addWidget(new QLabel(caption, this), row_, cell_ * 2, Qt::AlignRight);
    grid_->addWidget(control, row_, cell_ * 2 + 1, 1, span * 2 - 1);
    cell_ += span;
    // A filled line moves on at once, so the next control starts at cell 0 with no test of its
    // own.
    if (cell_ >= columns_) {
        ++row_;
        cell_ = 0;
    }
}

void QueryPanel::addControl(const QString& caption, QWidget* control, int span) {
    place(caption, control, span);
}

void QueryPanel::addDateRange(const Criterion& c, const QString& format, int span) {
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    auto* from = new DateFilter(QString(), box);
    auto* to = new DateFilter(QStringLiteral("至"), box);
    // These object names are what report templates read the two ends by.
    from->setObjectName(c.first);
    to->setObjectName(c.second);
    for (DateFilter* f : {from, to}) {
        f->dateEdit()->setDisplayFormat(format);
        line->addWidget(f);
    }
    dates_[c.column] = {from, to};
    place(c.caption, box, span);
}

QLineEdit* QueryPanel::addText(const Criterion& c, int span) {
    auto* e = new QLineEdit(this);
    e->setObjectName(c.first);
    texts_[c.column] = e;
    place(c.caption, e, span);
    return e;
}

void QueryPanel::addRange(const Criterion& c, const NumberRule& rule, int span) {
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    auto* lo = new NumberEdit(rule, box);
    auto* hi = new NumberEdit(rule, box);
    lo->setObjectName(c.first);
    hi->setObjectName(c.second);
    line->addWidget(lo);
    line->addWidget(new QLabel(QStringLiteral("-"), box));
    line->addWidget(hi);
    ranges_[c.column] = {lo, hi};
    place(c.caption, box, span);
}

QComboBox* QueryPanel::addList(const Criterion& c, const CodeList& items, int span) {
    auto* box = new QComboBox(this);
    box->setObjectName(c.first);
    // Index 0 carries an empty code. clear() goes back to it, and listValue gives empty for it.
    box->addItem(QStringLiteral("全部"), QString());
    for (const auto& [code, name] : items)
        box->addItem(name, code);
    lists_[c.column] = box;
    place(c.caption, box, span);
    return box;
}

void QueryPanel::addPicker(const Criterion& c, const CodePick& list, int span) {
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    auto* code = new QLineEdit(box);
    code->setObjectName(c.first);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    auto* name = new QLineEdit(box);
    name->setObjectName(c.second);
    name->setReadOnly(true);
    // With stretch factors 2 and 3, the name box gets the larger share of the width.
    line->addWidget(code, 2);
    line->addWidget(button);
    line->addWidget(name, 3);
    openPickerByKeys(code, button);
    // The code edit goes into texts_, so text(column) gives the code, clear() empties it, and
    // other pickers can narrow by it. The name box is only in names_.
    texts_[c.column] = code;
    names_[c.column] = name;
    picks_[c.column] = list;
    // A code typed by hand no longer has the picked name.
    connect(code, &QLineEdit::textEdited, name, &QLineEdit::clear);
    // The column is captured by value, so the lambda does not depend on the Criterion passed in.
    connect(button, &QToolButton::clicked, this, [this, column = c.column] { pick(column); });
    place(c.caption, box, span);
}

QPushButton* QueryPanel::addClearButton(const QString& objectName) {
    // Starts a line of its own, unless the current one is still empty. The row_++ below means the
    // next control goes underneath.
    if (cell_ > 0)
        ++row_;
    cell_ = 0;
    auto* button = new QPushButton(QStringLiteral("清空条件"), this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { clear(); });
    grid_->addWidget(button, row_++, 0, 1, 2, Qt::AlignLeft);
    return button;
}

// Does nothing for a column that was not added as a picker.
void QueryPanel::setPickSql(const QString& column, const QString& sql) {
    if (const auto it = picks_.find(column); it != picks_.end())
        it->second.sql = sql;
}

void QueryPanel::pick(const QString& column) {
    // The button connected in addPicker is the only caller, so the column is always in picks_.
    const CodePick& p = picks_.at(column);
    // The narrowing code is read from another picker's code edit at the moment the list is opened.
    // When no such field is on the panel, empty text is passed.
    const auto narrowing = texts_.find(p.narrowField);
    const PickerQuery query =
        codePickQuery(p, narrowing == texts_.end() ? QString() : narrowing->second->text());
    // With no picker function, the button does nothing.
    if (!picker_)
        return;
    if (const std::optional<PickedCode> chosen = picker_(query, p.captions)) {
        // setText does not emit textEdited, so the name set next is not cleared by the connection
        // made in addPicker.
        texts_.at(column)->setText(chosen->code);
        names_.at(column)->setText(chosen->name);
    }
}

bool QueryPanel::checkNumbers() {
    // Ranges are checked in map order, by column name, and the check stops at the first range that
    // fails.
    for (const auto& [column, r] : ranges_)
        if (!checkNumberEdits({r.first, r.second}))
            return false;
    return true;
}

// Leaves the control layout and the picks_ lists as they are; setPickSql changes survive a clear.
void QueryPanel::clear() {
    for (const auto& [column, d] : dates_) {
        d.first->setTicked(false);
        d.second->setTicked(false);
    }
    for (const auto& [column, e] : texts_)
        e->clear();
    for (const auto& [column, e] : names_)
        e->clear();
    for (const auto& [column, c] : lists_)
        c->setCurrentIndex(0);
    for (const auto& [column, r] : ranges_) {
        r.first->clear();
        r.second->clear();
    }
}

void QueryPanel::resetDates(const QDate& today) {
    for (const auto& [column, d] : dates_) {
        for (DateFilter* f : {d.first, d.second}) {
            // The date is set but left unticked, so each end offers today once ticked and counts
            // for nothing until then.
            f->setDate(today);
            f->setTicked(false);
        }
    }
}

std::pair<std::optional<QDate>, std::optional<QDate>>
QueryPanel::dates(const QString& column) const {
    const auto it = dates_.find(column);
    // An unknown column gives two empty bounds, as if neither end were ticked.
    if (it == dates_.end())
        return {};
    return {it->second.first->value(), it->second.second->value()};
}

QString QueryPanel::text(const QString& column) const {
    // Also null for a column that is a list, date or range, since only texts_ is searched.
    const QLineEdit* e = textEdit(column);
    return e ? e->text() : QString();
}

QString QueryPanel::listValue(const QString& column) const {
    const QComboBox* c = listBox(column);
    return c ? c->currentData().toString() : QString();
}

std::pair<double, double> QueryPanel::range(const QString& column) const {
    const auto it = ranges_.find(column);
    if (it == ranges_.end())
        return {0, 0};
    return {it->second.first->value(), it->second.second->value()};
}

QLineEdit* QueryPanel::textEdit(const QString& column) const {
    const auto it = texts_.find(column);
    return it == texts_.end() ? nullptr : it->second;
}

QComboBox* QueryPanel::listBox(const QString& column) const {
    const auto it = lists_.find(column);
    return it == lists_.end() ? nullptr : it->second;
}

NumberEdit* QueryPanel::lowerBound(const QString& column) const {
    const auto it = ranges_.find(column);
    return it == ranges_.end() ? nullptr : it->second.first;
}

NumberEdit* QueryPanel::upperBound(const QString& column) const {
    const auto it = ranges_.find(column);
    return it == ranges_.end() ? nullptr : it->second.second;
}

DateFilter* QueryPanel::dateFilter(const QString& column, bool upper) const {
    const auto it = dates_.find(column);
    // upper selects the second filter, the "至" end.
    return it == dates_.end() ? nullptr : (upper ? it->second.second : it->second.first);
}

} // namespace vadu::framework
