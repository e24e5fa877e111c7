/*
 * Lists the rows of the card ledger HY_Cardio with each row's kind name, card type name,
 * registering user and member name, newest registration first. The constructor lays out the query
 * fields, declares the ledger columns, and builds the grid and its footer. readQuery turns the
 * fields into ReportConditions and picks how the member name is read. It then runs the query and
 * hides the fee and use columns that do not apply to the chosen member kind.
 */
#include "reports/pages/TRpt_MemberCzXfDetailfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/pages/LedgerDayRange.h"

#include <QLineEdit>

namespace vadu::reports {

namespace {

// The ledger rows with their kind's name, the card type's and the registering user's; the
// member's name comes from `memberName`.
const char* const kSelect =
    "SELECT a.*, CASE WHEN a.bill_no = 'CZ' THEN '充值' WHEN a.bill_no = 'ZZ' THEN '转账' WHEN "
    "a.bill_no = 'XF' THEN '消费' WHEN a.bill_no = 'JF' THEN '积分' END AS bill_nm, %1, "
    "c.CardTypeName, d.SU_NM FROM HY_Cardio a%2 LEFT JOIN HY_CardType c ON c.CardTypeCode = "
    "a.CardTypeCode LEFT JOIN Sys_user d ON d.SU_ID = a.CreateUser WHERE 1 = 1";

// The member's name of each ledger row (none for a card without a member). Without a name to
// narrow by, each row looks its member up by card number: a day of a large club's ledger is
// a few thousand look-ups, where a join would have PostgreSQL hash every member of the club
// first. A name to narrow by joins the members, so that the name's index can pick them.
struct MemberNameRead {
    QString column; // the select-list entry MemberName
    QString join;   // what joins the members, if anything
};
// The caller passes whether the trimmed name field is non-blank. The two outcomes differ in both
// the select-list entry and the FROM clause.
MemberNameRead memberName(bool narrowedByName) {
    // A correlated subquery yields NULL for a card with no HY_Member row, and it leaves the outer
    // query without a b alias.
    if (!narrowedByName)
        return {QStringLiteral("(SELECT b.MemberName FROM HY_Member b WHERE b.CardCode = "
                               "a.CardCode) AS MemberName"),
                {}};
    // The LEFT JOIN keeps ledger rows of cards that have no member. It also brings b into the
    // outer query, which the b.MemberName condition in readQuery needs.
    return {QStringLiteral("b.MemberName"),
            QStringLiteral(" LEFT JOIN HY_Member b ON b.CardCode = a.CardCode")};
}

// Ledger kinds by grpBillType index: 1 充值 CZ, 2 转帐 ZZ, 3 消费 XF, 4 积分 JF. Index 0 (全部) adds no
// condition, so its entry is never read.
const char* const kBillTypes[] = {"", "CZ", "ZZ", "XF", "JF"};

// The three fee columns: showColumnsOfKind hides or shows them together, and they are placed in
// the grid in this order.
const QStringList kFeeColumns{QStringLiteral("lShipFree"), QStringLiteral("AddShipFree"),
                              QStringLiteral("ShipFreeTotal")};
// The three use columns, handled the same way as the fee columns.
const QStringList kUseColumns{QStringLiteral("lCardTime"), QStringLiteral("AddTime"),
                              QStringLiteral("CardTime")};

} // namespace

TRpt_MemberCzXfDetailfrm::TRpt_MemberCzXfDetailfrm(QWidget* parent)
    : ReportPage(QStringLiteral("充值消费明细"), parent) {
    setObjectName(QStringLiteral("TRpt_MemberCzXfDetailfrm"));
    std::tie(edtBegin, edtEnd) =
        addOptionalDatePair(QStringLiteral("单据日期"), QStringLiteral("edtRptBegDate"),
                            QStringLiteral("edtRptEndDate"), true);
    edtMemberCode = addEdit(QStringLiteral("会员卡号"), QStringLiteral("edtMemberCode"));
    edtMemberName = addEdit(QStringLiteral("会员姓名"), QStringLiteral("edtMemberName"));
    edtKDDH = addEdit(QStringLiteral("单号"), QStringLiteral("edtKDDH"));
    grpMemType = addMemTypeGroup();
    grpBillType =
        addRadioGroup(QStringLiteral("单据类型"), QStringLiteral("grpBillType"),
                      {QStringLiteral("全部"), QStringLiteral("充值"), QStringLiteral("转帐"),
                       QStringLiteral("消费"), QStringLiteral("积分")});
    edtDJYH = addCodePair(QStringLiteral("下单用户"), QStringLiteral("edtDJYH"), PickList::User);
    edtXSY = addCodePair(QStringLiteral("销售员"), QStringLiteral("edtXSY"), PickList::Salesperson);
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    MainData->setReportName(QStringLiteral("会员充值消费明细"));
    using C = ReportColumn;
    // More fields are declared than the grid shows. Codes such as bill_no, CardTypeCode and
    // CreateUser, the points columns and the validity dates are declared but are not in the grid's
    // list below.
    declareColumns(MainData,
                   {{QStringLiteral("vouCode"), QStringLiteral("单号")},
                    {QStringLiteral("vouDate"), QStringLiteral("日期"), C::DateTime},
                    {QStringLiteral("bill_no"), QStringLiteral("单据类型编码")},
                    {QStringLiteral("lvouCode"), QStringLiteral("来源单号")},
                    {QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                    {QStringLiteral("CardTypeCode"), QStringLiteral("卡类型编码")},
                    {QStringLiteral("MemberName"), QStringLiteral("会员姓名")},
                    {QStringLiteral("CardTypeName"), QStringLiteral("卡类型")},
                    {QStringLiteral("lCardYuE"), QStringLiteral("原卡中金额"), C::Number},
                    {QStringLiteral("AddMoney"), QStringLiteral("增加金额"), C::Number},
                    {QStringLiteral("ZsMoney"), QStringLiteral("赠送金额"), C::Number},
                    {QStringLiteral("CardYuE"), QStringLiteral("现卡中金额"), C::Number},
                    {QStringLiteral("lShipFree"), QStringLiteral("原卡会费"), C::Number},
                    {QStringLiteral("AddShipFree"), QStringLiteral("续费金额"), C::Number},
                    {QStringLiteral("ShipFreeTotal"), QStringLiteral("累计会费"), C::Number},
                    {QStringLiteral("lCardTime"), QStringLiteral("原卡中次数"), C::Number},
                    {QStringLiteral("AddTime"), QStringLiteral("增加次数"), C::Number},
                    {QStringLiteral("CardTime"), QStringLiteral("现卡中次数"), C::Number},
                    {QStringLiteral("lCardJiFen"), QStringLiteral("原卡中积分"), C::Number},
                    {QStringLiteral("AddJiFen"), QStringLiteral("增加积分"), C::Number},
                    {QStringLiteral("CardJiFen"), QStringLiteral("现卡中积分"), C::Number},
                    {QStringLiteral("lCardEndDate"), QStringLiteral("原有效期"), C::DateTime},
                    {QStringLiteral("ZsDays"), QStringLiteral("充值天数"), C::Number},
                    {QStringLiteral("CardEndDate"), QStringLiteral("现有效期"), C::DateTime},
                    {QStringLiteral("BanCiCode"), QStringLiteral("班次编码")},
                    {QStringLiteral("Memo"), QStringLiteral("备注")},
                    {QStringLiteral("CreateUser"), QStringLiteral("登记用户编码")},
                    {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间"), C::DateTime},
                    {QStringLiteral("SU_NM"), QStringLiteral("登记用户")},
                    {QStringLiteral("bill_nm"), QStringLiteral("单据类型")}});
    // Grid order: the voucher, kind, member and money columns, then the fee and use groups, then
    // the registering user and time, the source voucher and the memo.
    grid =
        addGrid(MainData, QStringList{QStringLiteral("vouCode"), QStringLiteral("vouDate"),
                                      QStringLiteral("bill_nm"), QStringLiteral("MemberName"),
                                      QStringLiteral("CardTypeName"), QStringLiteral("lCardYuE"),
                                      QStringLiteral("AddMoney"), QStringLiteral("ZsMoney"),
                                      QStringLiteral("CardYuE")} +
                              kFeeColumns + kUseColumns +
                              QStringList{QStringLiteral("SU_NM"), QStringLiteral("CreateDateTime"),
                                          QStringLiteral("lvouCode"), QStringLiteral("Memo")});
    footer = new framework::GridFooter(grid);
    // The footer counts vouchers.
    footer->addCount(QStringLiteral("vouCode"));
    // Only the added, gift and fee amounts get money sums. The before and after balances are
    // per-row states, not amounts to add up.
    for (const QString& f :
         {QStringLiteral("AddMoney"), QStringLiteral("ZsMoney"), QStringLiteral("AddShipFree")})
        footer->addMoneySum(f);
    // The added uses are summed as a plain number with the ###.## pattern, not as money.
    footer->addSum(QStringLiteral("AddTime"), QStringLiteral("###.##"));
}

void TRpt_MemberCzXfDetailfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    ReportConditions c;
    // Day bounds on a.vouDate come from the optional date pair.
    ledgerDays(c, QStringLiteral("a.vouDate"), edtBegin, edtEnd);
    // The b alias exists in the outer query only when memberName gets a non-blank name (see
    // below). This prefix condition and that choice must stay in step.
    c.exact(QStringLiteral("a.CardCode"), edtMemberCode->text())
        .prefix(QStringLiteral("b.MemberName"), edtMemberName->text())
        .prefix(QStringLiteral("a.vouCode"), edtKDDH->text())
        .memberType(QStringLiteral("a.MemberType"), grpMemType->itemIndex());
    // bill is the grpBillType index. Only 1 to 4 narrow by kind; for example, index 3 (消费) adds
    // a.bill_no = 'XF'.
    const int bill = grpBillType->itemIndex();
    if (bill > 0 && bill < 5)
        c.exact(QStringLiteral("a.bill_no"), QString::fromLatin1(kBillTypes[bill]));
    c.exact(QStringLiteral("a.CreateUser"), edtDJYH.text())
        .exact(QStringLiteral("a.SalePnl"), edtXSY.text())
        .exact(QStringLiteral("a.CardTypeCode"), edtCardType.text());
    // The name is trimmed, so a name of only spaces reads members by subquery, just as an empty
    // name does.
    const MemberNameRead name = memberName(!edtMemberName->text().trimmed().isEmpty());
    // %1 receives the member-name column and %2 the join, which is empty for the subquery form and
    // goes right after "HY_Cardio a". The condition text follows "WHERE 1 = 1", and the binds are
    // passed separately from the text.
    openQuery(MainData,
              QString::fromUtf8(kSelect).arg(name.column, name.join) + c.text() +
                  QStringLiteral(" ORDER BY a.CreateDateTime DESC"),
              c.binds());
    // Column visibility follows the member kind chosen for this run.
    showColumnsOfKind();
}

// 储值卡 has neither fees nor uses, 时段卡 fees but no uses; 全部 and 计次卡 show both.
void TRpt_MemberCzXfDetailfrm::showColumnsOfKind() {
    // kind is the grpMemType index. With kind 3 (时段卡), fees is true and uses false, so lShipFree,
    // AddShipFree and ShipFreeTotal show while lCardTime, AddTime and CardTime are hidden. With
    // kind 1 both groups are hidden.
    const int kind = grpMemType->itemIndex();
    const bool fees = kind != 1;
    const bool uses = kind != 1 && kind != 3;
    for (const QString& f : kFeeColumns)
        grid->setColumnHidden(grid->dataModel()->columnOfField(f), !fees);
    for (const QString& f : kUseColumns)
        grid->setColumnHidden(grid->dataModel()->columnOfField(f), !uses);
}

} // namespace vadu::reports
