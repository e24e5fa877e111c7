/*
 * Shows a per-card period report read from the procedure pro_MemberMonthXF: leading card and
 * balance columns, day columns built from XFMoney, then the period's spending and closing balance.
 * readQuery reads a first part sized by firstCards_ through runDayColumns. When that part comes
 * back full, it schedules readRest on the event loop to fetch the cards after the last one shown.
 * run_ numbers the runs, and readRest checks it both before and after its procedure call, so rows
 * read for an earlier run are not loaded once a newer run has started.
 */
#include "reports/pages/TRpt_MemberMonthXFfrm.h"

#include "db/DbError.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridFooter.h"
#include "framework/refusal/ShowRefusal.h"
#include "reports/ProcedureAside.h"
#include "reports/pages/MemberFilterPanel.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QHeaderView>
#include <QTimer>

namespace vadu::reports {

TRpt_MemberMonthXFfrm::TRpt_MemberMonthXFfrm(QWidget* parent)
    : ReportPage(QStringLiteral("会员消费月报"), parent) {
    setObjectName(QStringLiteral("TRpt_MemberMonthXFfrm"));
    addDatePair(QStringLiteral("日期"));
    setDefaultDates(DefaultDates::MonthToDate);
    edtMemberCode = addEdit(QStringLiteral("会员卡号"), QStringLiteral("edtMemberCode"));
    edtMemberName = addEdit(QStringLiteral("会员姓名"), QStringLiteral("edtMemberName"));
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    grpMemType = addMemTypeGroup();
    MainData->setReportName(QStringLiteral("会员消费月报"));
    // The grid starts with no columns; its columns are passed to runDayColumns on each run rather
    // than declared here.
    grid = addGrid(MainData, {});
    grid->setSortingEnabled(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    footer = new framework::GridFooter(grid);
}

void TRpt_MemberMonthXFfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    // Each run takes a new number, so a readRest scheduled by an earlier run sees a different run_
    // and does nothing.
    const quint64 run = ++run_;
    // Cleared at the start, so a run whose first part is not full leaves nothing pending.
    restPending_ = false;
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    const MemberFilter filter =
        memberFilterOf(edtMemberCode, edtMemberName, grpMemType, &edtCardType);
    const std::vector<framework::GridColumn> leading{
        {QStringLiteral("CardCode"), QStringLiteral("会员卡号"), 90},
        {QStringLiteral("MemberName"), QStringLiteral("会员姓名"), 60},
        {QStringLiteral("CardTypeName"), QStringLiteral("卡类型"), 60},
        {QStringLiteral("LastYuE"), QStringLiteral("上期余额"), 60},
        {QStringLiteral("CzMoney"), QStringLiteral("本期充值"), 60},
        {QStringLiteral("ZsMoney"), QStringLiteral("本期赠送"), 60},
        {QStringLiteral("ZzMoney"), QStringLiteral("本期转账"), 60}};
    const std::vector<framework::GridColumn> trailing{
        {QStringLiteral("XFMoneyTotal"), QStringLiteral("本期消费"), 60},
        {QStringLiteral("YuE"), QStringLiteral("本期余额"), 60}};
    // The first part starts with no card before it and is sized by firstCards_.
    const CardSpan first{QString(), firstCards_};
    // If runDayColumns reports failure, the method returns before any money kinds, footer sums or
    // rest read are set up.
    if (!runDayColumns(
            grid, begin, end, leading, QStringLiteral("XFMoney"), trailing,
            [&] { return pro_MemberMonthXF(begin, end, filter, first); }, footer,
            ProcedureRun::Aside))
        return;
    // The day sums come with the day columns; the money columns around them get theirs here.
    const QStringList money{QStringLiteral("LastYuE"),      QStringLiteral("CzMoney"),
                            QStringLiteral("ZsMoney"),      QStringLiteral("ZzMoney"),
                            QStringLiteral("XFMoneyTotal"), QStringLiteral("YuE")};
    for (const QString& field : money)
        MainData->field(field).setKind(db::ColumnKind::Money);
    footer->addSums(money);
    // A full first part may have more cards after it: they are read once the first rows have
    // been painted.
    if (firstCards_ > 0 && MainData->rowCount() == firstCards_) {
        // For example, with firstCards_ 200 and 200 rows read, the rest is requested after the
        // 200th row's card, while 150 rows means the first part already held every card. A
        // firstCards_ of 0 never schedules a rest read.
        restPending_ = true;
        // The last row's CardCode marks where the rest read starts.
        const QString last = MainData
                                 ->valueAt(MainData->rowCount() - 1,
                                           MainData->fieldIndex(QStringLiteral("CardCode")))
                                 .toString();
        // A zero-delay single shot runs after control returns to the event loop, so the first rows
        // can be painted first. With this as the context object, the call is dropped if the page
        // is destroyed. The values are captured by copy because readQuery's locals are gone by
        // then.
        QTimer::singleShot(0, this, [this, run, begin, end, filter, last] {
            readRest(run, begin, end, filter, last);
        });
    }
}

void TRpt_MemberMonthXFfrm::readRest(quint64 run, const QDate& begin, const QDate& end,
                                     const MemberFilter& filter, const QString& afterCard) {
    // A later run (or one refused) replaced the rows meanwhile: they are not these cards'.
    if (run != run_)
        return;
    try {
        // The second span starts after afterCard, with 0 in place of firstCards_.
        const ReportTable rest = runProcedureAside(this, [&] {
            return pro_MemberMonthXF(begin, end, filter, {afterCard, 0});
        });
        // Checked again after the procedure returns, so the rows are loaded only if no newer run
        // has begun in the meantime.
        if (run == run_)
            MainData->loadRows(rest.rows);
    } catch (const db::DbError& e) {
        // The first rows stay; the footer sums are theirs.
        framework::showDatabaseError(e);
    }
    // Only the current run clears the flag, and it does so after a database error too; a newer
    // run's own flag is left alone.
    if (run == run_)
        restPending_ = false;
}

} // namespace vadu::reports
