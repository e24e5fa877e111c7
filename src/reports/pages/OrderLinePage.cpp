/*
 * Builds one report page for three kinds of bill lines. The constructor adds the query panel's
 * filters and the grid according to the kind, and readQuery turns those filters into conditions.
 * The conditions are appended to a kind-specific SELECT, which is then opened on MainData. The
 * helpers in the anonymous namespace choose the SQL, the declared columns and the visible grid
 * columns for each kind. readQuery tests the kind, or a null pointer, the same way the constructor
 * does, so it reads only the filters the page has.
 */
#include "reports/pages/OrderLinePage.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/ReportConditions.h"

#include <QLineEdit>

namespace vadu::reports {

namespace {

// The line with its item, unit, salesperson, bill (g), the member of the bill's card (h) and
// its card type (ht): the member table itself, not the member view, which SQLite would build in
// full for every member at each run.
// A line whose cancel flag is missing counts as not cancelled.
QString lineSelect(OrderLinePage::Kind kind) {
    // This is the shared tail of the select list plus the joins common to all kinds. Each kind
    // puts its own leading columns before it, and its reason and user joins plus its WHERE after
    // it. Because these are LEFT JOINs, a line without a bill, member or card type still appears,
    // with nulls in those columns.
    const QString common = QStringLiteral(
        "g.ShouPaiCode, g.CardCode, h.MemberType, h.MemberName, ht.CardTypeName FROM "
        "SY_OrderDetail a LEFT JOIN Sp_ItemDetail b ON b.ItemCode = a.ItemCode LEFT JOIN Sp_Unit "
        "c ON c.UnitCode = a.UnitCode LEFT JOIN HR_Personnel e ON e.pnl = a.SalePnl LEFT JOIN "
        "SY_OpenOrder g ON g.vouCode = a.vouCode LEFT JOIN HY_Member h ON h.CardCode = "
        "g.CardCode LEFT JOIN HY_CardType ht ON ht.CardTypeCode = h.CardTypeCode ");
    switch (kind) {
    // Gift lines are those not cancelled and flagged given. They come with the gift reason, reason
    // type '1', and the giving user's name.
    case OrderLinePage::Kind::Gift:
        return QStringLiteral("SELECT a.*, b.ItemName, c.UnitName, d.ReasonName, e.pname AS "
                              "SaleName, f.SU_NM AS GiveName, ") +
               common +
               QStringLiteral("LEFT JOIN Sp_Reason d ON d.ReasonCode = a.GiveReasonCode AND "
                              "d.ReasonType = '1' LEFT JOIN Sys_user f ON f.SU_ID = a.GiveUser "
                              "WHERE COALESCE(a.isCancel, 'n') = 'n' AND COALESCE(a.isGive, 'n') "
                              "= 'y'");
    case OrderLinePage::Kind::Cancel:
        // Cancel lines test a.isCancel = 'y' directly, so a line with a missing flag is left out.
        // Reason type '2' picks the cancel reasons.
        return QStringLiteral("SELECT a.*, b.ItemName, c.UnitName, d.ReasonName, e.pname AS "
                              "SaleName, f.SU_NM AS CancelName, ") +
               common +
               QStringLiteral("LEFT JOIN Sp_Reason d ON d.ReasonCode = a.CancelReasonCode AND "
                              "d.ReasonType = '2' LEFT JOIN Sys_user f ON f.SU_ID = a.CancelUser "
                              "WHERE a.isCancel = 'y'");
    case OrderLinePage::Kind::Commission:
        // Commission leaves the switch and takes the return below.
        break;
    }
    // Commission lines are those not cancelled and with a salesperson. COALESCE makes a null
    // SalePnl count as empty, so such lines are excluded. No reason or user join is added, so
    // aliases d and f do not appear.
    return QStringLiteral("SELECT a.*, b.ItemName, c.UnitName, e.pname AS SaleName, ") + common +
           QStringLiteral("WHERE COALESCE(a.isCancel, 'n') = 'n' AND COALESCE(a.SalePnl, '') <> "
                          "''");
}

// A row of the column tables below. The field name and label are static text, and the kind
// defaults to text.
struct Column {
    const char* field;
    const char* label;
    ReportColumn::Kind kind = ReportColumn::Text;
};

// Declares twenty common columns, then the kind's extras. Gift adds 11 plus the 3 timing columns,
// 34 in all; cancel adds 5 plus 3, 28 in all; commission adds TcMoney and SaleName, 22 in all.
// ReasonName and SaleName take the label of their kind, for example 赠送原因 or 取消原因.
std::vector<ReportColumn> lineColumns(OrderLinePage::Kind kind) {
    using C = ReportColumn;
    const bool gift = kind == OrderLinePage::Kind::Gift;
    const bool cancel = kind == OrderLinePage::Kind::Cancel;
    std::vector<Column> list{{"vouCode", "开单单号"},
                             {"ItemCode", "项目编码"},
                             {"ItemName", "项目名称"},
                             {"UnitCode", "单位编码"},
                             {"UnitName", "单位"},
                             {"price", "单价", C::Number},
                             {"number", "数量", C::Number},
                             {"MC_NM", "操作设备"},
                             {"Memo", "备注"},
                             {"CreateUser", "下单用户"},
                             {"CreateDateTime", "下单时间", C::DateTime},
                             {"kvouCode", "下单单号"},
                             {"Status", "状态"},
                             {"MoneyTotal", "金额", C::Number},
                             {"SalePnl", "销售员工号"},
                             {"ShouPaiCode", "手牌号"},
                             {"CardCode", "会员卡号"},
                             {"MemberName", "会员名称"},
                             {"CardTypeName", "卡类型名称"},
                             {"MemberType", "会员类型"}};
    if (gift)
        list.insert(list.end(), {{"isGive", "赠送"},
                                 {"isCheckOut", "是否结账"},
                                 {"CheckOutUser", "结账用户编码"},
                                 {"CheckOutDateTime", "结账时间", C::DateTime},
                                 {"ckvouCode", "结账单号"},
                                 {"GiveUser", "赠送用户编码"},
                                 {"GiveDateTime", "赠送时间", C::DateTime},
                                 {"GiveReasonCode", "赠送原因编码"},
                                 {"CheckBanCiCode", "结账班次编码"},
                                 {"ReasonName", "赠送原因"},
                                 {"GiveName", "赠送用户"}});
    if (cancel)
        list.insert(list.end(), {{"CancelUser", "取消用户ID"},
                                 {"CancelDateTime", "取消时间", C::DateTime},
                                 {"CancelReasonCode", "取消原因编码"},
                                 {"ReasonName", "取消原因"},
                                 {"CancelName", "取消用户"}});
    if (gift || cancel)
        list.insert(list.end(), {{"BegDateTime", "计时时间始", C::DateTime},
                                 {"EndDateTime", "计时时间止", C::DateTime},
                                 {"SaleName", "销售员"}});
    else
        list.insert(list.end(), {{"TcMoney", "提成金额", C::Number}, {"SaleName", "销售员姓名"}});
    std::vector<ReportColumn> out;
    for (const Column& c : list)
        out.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.label), c.kind});
    return out;
}

// Gift and cancel put their user, reason and date between the line block and the member block, and
// gift ends with the checkout bill. Commission leads with the salesperson and puts TcMoney after
// the line block. That gives gift 8 + 3 + 8 + 1 = 20 visible columns, and cancel and commission 19
// each.
QStringList lineGrid(OrderLinePage::Kind kind) {
    const QStringList line{"vouCode",  "kvouCode", "ItemCode", "ItemName",
                           "UnitName", "price",    "number",   "MoneyTotal"};
    const QStringList member{"ShouPaiCode", "CardCode",   "MemberName",     "CardTypeName",
                             "Memo",        "CreateUser", "CreateDateTime", "MC_NM"};
    switch (kind) {
    case OrderLinePage::Kind::Gift:
        return line + QStringList{"GiveName", "ReasonName", "GiveDateTime"} + member +
               QStringList{"ckvouCode"};
    case OrderLinePage::Kind::Cancel:
        return line + QStringList{"CancelName", "ReasonName", "CancelDateTime"} + member;
    case OrderLinePage::Kind::Commission:
        break;
    }
    return QStringList{"SalePnl", "SaleName"} + line + QStringList{"TcMoney"} + member;
}

} // namespace

OrderLinePage::OrderLinePage(Kind kind, const QString& caption, QWidget* parent)
    : ReportPage(caption, parent), kind_(kind) {
    const bool gift = kind == Kind::Gift;
    const bool cancel = kind == Kind::Cancel;
    std::tie(edtOneBegDate, edtOneEndDate) =
        addOptionalDatePair(QStringLiteral("下单日期"), QStringLiteral("edtOneBegDate"),
                            QStringLiteral("edtOneEndDate"));
    // readQuery tests this pair against a.GiveDateTime, a.CancelDateTime or g.vouDate, so its
    // caption follows the kind. The trailing flag is true for gift and cancel.
    std::tie(edtTwoBegDate, edtTwoEndDate) = addOptionalDatePair(
        gift     ? QStringLiteral("赠送日期")
        : cancel ? QStringLiteral("取消日期")
                 : QStringLiteral("营业日期"),
        QStringLiteral("edtTwoBegDate"), QStringLiteral("edtTwoEndDate"), gift || cancel);
    // The cancel page has no checkout dates, so both pointers stay null. readQuery tests
    // edtThreeBegDate before using either one.
    if (!cancel)
        std::tie(edtThreeBegDate, edtThreeEndDate) =
            addOptionalDatePair(QStringLiteral("结账日期"), QStringLiteral("edtThreeBegDate"),
                                QStringLiteral("edtThreeEndDate"), kind == Kind::Commission);
    edtMemberCode = addEdit(QStringLiteral("会员卡号"), QStringLiteral("edtMemberCode"));
    edtMemberName = addEdit(QStringLiteral("会员姓名"), QStringLiteral("edtMemberName"));
    edtKDDH = addEdit(QStringLiteral("开单单号"), QStringLiteral("edtKDDH"));
    // edtJZDH exists only on the gift page and stays null elsewhere; readQuery checks it for null.
    if (gift)
        edtJZDH = addEdit(QStringLiteral("结账单号"), QStringLiteral("edtJZDH"));
    edtCZSB = addEdit(QStringLiteral("操作设备"), QStringLiteral("edtCZSB"));
    grpMemType = addMemTypeGroup();
    edtDJYH = addCodePair(QStringLiteral("下单用户"), QStringLiteral("edtDJYH"), PickList::User);
    // Commission gets the salesperson pair. Gift and cancel share edtZSYH for their own user, and
    // readQuery picks its column by kind.
    if (kind == Kind::Commission)
        edtXSY =
            addCodePair(QStringLiteral("销售员"), QStringLiteral("edtXSY"), PickList::Salesperson);
    else
        edtZSYH = addCodePair(gift ? QStringLiteral("赠送用户") : QStringLiteral("取消用户"),
                              QStringLiteral("edtZSYH"), PickList::User);
    if (gift)
        edtJZYH =
            addCodePair(QStringLiteral("结账用户"), QStringLiteral("edtJZYH"), PickList::User);
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    edtItem = addItemPair(QStringLiteral("项目名称"));
    // The reason pick list matches the reason join that lineSelect uses for the same kind.
    if (kind != Kind::Commission)
        edtZSYY = addCodePair(gift ? QStringLiteral("赠送原因") : QStringLiteral("取消原因"),
                              QStringLiteral("edtZSYY"),
                              gift ? PickList::GiftReason : PickList::CancelReason);
    edtSPH = addCodePair(QStringLiteral("手牌号"), QStringLiteral("edtSPH"), PickList::Wristband);

    MainData->setReportName(gift     ? QStringLiteral("项目赠送明细")
                            : cancel ? QStringLiteral("项目取消明细")
                                     : QStringLiteral("项目销售提成"));
    declareColumns(MainData, lineColumns(kind));
    grid = addGrid(MainData, lineGrid(kind));
    footer = new framework::GridFooter(grid);
    // The footer counts lines by vouCode and sums MoneyTotal. Commission also sums TcMoney, which
    // only its columns and grid carry.
    footer->addCount(QStringLiteral("vouCode"));
    footer->addMoneySum(QStringLiteral("MoneyTotal"));
    if (kind == Kind::Commission)
        footer->addMoneySum(QStringLiteral("TcMoney"));
}

// After the base class, each filter adds its condition to c in panel order. The text and binds of
// c then go into a single query on MainData.
void OrderLinePage::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const bool gift = kind_ == Kind::Gift;
    const bool cancel = kind_ == Kind::Cancel;
    // The column that the second date pair tests for each kind: the gift time, the cancel time, or
    // the bill date g.vouDate for commission.
    const QString second = gift     ? QStringLiteral("a.GiveDateTime")
                           : cancel ? QStringLiteral("a.CancelDateTime")
                                    : QStringLiteral("g.vouDate");
    ReportConditions c;
    c.dateFrom(QStringLiteral("a.CreateDateTime"), edtOneBegDate->value())
        .dateTo(QStringLiteral("a.CreateDateTime"), edtOneEndDate->value())
        .dateFrom(second, edtTwoBegDate->value())
        .dateTo(second, edtTwoEndDate->value());
    // Only the start edit is tested, because the constructor creates both ends of a pair together.
    if (edtThreeBegDate)
        c.dateFrom(QStringLiteral("a.CheckOutDateTime"), edtThreeBegDate->value())
            .dateTo(QStringLiteral("a.CheckOutDateTime"), edtThreeEndDate->value());
    // Card code and the code pairs match exactly, while member name, bill numbers and device match
    // by prefix.
    c.exact(QStringLiteral("g.CardCode"), edtMemberCode->text())
        .prefix(QStringLiteral("h.MemberName"), edtMemberName->text())
        .prefix(QStringLiteral("a.vouCode"), edtKDDH->text());
    if (edtJZDH)
        c.prefix(QStringLiteral("a.ckvouCode"), edtJZDH->text());
    c.prefix(QStringLiteral("a.MC_NM"), edtCZSB->text())
        .memberType(QStringLiteral("h.MemberType"), grpMemType->itemIndex())
        .exact(QStringLiteral("a.CreateUser"), edtDJYH.text());
    // These branches mirror the constructor, so each code pair is read only on the kinds that add
    // it.
    if (kind_ == Kind::Commission)
        c.exact(QStringLiteral("a.SalePnl"), edtXSY.text());
    else
        c.exact(gift ? QStringLiteral("a.GiveUser") : QStringLiteral("a.CancelUser"),
                edtZSYH.text());
    if (gift)
        c.exact(QStringLiteral("a.CheckOutUser"), edtJZYH.text());
    c.exact(QStringLiteral("h.CardTypeCode"), edtCardType.text())
        .exact(QStringLiteral("a.ItemCode"), edtItem.text());
    if (kind_ != Kind::Commission)
        c.exact(gift ? QStringLiteral("a.GiveReasonCode") : QStringLiteral("a.CancelReasonCode"),
                edtZSYY.text());
    c.exact(QStringLiteral("g.ShouPaiCode"), edtSPH.text());
    // Commission sorts by salesperson, with lines lacking one first, then by newest order bill.
    // The other kinds sort by newest order bill only.
    const QString order = kind_ == Kind::Commission
                              ? QStringLiteral(" ORDER BY a.SalePnl NULLS FIRST, a.kvouCode DESC")
                              : QStringLiteral(" ORDER BY a.kvouCode DESC");
    // The conditions text sits between the kind's WHERE clause and the ORDER BY, so the filters
    // narrow that clause; the binds come from the same conditions.
    openQuery(MainData, lineSelect(kind_) + c.text() + order, c.binds());
}

// Each subclass fixes only the kind, the caption and the object name.
TRpt_XMZSfrm::TRpt_XMZSfrm(QWidget* parent)
    : OrderLinePage(Kind::Gift, QStringLiteral("项目赠送明细"), parent) {
    setObjectName(QStringLiteral("TRpt_XMZSfrm"));
}

TRpt_XMQXfrm::TRpt_XMQXfrm(QWidget* parent)
    : OrderLinePage(Kind::Cancel, QStringLiteral("项目取消明细"), parent) {
    setObjectName(QStringLiteral("TRpt_XMQXfrm"));
}

TRpt_XMTxTcfrm::TRpt_XMTxTcfrm(QWidget* parent)
    : OrderLinePage(Kind::Commission, QStringLiteral("项目推销提成"), parent) {
    setObjectName(QStringLiteral("TRpt_XMTxTcfrm"));
}

} // namespace vadu::reports
