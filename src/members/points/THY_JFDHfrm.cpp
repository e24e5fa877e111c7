/*
 * The 积分兑换 page. A master grid lists exchange documents from HY_PointRedemption with member name,
 * card type and registering user joined in. A detail grid shows the selected document's gift lines
 * and follows the master by vouCode. readQuery turns the query panel's three date ranges, two user
 * pickers and member boxes into WHERE clauses and reopens the list, newest first. New exchanges
 * come only from the 审核 action, relabelled 兑换: it opens THY_MemJfDlg and reruns the query when the
 * dialog is accepted.
 */
#include "members/points/THY_JFDHfrm.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pickers/PickerKeys.h"
#include "members/pages/ListClauses.h"
#include "members/points/THY_MemJfDlg.h"
#include "members/rules/MemberFilter.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataSet;
using framework::DateFilter;

namespace {

// The statement ends in "WHERE " so each user appends its conditions: "1 = 2" at construction, and
// the built clauses in readQuery.
const char* const kExchangeListSql =
    "SELECT a.vouCode, a.vouDate, a.CardCode, b.MemberName, "
    "CASE a.MemberType WHEN '1' THEN '储值会员' WHEN '2' THEN '计次会员' "
    "WHEN '3' THEN '时段会员' END AS MemberTypeName, c.CardTypeName, d.SU_NM, "
    "a.CreateDateTime, a.shUser, a.shdate, a.Memo, a.JiFenTotal, a.MemberType, "
    "a.CardTypeCode, a.CreateUser FROM HY_PointRedemption a "
    "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
    "LEFT JOIN HY_CardType c ON c.CardTypeCode = a.CardTypeCode "
    "LEFT JOIN Sys_user d ON d.SU_ID = a.CreateUser WHERE ";

} // namespace

THY_JFDHfrm::THY_JFDHfrm(QWidget* parent) : TBase_WorkFrm(QStringLiteral("积分兑换"), parent) {
    // "1 = 2" keeps the list empty until FormShow runs the first query.
    MainData->setSql(QString::fromUtf8(kExchangeListSql) + QStringLiteral("1 = 2"));
    MainData->setTag(1);
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("积分兑换"));
    MainData->setDisplayLabels({{"vouCode", "兑换单号"},
                                {"vouDate", "日期"},
                                {"CardCode", "会员卡号"},
                                {"MemberName", "会员姓名"},
                                {"MemberTypeName", "会员类型"},
                                {"CardTypeName", "卡类型"},
                                {"SU_NM", "登记用户"},
                                {"CreateDateTime", "登记时间"},
                                {"shUser", "审核用户"},
                                {"shdate", "审核时间"},
                                {"Memo", "备注"},
                                {"JiFenTotal", "积分"}});
    MainData->field(QStringLiteral("vouDate")).setDateFormat("yyyy-MM-dd");
    MainData->field(QStringLiteral("CreateDateTime")).setDateFormat("yyyy-MM-dd HH:mm:ss");
    MainData->field(QStringLiteral("shdate")).setDateFormat("yyyy-MM-dd HH:mm:ss");
    // The kind and card type codes, CreateUser and JiFenTotal are selected but not shown.
    MainData->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({"vouCode", "vouDate", "CardCode", "MemberName", "MemberTypeName",
                          "CardTypeName", "SU_NM", "CreateDateTime", "shUser", "shdate", "Memo"});
    });
    qryDetail = new DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setSql(QStringLiteral(
        "SELECT a.ItemCode, b.ItemName, a.JiFen, a.number, a.JiFenTotal, b.OrderID "
        "FROM HY_PointRedemptionDetail a LEFT JOIN HY_Points b ON b.ItemCode = a.ItemCode "
        "WHERE a.vouCode = :vouCode ORDER BY b.OrderID NULLS FIRST, a.ItemCode"));
    qryDetail->setTag(1);
    qryDetail->setReadOnly(true);
    qryDetail->setReportName(QStringLiteral("积分兑换明细"));
    qryDetail->setDisplayLabels({{"ItemCode", "礼品编码"},
                                 {"ItemName", "礼品名称"},
                                 {"JiFen", "礼品积分"},
                                 {"number", "兑换数量"},
                                 {"JiFenTotal", "兑换积分"}});
    qryDetail->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({"ItemCode", "ItemName", "JiFen", "number", "JiFenTotal"});
    });
    // The detail's :vouCode parameter is tied to the master's vouCode column, so the lines follow
    // the selected document.
    qryDetail->setMaster(MainData, {{QStringLiteral("vouCode"), QStringLiteral("vouCode")}});

    auto* split = new QSplitter(Qt::Vertical, pnlMain);
    auto* top = new QWidget(split);
    auto* tv = new QVBoxLayout(top);
    tv->setContentsMargins(0, 0, 0, 0);
    DataGridDBTableView1 = new framework::DataGrid(MainData, top);
    DataGridDBTableView1->setObjectName(QStringLiteral("DataGridDBTableView1"));
    DataGridDBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows with an audit user are highlighted. The shUser column is looked up by name for each
    // row, and if it is missing nothing is highlighted.
    DataGridDBTableView1->setItemDelegate(new framework::RowHighlightDelegate(
        [this](int row) {
            const int f = MainData->fieldIndex(QStringLiteral("shUser"));
            return f >= 0 && !MainData->valueAt(row, f).toString().isEmpty();
        },
        DataGridDBTableView1));
    tv->addWidget(DataGridDBTableView1, 1);
    auto* f1 = new QHBoxLayout;
    framework::addRowCountFooter(DataGridDBTableView1, f1);
    f1->addStretch(1);
    tv->addLayout(f1);
    auto* bottom = new QWidget(split);
    auto* bv = new QVBoxLayout(bottom);
    bv->setContentsMargins(0, 0, 0, 0);
    DataGridDBTableView3 = new framework::DataGrid(qryDetail, bottom);
    DataGridDBTableView3->setObjectName(QStringLiteral("DataGridDBTableView3"));
    DataGridDBTableView3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    framework::keepColumnWidths(DataGridDBTableView3);
    bv->addWidget(DataGridDBTableView3, 1);
    auto* f2 = new QHBoxLayout;
    framework::addRowCountFooter(DataGridDBTableView3, f2);
    f2->addStretch(1);
    // The detail footer sums the gift points, the pieces and the exchanged points of the shown
    // lines.
    framework::addSumFooter(
        DataGridDBTableView3, f2,
        {QStringLiteral("JiFen"), QStringLiteral("number"), QStringLiteral("JiFenTotal")}, 0);
    bv->addLayout(f2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    mainLayout()->addWidget(split, 1);

    auto* panel = new QWidget(queryFields());
    auto* g = new QGridLayout(panel);
    // Report templates read the filters by these names (GetControlValue).
    const auto range = [panel, g](const QString& caption, DateFilter** from, DateFilter** to,
                                  int row, const QString& fromName, const QString& toName) {
        *from = new DateFilter(caption, panel);
        *to = new DateFilter(QStringLiteral("至"), panel);
        (*from)->setObjectName(fromName);
        (*to)->setObjectName(toName);
        g->addWidget(*from, row, 0, 1, 2);
        g->addWidget(*to, row, 2, 1, 2);
    };
    range(QStringLiteral("登记日期"), &edtStartDate, &edtEndDate, 0, QStringLiteral("edtStartDate"),
          QStringLiteral("edtEndDate"));
    range(QStringLiteral("兑换日期"), &edtvouBegDate, &edtvouEndDate, 1,
          QStringLiteral("edtvouBegDate"), QStringLiteral("edtvouEndDate"));
    range(QStringLiteral("审核日期"), &edtshBegDate, &edtshEndDate, 2,
          QStringLiteral("edtshBegDate"), QStringLiteral("edtshEndDate"));
    // The code box gets objectName and the disabled name box objectName plus "M", for example
    // edtDJYH and edtDJYHM. Report templates read the filters by these names. The pick icon calls
    // pickUser with the page and both boxes.
    const auto picker = [this, panel, g](const QString& caption, QLineEdit** code, QLineEdit** name,
                                         int row, const QString& objectName) {
        *code = new QLineEdit(panel);
        *name = new QLineEdit(panel);
        (*code)->setObjectName(objectName);
        (*name)->setObjectName(objectName + QLatin1Char('M'));
        (*name)->setEnabled(false);
        g->addWidget(new QLabel(caption, panel), row, 0, Qt::AlignRight);
        g->addWidget(*code, row, 1);
        g->addWidget(*name, row, 2, 1, 2);
        QAction* a = framework::addPickIcon(*code);
        QLineEdit* c = *code;
        QLineEdit* n = *name;
        // A user typed by hand no longer has the picked name.
        connect(c, &QLineEdit::textEdited, n, &QLineEdit::clear);
        connect(a, &QAction::triggered, this, [this, c, n] { pickUser(*this, c, n); });
    };
    picker(QStringLiteral("登记用户"), &edtDJYH, &edtDJYHM, 3, QStringLiteral("edtDJYH"));
    picker(QStringLiteral("审核用户"), &edtSHYH, &edtSHYHM, 4, QStringLiteral("edtSHYH"));
    edtMemberCode = new QLineEdit(panel);
    edtMemberCode->setObjectName(QStringLiteral("edtMemberCode"));
    edtMemberName = new QLineEdit(panel);
    edtMemberName->setObjectName(QStringLiteral("edtMemberName"));
    g->addWidget(new QLabel(QStringLiteral("会员卡号"), panel), 5, 0, Qt::AlignRight);
    g->addWidget(edtMemberCode, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("会员姓名"), panel), 5, 2, Qt::AlignRight);
    g->addWidget(edtMemberName, 5, 3);
    // The panel joins the query area's existing layout when there is one; otherwise a vertical
    // layout is created for it.
    if (auto* layout = queryFields()->layout())
        layout->addWidget(panel);
    else
        (new QVBoxLayout(queryFields()))->addWidget(panel);
    // Only the label changes here. stepOf sends this action to the exchange dialog instead of the
    // base step.
    actShenHe->setText(QStringLiteral("兑换"));
}

void THY_JFDHfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    // These actions are hidden because this page creates exchanges only through the 兑换 dialog.
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, FanShen})
        setActionVisible(a, false);
    const QDate today = Clock::today();
    // All six date filters start at today, but only the 兑换日期 pair is ticked.
    for (DateFilter* f :
         {edtStartDate, edtEndDate, edtvouBegDate, edtvouEndDate, edtshBegDate, edtshEndDate})
        f->setDate(today);
    edtvouBegDate->setTicked(true);
    edtvouEndDate->setTicked(true);
    runQuery();
}

void THY_JFDHfrm::readQuery(const TakenCriteria& criteria) {
    // The base reads the taken criteria first. The clauses are then collected and the list is
    // reopened over kExchangeListSql.
    TBase_WorkFrm::readQuery(criteria);
    ListClauses c;
    c.dayRange(QStringLiteral("a.CreateDateTime"), edtStartDate, edtEndDate);
    c.dayRange(QStringLiteral("a.vouDate"), edtvouBegDate, edtvouEndDate);
    c.dayRange(QStringLiteral("a.shdate"), edtshBegDate, edtshEndDate);
    c.equalText(QStringLiteral("a.CreateUser"), edtDJYH);
    c.equalText(QStringLiteral("a.shUser"), edtSHYH);
    c.equalText(QStringLiteral("a.CardCode"), edtMemberCode);
    // A blank name adds no clause. Otherwise b.MemberName is matched with the dialect's LIKE
    // against likePrefix(name). The member name comes from the joined HY_Member, so the filter
    // works on the current name, not on anything stored in the document.
    if (const QString name = edtMemberName->text().trimmed(); !name.isEmpty())
        c.add(db::Database::dialect().like(QStringLiteral("b.MemberName"), QStringLiteral("%1")),
              likePrefix(name));
    // The list is ordered by document number, descending.
    c.reopen(*MainData, QString::fromUtf8(kExchangeListSql),
             QStringLiteral(" ORDER BY a.vouCode DESC"));
    // Columns are refitted after each reopen because the contents of the list change.
    framework::fitGridColumns(DataGridDBTableView1);
}

framework::PageStep THY_JFDHfrm::stepOf(PageAction which) {
    // 审核 gets no write of its own on this page; its step only opens the exchange dialog
    // afterwards.
    if (which == ShenHe)
        return {.after = [this] { openRedemption(); }};
    framework::PageStep step = TBase_WorkFrm::stepOf(which);
    // Only a non-empty Delete step is wrapped: refusingApprovedDelete is given that step and the
    // list dataset. Every other action keeps the base step unchanged.
    if (which != Delete || step.empty())
        return step;
    return refusingApprovedDelete(std::move(step), *MainData);
}

void THY_JFDHfrm::openRedemption() {
    THY_MemJfDlg dlg(this);
    // The dialog writes under the right this page holds for 审核, which exchangePoints asks inside
    // its transaction.
    dlg.setWriteRight(rightOf(ShenHe));
    // The query reruns only on Accepted, so a cancelled dialog leaves the list and its current row
    // as they were.
    if (dlg.exec() == QDialog::Accepted)
        runQuery();
}

void THY_JFDHfrm::actEditExecute() {
    // refuseApprovedRow gets the list and the text 已审核不能编辑, and the base edit runs only when it
    // answers false.
    if (!refuseApprovedRow(*MainData, QStringLiteral("已审核不能编辑")))
        TBase_WorkFrm::actEditExecute();
}

} // namespace vadu::members
