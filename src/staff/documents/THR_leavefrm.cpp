/*
 * Leave page built on the shared personnel-document page. The entry form gets a day-or-hour unit,
 * begin and end dates with free HH:mm times, and today's dates as defaults; the query panel gets a
 * single-day span filter. edtQJQJ is set only in addMemberQueryFields, and both FormShow and
 * appendMemberFilters dereference it, so that hook must run before either of them. The constructor
 * sets the leave fields' labels, date formats and read-only flag before buildPage. It renames the
 * type editors only after buildPage.
 */
#include "staff/documents/THR_leavefrm.h"

#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/DateFilter.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vadu::staff {

THR_leavefrm::THR_leavefrm(QWidget* parent) : PersonnelDocumentPage(leaveKind(), parent) {
    MainData->setDisplayLabels({{QStringLiteral("lvStatus"), QStringLiteral("请假单位")},
                                {QStringLiteral("lvStatusName"), QStringLiteral("请假单位")},
                                {QStringLiteral("lvBegDate"), QStringLiteral("开始日期")},
                                {QStringLiteral("lvEndDate"), QStringLiteral("结束时间")},
                                {QStringLiteral("lvBegTime"), QStringLiteral("开始时间")},
                                {QStringLiteral("lvEndTime"), QStringLiteral("结束时间")}});
    // Both leave dates show without a time part; the times are kept in their own lvBegTime and
    // lvEndTime fields.
    MainData->field(QStringLiteral("lvBegDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("lvEndDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    // The unit is entered only through the lvStatus combo box; its name column is kept from edits.
    MainData->field(QStringLiteral("lvStatusName")).setReadOnly(true);
    buildPage();
    edtType->setObjectName(QStringLiteral("edtlvCode"));
    edtQueryType->setObjectName(QStringLiteral("edtQJLB"));
}

void THR_leavefrm::FormShow() {
    // Unlike the other bounds, the leave span is ticked and today when the page opens.
    edtQJQJ->setDate(Clock::today());
    // Both the date and the tick are set before the base FormShow runs, so the day filter is
    // already in place when the base shows the page.
    edtQJQJ->setTicked(true);
    PersonnelDocumentPage::FormShow();
}

// The unit combo goes on the row above the current one, in columns 3–4. The begin and end dates
// then share the current row, in columns 0 and 3, each followed by an HH:mm line edit in columns 2
// and 5.
void THR_leavefrm::addMemberFields(QGridLayout* grid, int& row) {
    grid->addWidget(new QLabel(QStringLiteral("请假单位"), G3), row - 1, 3, Qt::AlignRight);
    auto* unit = new QComboBox(G3);
    unit->setObjectName(QStringLiteral("edtlvStatus"));
    // '1' is stored for a leave counted in days (天) and '2' for one counted in hours (时).
    framework::bindComboBox(
        unit, MainData, QStringLiteral("lvStatus"),
        {{QStringLiteral("1"), QStringLiteral("天")}, {QStringLiteral("2"), QStringLiteral("时")}});
    grid->addWidget(unit, row - 1, 4);
    setFocusEdit(QStringLiteral("lvStatus"), unit);

    framework::EntryDateEdit* begin =
        addDateRow(grid, row, 0, QStringLiteral("开始时间"), QStringLiteral("lvBegDate"));
    begin->setObjectName(QStringLiteral("cxDBDateEdit1"));
    auto* beginTime = new QLineEdit(G3);
    beginTime->setObjectName(QStringLiteral("edtbegtime"));
    // A length of 5 fits exactly HH:mm; the text is only limited, not parsed as a time, so any
    // five characters are accepted.
    beginTime->setMaxLength(5);
    beginTime->setMaximumWidth(80);
    beginTime->setPlaceholderText(QStringLiteral("HH:mm"));
    framework::bindLineEdit(beginTime, MainData, QStringLiteral("lvBegTime"));
    grid->addWidget(beginTime, row, 2, Qt::AlignLeft);
    setFocusEdit(QStringLiteral("lvBegTime"), beginTime);
    framework::EntryDateEdit* end =
        addDateRow(grid, row, 3, QStringLiteral("结束时间"), QStringLiteral("lvEndDate"));
    end->setObjectName(QStringLiteral("cxDBDateEdit2"));
    auto* endTime = new QLineEdit(G3);
    endTime->setObjectName(QStringLiteral("edtlvEndTime"));
    endTime->setMaxLength(5);
    endTime->setMaximumWidth(80);
    endTime->setPlaceholderText(QStringLiteral("HH:mm"));
    framework::bindLineEdit(endTime, MainData, QStringLiteral("lvEndTime"));
    grid->addWidget(endTime, row, 5, Qt::AlignLeft);
    setFocusEdit(QStringLiteral("lvEndTime"), endTime);
    // Both date rows share one grid row, so row advances only once.
    ++row;
}

void THR_leavefrm::addMemberQueryFields(QGridLayout* grid, int& row) {
    // The span filter holds a single day; row++ gives it a row of its own.
    edtQJQJ = addQueryDate(grid, row++, 0, QStringLiteral("请假区间"), "edtQJQJ");
}

// An unticked filter has no value and adds no condition. Both bounds are inclusive: day 5 keeps a
// leave from day 1 to day 5, but not one that starts on day 6.
void THR_leavefrm::appendMemberFilters(framework::SqlFilter& filter) const {
    // The leave documents that cover the day.
    if (const std::optional<QDate> day = edtQJQJ->value()) {
        filter.compare(QStringLiteral("a.lvBegDate"), QStringLiteral("<="), db::toDbDate(*day));
        filter.compare(QStringLiteral("a.lvEndDate"), QStringLiteral(">="), db::toDbDate(*day));
    }
}

// A new leave document defaults to one day, today, counted in days.
void THR_leavefrm::memberDefaults(framework::DataSet& ds) {
    ds.setValue(QStringLiteral("lvBegDate"), db::toDbDate(Clock::today()));
    ds.setValue(QStringLiteral("lvEndDate"), db::toDbDate(Clock::today()));
    ds.setValue(QStringLiteral("lvStatus"), QStringLiteral("1"));
    // shdate is set to a null value of string type, so a new document starts with an empty audit
    // date.
    ds.setValue(QStringLiteral("shdate"), QVariant(QMetaType::fromType<QString>()));
}

QStringList THR_leavefrm::gridColumns() const {
    return {QStringLiteral("lvDate"),     QStringLiteral("pnl"),
            QStringLiteral("pname"),      QStringLiteral("secName"),
            QStringLiteral("lvTypeName"), QStringLiteral("lvStatusName"),
            QStringLiteral("lvBegDate"),  QStringLiteral("lvEndDate"),
            QStringLiteral("lvBegTime"),  QStringLiteral("lvEndTime"),
            QStringLiteral("shUser"),     QStringLiteral("shdate"),
            QStringLiteral("CreateUser"), QStringLiteral("CreateDateTime"),
            QStringLiteral("Memo")};
}

} // namespace vadu::staff
