/*
 * Holds the shared setup steps of the analysis pages. One hides a page's editing actions. Another
 * makes the grouping dataset read-only, labels and limits its fields, and gives it a row-count
 * footer and a two-decimal sum of its last column. The others fix the detail grid's columns and
 * sums for member or staff lists. Footers are added as horizontal layouts inside the layouts that
 * AnalysisBody created, so AnalysisBody must be built first.
 */
#include "reports/pages/AnalysisPages.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/TBasePage_frm.h"
#include "reports/chart/PieChart.h"
#include "reports/pages/AnalysisBody.h"

#include <QVBoxLayout>

namespace vadu::reports {

using framework::DataSet;
using framework::TBasePage_frm;

void hideEditingActions(TBasePage_frm& page) {
    // Seven actions are hidden, leaving only the page's non-editing actions visible.
    for (TBasePage_frm::PageAction a :
         {TBasePage_frm::Inset, TBasePage_frm::Edit, TBasePage_frm::Delete, TBasePage_frm::Cancel,
          TBasePage_frm::Save, TBasePage_frm::ShenHe, TBasePage_frm::FanShen})
        page.setActionVisible(a, false);
}

void setupGroupingGrid(DataSet& grouping, AnalysisBody& body, const QStringList& columns,
                       const QStringList& labels) {
    grouping.setReadOnly(true);
    grouping.setTag(1);
    // columns and labels must have the same length, because labels.at(i) is read for every column.
    for (int i = 0; i < columns.size(); ++i)
        grouping.field(columns.at(i)).setDisplayLabel(labels.at(i));
    grouping.showOnlyFields(columns);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(body.groupGrid, footer, QStringLiteral("行数：%1"));
    // Only the last column is summed. For setupDimensionGrouping that is RenShu, the head count.
    framework::addSumFooter(body.groupGrid, footer, {columns.last()}, 2);
    footer->addStretch(1);
    body.groupFooter->addLayout(footer);
}

void showOnly(DataSet& dataSet, framework::DataGrid* grid, const QStringList& names,
              const QStringList& labels) {
    // The grid shows these columns in this order; report templates see no other column
    // (the view's "select *" also returns the card password).
    grid->dataModel()->showFields(names, labels);
    // The restriction is applied to the dataset as well as the grid, so the dataset exposes no
    // other field.
    dataSet.showOnlyFields(names);
    // The handler runs after every open and reapplies the restriction to the fields the opened
    // statement produced, so reopen with a new statement keeps the same column set.
    dataSet.on(DataSet::Event::AfterOpen, [names](DataSet& ds) { ds.showOnlyFields(names); });
}

void setupDimensionGrouping(DataSet& grouping, AnalysisBody& body, const QString& title) {
    body.chart->setTitle(title);
    setupGroupingGrid(grouping, body,
                      {QStringLiteral("TJTypeCode"), QStringLiteral("TJTypeName"),
                       QStringLiteral("Sex"), QStringLiteral("RenShu")},
                      {QStringLiteral("类型编码"), QStringLiteral("统计类型"),
                       QStringLiteral("性别"), QStringLiteral("人数")});
}

namespace {

void setupDetail(DataSet& detail, AnalysisBody& body,
                 const std::vector<std::pair<QString, QString>>& columns, const QStringList& sums) {
    detail.setReadOnly(true);
    detail.setDisplayLabels(columns);
    QStringList names, labels;
    for (const auto& [name, label] : columns) {
        names << name;
        labels << label;
    }
    showOnly(detail, body.detailGrid, names, labels);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(body.detailGrid, footer, QStringLiteral("行数：%1"));
    // An empty sums list gives a footer with only the row count, as in the staff detail.
    if (!sums.isEmpty())
        framework::addSumFooter(body.detailGrid, footer, sums, 2);
    footer->addStretch(1);
    body.detailFooter->addLayout(footer);
}

} // namespace

void setupMemberDetail(DataSet& detail, AnalysisBody& body) {
    setupDetail(detail, body, {{"CardCode", "会员卡号"},     {"CardStatusName", "卡状态"},
                               {"MemberName", "会员姓名"},   {"SexName", "性别"},
                               {"CardTypeName", "卡类型"},   {"CardYuE", "卡余额"},
                               {"CardJiFen", "卡积分"},      {"CZMoneyTotal", "累计充值"},
                               {"XFMoneyTotal", "累计消费"}, {"JiFenTotal", "累计积分"},
                               {"isOverdraft", "允许透支"},  {"Mobile", "手机号码"},
                               {"TrainerPname", "私人教练"}, {"ConsultantPame", "会籍顾问"},
                               {"IDNumber", "证件号码"},     {"Certificate_Nm", "证件类型"},
                               {"Birthday", "出生日期"},     {"HJAddress", "户籍地址"},
                               {"XJAddress", "现居地址"},    {"CreateDateTime", "登记时间"},
                               {"CreateUser", "登记用户"}},
                {"CardYuE", "CardJiFen", "CZMoneyTotal", "XFMoneyTotal", "JiFenTotal"});
    // isOverdraft is shown as a flag field that reads "y" as set and "n" as not set.
    detail.field(QStringLiteral("isOverdraft"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // The birthday is shown as a date only, in year-month-day order.
    detail.field(QStringLiteral("Birthday")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
}

void setupStaffDetail(DataSet& detail, AnalysisBody& body) {
    setupDetail(detail, body,
                {{"pnl", "工号"},
                 {"pname", "姓名"},
                 {"secName", "部门"},
                 {"pnlTypeName", "员工类别"},
                 {"zwName", "职务"},
                 {"SexName", "性别"},
                 {"Mobile", "手机号码"},
                 {"IDNumber", "证件号码"},
                 {"Certificate_Nm", "证件类型"},
                 {"Birthday", "出生日期"},
                 {"HJAddress", "户籍地址"},
                 {"XJAddress", "现居地址"},
                 {"CreateDateTime", "登记时间"},
                 {"CreateUser", "登记用户"}},
                {});
    detail.field(QStringLiteral("Birthday")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
}

} // namespace vadu::reports
