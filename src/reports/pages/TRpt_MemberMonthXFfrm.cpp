#include "reports/pages/TRpt_MemberMonthXFfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "reports/pages/MemberFilterPanel.h"

#include <QDateEdit>
#include <QHeaderView>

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
    grid = addGrid(MainData, {});
    grid->setSortingEnabled(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    footer = new framework::GridFooter(grid);
}

void TRpt_MemberMonthXFfrm::actOKExecute() {
    ReportPage::actOKExecute();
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
    if (!runDayColumns(
            grid, begin, end, leading, QStringLiteral("XFMoney"), trailing,
            [&] { return pro_MemberMonthXF(begin, end, filter); }, footer, ProcedureRun::Aside))
        return;
    // The day sums come with the day columns; the money columns around them get theirs here.
    const QStringList money{QStringLiteral("LastYuE"),      QStringLiteral("CzMoney"),
                            QStringLiteral("ZsMoney"),      QStringLiteral("ZzMoney"),
                            QStringLiteral("XFMoneyTotal"), QStringLiteral("YuE")};
    for (const QString& field : money)
        MainData->field(field).setKind(db::ColumnKind::Money);
    footer->addSums(money);
}

} // namespace vadu::reports
