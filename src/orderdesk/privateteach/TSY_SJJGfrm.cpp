/*
 * Sets up the trainer price page as an editable grid over staff rows flagged as trainers, joined
 * to their department, with edits written back to HR_Personnel by pnl. Only TrainerPrice stays
 * editable. A check before each post refuses a blank or negative price, and showing the page hides
 * the actions for adding, deleting, querying and auditing rows.
 */
#include "orderdesk/privateteach/TSY_SJJGfrm.h"

#include "framework/dataset/DataGrid.h"

namespace vadu::orderdesk {

using framework::DataSet;
using framework::Refusal;

TSY_SJJGfrm::TSY_SJJGfrm(QWidget* parent) : SetupGridPage(QStringLiteral("私教价格"), parent) {
    MainData->setSql(QStringLiteral(
        "SELECT a.pnl, a.pname, a.secCode, b.secName, a.TrainerPrice FROM HR_Personnel a "
        "LEFT JOIN HR_sec b ON b.secCode = a.secCode WHERE COALESCE(a.isTrainer, 'n') = 'y' "
        "ORDER BY a.pnl"));
    MainData->setUpdateTable(QStringLiteral("HR_Personnel"), {QStringLiteral("pnl")});
    MainData->setReportName(QStringLiteral("私教价格"));
    MainData->setDisplayLabels({{"pnl", "私教工号"},
                                {"pname", "私教姓名"},
                                {"secCode", "部门编码"},
                                {"secName", "部门名称"},
                                {"TrainerPrice", "价格/时"}});
    // The four descriptive columns come from the staff and department tables and are locked, so an
    // edit can only change the price.
    for (const char* f : {"pnl", "pname", "secCode", "secName"})
        MainData->field(QString::fromLatin1(f)).setReadOnly(true);
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& d) {
        const QVariant price = d.value(QStringLiteral("TrainerPrice"));
        // A null value or text that is only spaces counts as no price.
        if (price.isNull() || price.toString().trimmed().isEmpty())
            refuse(Refusal::info(QStringLiteral("请输入价格/时!"), QStringLiteral("TrainerPrice")));
        // Zero is accepted; a price such as -5 is refused, and the refusal points at the price
        // column.
        if (price.toDouble() < 0)
            refuse(Refusal::info(QStringLiteral("私教价格不能小于0!"),
                                 QStringLiteral("TrainerPrice")));
    });
    createGrid();
}

void TSY_SJJGfrm::FormShow() {
    SetupGridPage::FormShow();
    // These are hidden after the base page has set up its actions.
    for (PageAction a : {Inset, Delete, Query, ShenHe, FanShen})
        setActionVisible(a, false);
}

} // namespace vadu::orderdesk
