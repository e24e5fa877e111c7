/*
 * The card-type recharge and consumption page builds its columns from three fixed tables: new
 * cards, old cards and totals. One loop turns every table row into a declared column, a grid
 * column with a short header, a band member and a footer sum, so these lists stay aligned by
 * position. readQuery passes the date range, card type and member type to a procedure.
 */
#include "reports/pages/TRpt_CardTypeCzXffrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/BandedHeader.h"
#include "framework/pages/GridFooter.h"
#include "reports/pages/MemberFilterPanel.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QHeaderView>

namespace vadu::reports {

namespace {

// The header can be shorter than the label because the band caption above it already says new, old
// or total.
struct CzXfColumn {
    const char* field;
    const char* label;  // what the templates see
    const char* header; // the short grid header inside the band
};

const CzXfColumn kNew[] = {
    {"NewCardNumber", "新办卡数", "新办卡数"},      {"NewCardSsMoney", "新卡实收金额", "实收金额"},
    {"NewCardZsMoney", "新卡赠送金额", "赠送金额"}, {"NewCardScMoney", "新卡实充金额", "实充金额"},
    {"NewCardXfMoney", "新卡消费金额", "消费金额"}, {"NewCardYuE", "新卡现卡余额", "现卡余额"}};
const CzXfColumn kOld[] = {
    {"OldCardLastYuE", "上期余额", "上期余额"},     {"OldCardSsMoney", "旧卡实收金额", "实收金额"},
    {"OldCardZsMoney", "旧卡赠送金额", "赠送金额"}, {"OldCardScMoney", "旧卡实充金额", "实充金额"},
    {"OldCardXfMoney", "旧卡消费金额", "消费金额"}, {"OldCardYuE", "旧卡现卡余额", "现卡余额"}};
const CzXfColumn kTotal[] = {{"CardSsMoneyTotal", "合计实收金额", "实收金额"},
                             {"CardZsMoneyTotal", "合计赠送金额", "赠送金额"},
                             {"CardScMoneyTotal", "合计实充金额", "实充金额"},
                             {"CardXfMoneyTotal", "合计消费金额", "消费金额"},
                             {"CardYueETotal", "合计现卡余额", "现卡余额"}};

} // namespace

TRpt_CardTypeCzXffrm::TRpt_CardTypeCzXffrm(QWidget* parent)
    : ReportPage(QStringLiteral("卡类型充值消费"), parent) {
    setObjectName(QStringLiteral("TRpt_CardTypeCzXffrm"));
    addDatePair(QStringLiteral("日期"));
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    grpMemType = addMemTypeGroup();
    MainData->setReportName(QStringLiteral("卡类型充值消费"));

    std::vector<ReportColumn> columns{
        {QStringLiteral("OrderID"), QStringLiteral("排序"), ReportColumn::Integer},
        {QStringLiteral("CardTypeCode"), QStringLiteral("卡类型编码")},
        {QStringLiteral("CardTypeName"), QStringLiteral("卡类型名称")}};
    QStringList shown{QStringLiteral("CardTypeName")};
    QStringList headers{QStringLiteral("卡类型名称")};
    // The first band has an empty caption and spans only the card type name column.
    std::vector<framework::BandedHeader::Band> bandList{{QString(), shown}};
    QStringList money;
    // Each pair is a band caption with its column table. For example, kNew adds six columns under
    // the band 新卡, and the whole loop adds 6 + 6 + 5 = 17 columns.
    for (const auto& [caption, band] :
         {std::pair{"新卡", std::vector<CzXfColumn>(std::begin(kNew), std::end(kNew))},
          std::pair{"旧卡", std::vector<CzXfColumn>(std::begin(kOld), std::end(kOld))},
          std::pair{"合计", std::vector<CzXfColumn>(std::begin(kTotal), std::end(kTotal))}}) {
        framework::BandedHeader::Band b{QString::fromUtf8(caption), {}};
        for (const CzXfColumn& c : band) {
            const QString field = QString::fromLatin1(c.field);
            // Only the new-card count is an integer. Every other band column is money, and each is
            // declared with width 64.
            const bool count = field == QLatin1String("NewCardNumber");
            columns.push_back({field, QString::fromUtf8(c.label),
                               count ? ReportColumn::Integer : ReportColumn::Money, 64});
            shown << field;
            headers << QString::fromUtf8(c.header);
            b.fields << field;
            money << field;
        }
        bandList.push_back(b);
    }
    declareColumns(MainData, columns);
    grid = addGrid(MainData, shown);
    // The grid captions are replaced with the short headers. shown and headers each hold 18
    // entries, 1 + 17, in the same order.
    grid->dataModel()->showFields(shown, headers);
    grid->setSortingEnabled(false);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    std::vector<std::pair<QString, int>> widths{{QStringLiteral("CardTypeName"), 100}};
    for (const QString& f : money)
        widths.emplace_back(f, 64);
    setColumnWidths(grid, widths);
    bands = new framework::BandedHeader(grid, bandList);
    footer = new framework::GridFooter(grid);
    // Every band column gets a footer sum, the card count included.
    for (const QString& f : money)
        footer->addSum(f);
}

void TRpt_CardTypeCzXffrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    // Card code and member name are passed as null, so only the member type and card type reach
    // the filter.
    const MemberFilter filter = memberFilterOf(nullptr, nullptr, grpMemType, &edtCardType);
    runProcedure(
        MainData, [&] { return pro_CardTypeCzXf(begin, end, filter); }, ProcedureRun::Aside);
}

} // namespace vadu::reports
