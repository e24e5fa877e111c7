/*
 * Builds the member visit list page. Its query panel holds an optional bill date range, the member
 * kind, card number, member name, registering user, card type and the resource filters of places.
 * filter() gathers these controls into a VisitFilter, and memberVisitStatement turns that into SQL
 * with binds. readQuery then opens MainData with the statement. The grid shows all declared
 * columns except MergevouCode, with a count of bills in its footer.
 */
#include "reports/pages/TRpt_DiDianDetailfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/visits/MemberVisitQuery.h"

#include <QLineEdit>

namespace vadu::reports {

TRpt_DiDianDetailfrm::TRpt_DiDianDetailfrm(QWidget* parent)
    : ReportPage(QStringLiteral("会员抵店明细"), parent) {
    setObjectName(QStringLiteral("TRpt_DiDianDetailfrm"));
    // The two editors come back as a pair and take the object names edtRptBegDate and
    // edtRptEndDate.
    std::tie(edtBegin, edtEnd) =
        addOptionalDatePair(QStringLiteral("开单日期"), QStringLiteral("edtRptBegDate"),
                            QStringLiteral("edtRptEndDate"), true);
    grpMemType = addMemTypeGroup();
    edtMemberCode = addEdit(QStringLiteral("会员卡号"), QStringLiteral("edtMemberCode"));
    edtKeRenName = addEdit(QStringLiteral("会员姓名"), QStringLiteral("edtKeRenName"));
    edtDJYH = addCodePair(QStringLiteral("登记用户"), QStringLiteral("edtDJYH"), PickList::User);
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    // The resource filters are added after the other fields, so they come last on the panel.
    places.addTo(*this);

    MainData->setReportName(QStringLiteral("会员抵店明细"));
    // MergevouCode is declared for the dataset but is not one of the grid's columns.
    declareColumns(
        MainData,
        {{QStringLiteral("vouCode"), QStringLiteral("单号")},
         {QStringLiteral("vouDate"), QStringLiteral("日期"), ReportColumn::DateTime},
         {QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
         {QStringLiteral("MemberName"), QStringLiteral("会员姓名")},
         {QStringLiteral("MemberTypeName"), QStringLiteral("会员类型")},
         {QStringLiteral("CardTypeName"), QStringLiteral("会员卡类型")},
         {QStringLiteral("ShouPaiName"), QStringLiteral("手牌号")},
         {QStringLiteral("ChuWuGuiName"), QStringLiteral("储物柜")},
         {QStringLiteral("ChangDiName"), QStringLiteral("场地")},
         {QStringLiteral("CreateDateTime"), QStringLiteral("入场时间"), ReportColumn::DateTime},
         {QStringLiteral("LCDateTime"), QStringLiteral("离场时间"), ReportColumn::DateTime},
         {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
         {QStringLiteral("Memo"), QStringLiteral("备注")},
         {QStringLiteral("MergevouCode"), QStringLiteral("并单单号")}});
    // Entry and leaving are read by the minute.
    for (const char* field : {"CreateDateTime", "LCDateTime"})
        MainData->field(QString::fromLatin1(field))
            .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    grid = addGrid(MainData, {QStringLiteral("vouCode"), QStringLiteral("vouDate"),
                              QStringLiteral("CardCode"), QStringLiteral("MemberName"),
                              QStringLiteral("MemberTypeName"), QStringLiteral("CardTypeName"),
                              QStringLiteral("ShouPaiName"), QStringLiteral("ChuWuGuiName"),
                              QStringLiteral("ChangDiName"), QStringLiteral("CreateDateTime"),
                              QStringLiteral("LCDateTime"), QStringLiteral("CreateUser"),
                              QStringLiteral("Memo")});
    footer = new framework::GridFooter(grid);
    // The footer counts the rows under the bill number column.
    footer->addCount(QStringLiteral("vouCode"));
    // A double-click on the list puts the query panel away, as 取消 does (no handler runs).
    connect(grid, &framework::DataGrid::rowActivated, this, [this] { hideQueryPanel(); });
}

VisitFilter TRpt_DiDianDetailfrm::filter() const {
    VisitFilter f;
    // The optional dates are read through value(), not as plain dates.
    f.begin = edtBegin->value();
    f.end = edtEnd->value();
    f.memberKind = grpMemType->itemIndex();
    f.cardCode = edtMemberCode->text();
    f.memberName = edtKeRenName->text();
    // The registering user is set first; places.fill then adds its own selections to the same
    // resources.
    f.resources.createUser = edtDJYH.text();
    f.cardType = edtCardType.text();
    places.fill(f.resources);
    return f;
}

// The rows first; the query panel goes only when they came, so that a failing query leaves
// the filters in view.
void TRpt_DiDianDetailfrm::readQuery(const TakenCriteria& criteria) {
    const ReportStatement statement = memberVisitStatement(filter());
    // When openQuery reports failure, the base readQuery is skipped.
    if (openQuery(MainData, statement.sql, statement.binds))
        ReportPage::readQuery(criteria);
}

} // namespace vadu::reports
