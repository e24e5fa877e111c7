/*
 * Read-only query page over locker rentals (SY_ChuWu). The constructor builds the grid, its count
 * and sum footers, and the filter form. FormShow hides the editing actions, presets the rental
 * dates to today and runs the query. readQuery turns the form into a HireLogFilter through
 * currentFilter, gets SQL and binds from hireLogQuery, and reopens the dataset. hireLogQuery
 * depends only on the filter, not on any widget.
 */
#include "frontdesk/lockers/TSY_CWGHireLog.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/pages/ListFilters.h"
#include "stock/widgets/PickerEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vadu::frontdesk {

// Joins each rental to member, card type, locker, locker type and shift with LEFT JOINs, so a
// rental with no card or an unknown code still lists, with empty names. Codes become display words
// in SQL: an unknown HireType shows its raw code, and an unknown MemberType shows an empty text.
std::pair<QString, QVariantMap> hireLogQuery(const HireLogFilter& f) {
    QString sql = QStringLiteral(
        "SELECT a.vouCode, a.vouDate, a.CardCode, m.MemberName, "
        "CASE a.MemberType WHEN '1' THEN '储值卡' WHEN '2' THEN '计次卡' WHEN '3' THEN '时段卡' "
        "ELSE '' END AS MemberTypeName, t.CardTypeName, g.ChuWuGuiName, gt.ChuWuGuiTypeName, "
        "CASE a.HireType WHEN 'CZ' THEN '长期' WHEN 'LZ' THEN '临时' ELSE a.HireType END AS "
        "HireType, "
        "a.BegDate, a.EndDate, a.HireMoney, a.HireTotal, b.BanCiName, a.CreateUser, "
        "a.CreateDateTime, a.MC_NM, a.shUser, a.shDate, a.Memo "
        "FROM SY_ChuWu a LEFT JOIN HY_Member m ON m.CardCode = a.CardCode "
        "LEFT JOIN HY_CardType t ON t.CardTypeCode = a.CardTypeCode "
        "LEFT JOIN Bas_ChuWuGui g ON g.ChuWuGuiCode = a.ChuWuGuiCode "
        "LEFT JOIN Bas_ChuWuGuiType gt ON gt.ChuWuGuiTypeCode = g.ChuWuGuiTypeCode "
        "LEFT JOIN Sys_BanCi b ON b.BanCiCode = a.BanCiCode WHERE 1 = 1");
    QVariantMap binds;
    // 'WHERE 1 = 1' lets every condition be appended as an AND clause, both those added through
    // ListConditions and the one added to sql directly below.
    ListConditions where(sql, binds);
    // Rental dates compare vouDate, the day the rental row was written, and both ends are
    // inclusive.
    if (f.hireFrom)
        where.add(QStringLiteral("a.vouDate >= :hf"), QStringLiteral("hf"),
                  db::toDbDate(*f.hireFrom));
    if (f.hireTo)
        where.add(QStringLiteral("a.vouDate <= :ht"), QStringLiteral("ht"),
                  db::toDbDate(*f.hireTo));
    // The day a rental ended: its stop time from that day's start to before the next day's.
    if (f.stopFrom)
        where.add(QStringLiteral("a.shDate >= :sf"), QStringLiteral("sf"),
                  db::toDbDateTime(QDateTime(*f.stopFrom, QTime(0, 0))));
    // The upper bound is the next day's midnight, exclusive. With stopTo on the 10th, a stop at
    // 23:59 on the 10th is listed and one at 00:00 on the 11th is not.
    if (f.stopTo)
        where.add(QStringLiteral("a.shDate < :st"), QStringLiteral("st"),
                  db::toDbDateTime(QDateTime(f.stopTo->addDays(1), QTime(0, 0))));
    // Any stop-date bound also limits the list to stopped rentals, those with a non-empty shUser.
    if (f.stopFrom || f.stopTo)
        sql += QStringLiteral(" AND COALESCE(a.shUser, '') <> ''");
    where.addMemberFilters(f.cardKind, f.cardCode, f.memberName, QStringLiteral("m.MemberName"),
                           f.createUser, f.cardTypeCode);
    // Blank picker texts add no condition; the values are trimmed before they are bound.
    if (!f.lockerTypeCode.trimmed().isEmpty())
        where.add(QStringLiteral("g.ChuWuGuiTypeCode = :ltype"), QStringLiteral("ltype"),
                  f.lockerTypeCode.trimmed());
    if (!f.lockerCode.trimmed().isEmpty())
        where.add(QStringLiteral("a.ChuWuGuiCode = :locker"), QStringLiteral("locker"),
                  f.lockerCode.trimmed());
    // Newest rental number first.
    sql += QStringLiteral(" ORDER BY a.vouCode DESC");
    return {sql, binds};
}

// Builds a read-only grid on MainData with a row count footer and sums of this save's rent and the
// accumulated rent. It then lays out the query form: the two date ranges on rows 0 and 1, the
// member filters from row 2 and four pickers from row 4.
TSY_CWGHireLog::TSY_CWGHireLog(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("租用查询"), parent) {
    setObjectName(QStringLiteral("TSY_CWGHireLog"));
    MainData->setReportName(QStringLiteral("储物柜租用查询"));
    MainData->setDisplayLabels({{QStringLiteral("vouCode"), QStringLiteral("储物单号")},
                                {QStringLiteral("vouDate"), QStringLiteral("日期")},
                                {QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                                {QStringLiteral("MemberName"), QStringLiteral("会员姓名")},
                                {QStringLiteral("MemberTypeName"), QStringLiteral("会员类型")},
                                {QStringLiteral("CardTypeName"), QStringLiteral("会员卡类型")},
                                {QStringLiteral("ChuWuGuiName"), QStringLiteral("储物柜")},
                                {QStringLiteral("ChuWuGuiTypeName"), QStringLiteral("储物柜类型")},
                                {QStringLiteral("HireType"), QStringLiteral("租用类型")},
                                {QStringLiteral("BegDate"), QStringLiteral("租用日期始")},
                                {QStringLiteral("EndDate"), QStringLiteral("租用日期止")},
                                {QStringLiteral("HireMoney"), QStringLiteral("租金")},
                                {QStringLiteral("HireTotal"), QStringLiteral("累计租金")},
                                {QStringLiteral("BanCiName"), QStringLiteral("班次")},
                                {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("MC_NM"), QStringLiteral("机器名")},
                                {QStringLiteral("shUser"), QStringLiteral("到租用户")},
                                {QStringLiteral("shDate"), QStringLiteral("到租时间")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    MainData->setReadOnly(true);
    auto* grid = new framework::DataGrid(MainData, pnlMain);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid never edits cells; selection is by whole row, for the reports and footers.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mainLayout()->addWidget(grid, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(grid, footer);
    framework::addSumFooter(grid, footer,
                            {QStringLiteral("HireMoney"), QStringLiteral("HireTotal")});
    mainLayout()->addLayout(footer);

    auto* form = new QGridLayout(queryFields());
    dtpHireFrom = new framework::DateFilter(QStringLiteral("租用日期"), queryFields());
    dtpHireTo = new framework::DateFilter(QStringLiteral("至"), queryFields());
    dtpStopFrom = new framework::DateFilter(QStringLiteral("停租日期"), queryFields());
    dtpStopTo = new framework::DateFilter(QStringLiteral("至"), queryFields());
    // The names report templates read the dates by.
    dtpHireFrom->setObjectName(QStringLiteral("edtStartDate"));
    dtpHireTo->setObjectName(QStringLiteral("edtEndDate"));
    dtpStopFrom->setObjectName(QStringLiteral("edtTZBegDate"));
    dtpStopTo->setObjectName(QStringLiteral("edtTZEndDate"));
    form->addWidget(dtpHireFrom, 0, 0, 1, 2);
    form->addWidget(dtpHireTo, 0, 2, 1, 2);
    form->addWidget(dtpStopFrom, 1, 0, 1, 2);
    form->addWidget(dtpStopTo, 1, 2, 1, 2);
    const MemberFilterRows member = addMemberFilterRows(this, form, 2, QStringLiteral("卡类别"));
    rgCardKind = member.kinds;
    edtCardCode = member.cardCode;
    edtMemberName = member.memberName;
    edtDJYH = new stock::PickerEdit(queryFields());
    edtCardType = new stock::PickerEdit(queryFields());
    edtCWGLX = new stock::PickerEdit(queryFields());
    edtCWG = new stock::PickerEdit(queryFields());
    addPickerRows(form, 4,
                  {{"登记用户", "edtDJYH", edtDJYH},
                   {"卡类型", "edtCardType", edtCardType},
                   {"储物柜类型", "edtCWGLX", edtCWGLX},
                   {"储物柜", "edtCWG", edtCWG}});
    pnlGongYChaX->resize(520, 320);

    // The user and card type pickers use the shared wiring; the locker-type and locker pickers
    // below query the tables directly.
    connectUserPicker(this, edtDJYH);
    connectCardTypePicker(this, edtCardType);
    connect(edtCWGLX, &stock::PickerEdit::buttonClicked, this, [this] {
        // Locker types without an OrderID are listed first.
        pickInto(this, edtCWGLX,
                 QStringLiteral("select ChuWuGuiTypeCode,ChuWuGuiTypeName From Bas_ChuWuGuiType "
                                "order by OrderID NULLS FIRST"),
                 {QStringLiteral("储物柜类型编码"), QStringLiteral("储物柜类型名称")});
    });
    connect(edtCWG, &stock::PickerEdit::buttonClicked, this, [this] {
        // The locker list is narrowed to the type currently in the locker-type field, so picking a
        // type first shortens it; a blank type lists every locker.
        const QString type = edtCWGLX->edit()->text().trimmed();
        QString sql =
            QStringLiteral("select ChuWuGuiCode,ChuWuGuiName From Bas_ChuWuGui where 1=1");
        QVariantMap binds;
        if (!type.isEmpty()) {
            sql += QStringLiteral(" and ChuWuGuiTypeCode=:t");
            binds.insert(QStringLiteral("t"), type);
        }
        sql += QStringLiteral(" order by OrderID NULLS FIRST");
        pickInto(this, edtCWG, sql, {QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")},
                 binds);
    });
}

// The page only queries, so each listed page action is hidden. Rental dates start ticked on today
// and stop dates unticked, so the first query lists today's rentals whether stopped or not.
void TSY_CWGHireLog::FormShow() {
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, ShenHe, FanShen})
        setActionVisible(a, false);
    const QDate today = Clock::today();
    dtpHireFrom->setDate(today);
    dtpHireTo->setDate(today);
    dtpHireFrom->setTicked(true);
    dtpHireTo->setTicked(true);
    dtpStopFrom->setDate(today);
    dtpStopTo->setDate(today);
    dtpStopFrom->setTicked(false);
    dtpStopTo->setTicked(false);
    runQuery();
}

// Reads each widget as it stands. Texts are passed untrimmed; hireLogQuery trims the locker
// fields, and each date bound is skipped when its optional is empty.
HireLogFilter TSY_CWGHireLog::currentFilter() const {
    HireLogFilter f;
    f.hireFrom = dtpHireFrom->value();
    f.hireTo = dtpHireTo->value();
    f.stopFrom = dtpStopFrom->value();
    f.stopTo = dtpStopTo->value();
    f.cardKind = rgCardKind->checkedId();
    f.cardCode = edtCardCode->text();
    f.memberName = edtMemberName->text();
    f.createUser = edtDJYH->edit()->text();
    f.cardTypeCode = edtCardType->edit()->text();
    f.lockerTypeCode = edtCWGLX->edit()->text();
    f.lockerCode = edtCWG->edit()->text();
    return f;
}

// The base handling runs first, then the list is reopened with the current filter. A database
// error is shown rather than thrown, and the columns are refitted either way when the dataset has
// a grid.
void TSY_CWGHireLog::readQuery(const TakenCriteria& criteria) {
    TBase_WorkFrm::readQuery(criteria);
    try {
        reopenList(MainData, hireLogQuery(currentFilter()));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    if (auto* grid = gridOf(MainData))
        static_cast<framework::DataGrid*>(grid)->fitColumns();
}

} // namespace vadu::frontdesk
