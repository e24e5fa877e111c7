/*
 * Configures the two admin list datasets: each gets its select, the table and key column that
 * edits are written to, a report name, captions, the y/n values of its flag columns, and the
 * columns the grid shows. The user select returns SU_PS as a typed NULL, so the column exists for
 * the dialog to write a hash into while nothing stored is loaded.
 */
#include "admin/users/UserDataSets.h"

#include "framework/dataset/DataSet.h"

namespace vadu::admin {

using framework::DataSet;

namespace {

// Shows the listed fields and hides the rest of the query's columns, also before the
// dataset is opened.
void showOnly(DataSet* ds, const QStringList& all, const QStringList& shown) {
    // Each listed column is shown only if it is also in shown; a name in shown but missing from
    // all is left as it is.
    for (const QString& name : all)
        ds->field(name).setVisible(shown.contains(name));
}

} // namespace

void setUpUserDataSet(DataSet* ds) {
    ds->setSql(QStringLiteral(
        "SELECT SU_ID, SU_NM, SU_CardNo, SU_MA, SR_ID, SU_ST, isDisabled, SU_TM, FACE_IDX, SU_IME, "
        "CAST(NULL AS VARCHAR(200)) AS SU_PS FROM Sys_user"));
    ds->setUpdateTable(QStringLiteral("Sys_user"), {QStringLiteral("SU_ID")});
    ds->setReportName(QStringLiteral("用户资料"));
    ds->setDisplayLabels({{QStringLiteral("SU_ID"), QStringLiteral("用户ID")},
                          {QStringLiteral("SU_NM"), QStringLiteral("用户名称")},
                          {QStringLiteral("SU_CardNo"), QStringLiteral("用户卡号")},
                          {QStringLiteral("SU_MA"), QStringLiteral("PC名")},
                          {QStringLiteral("SR_ID"), QStringLiteral("角色ID")},
                          {QStringLiteral("SU_ST"), QStringLiteral("是否超级用户")},
                          {QStringLiteral("isDisabled"), QStringLiteral("是否禁用")},
                          {QStringLiteral("SU_TM"), QStringLiteral("有效时间")},
                          {QStringLiteral("FACE_IDX"), QStringLiteral("头像")}});
    // The y/n pairs match the tests against "y" in the user dialog, the user list and the user
    // rules.
    ds->field(QStringLiteral("SU_ST")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    ds->field(QStringLiteral("isDisabled")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // Seven of the eleven columns are shown; SU_TM, FACE_IDX, SU_IME and SU_PS are hidden from the
    // grid but stay in each row.
    showOnly(ds,
             {QStringLiteral("SU_ID"), QStringLiteral("SU_NM"), QStringLiteral("SU_CardNo"),
              QStringLiteral("SU_MA"), QStringLiteral("SR_ID"), QStringLiteral("SU_ST"),
              QStringLiteral("isDisabled"), QStringLiteral("SU_TM"), QStringLiteral("FACE_IDX"),
              QStringLiteral("SU_IME"), QStringLiteral("SU_PS")},
             {QStringLiteral("SU_ID"), QStringLiteral("SU_NM"), QStringLiteral("SU_CardNo"),
              QStringLiteral("SU_MA"), QStringLiteral("SR_ID"), QStringLiteral("SU_ST"),
              QStringLiteral("isDisabled")});
}

void setUpRoleDataSet(DataSet* ds) {
    ds->setSql(QStringLiteral(
        "SELECT SR_ID, SR_NM, isDisabled, SR_RF, SR_TM, isItemXiaDan, isItemCancel, isItemGive, "
        "isBillCancel, isTheCheckOut, isShouYaJin, isDiscount, isEditPrice, isCheckOut "
        "FROM Sys_Roles"));
    ds->setUpdateTable(QStringLiteral("Sys_Roles"), {QStringLiteral("SR_ID")});
    ds->setReportName(QStringLiteral("角色资料"));
    ds->setDisplayLabels({{QStringLiteral("SR_ID"), QStringLiteral("角色ID")},
                          {QStringLiteral("SR_NM"), QStringLiteral("角色名称")},
                          {QStringLiteral("isDisabled"), QStringLiteral("是否禁用")},
                          {QStringLiteral("SR_RF"), QStringLiteral("备注")}});
    ds->field(QStringLiteral("isDisabled")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // Every selected column is listed here, in another order; the order does not matter because
    // each name is set on its own.
    QStringList all = {QStringLiteral("SR_ID"),         QStringLiteral("SR_NM"),
                       QStringLiteral("isDisabled"),    QStringLiteral("SR_RF"),
                       QStringLiteral("SR_TM"),         QStringLiteral("isCheckOut"),
                       QStringLiteral("isItemXiaDan"),  QStringLiteral("isItemCancel"),
                       QStringLiteral("isItemGive"),    QStringLiteral("isBillCancel"),
                       QStringLiteral("isTheCheckOut"), QStringLiteral("isShouYaJin"),
                       QStringLiteral("isDiscount"),    QStringLiteral("isEditPrice")};
    // Four of the fourteen columns show, and all the right flags stay hidden from the grid.
    showOnly(ds, all,
             {QStringLiteral("SR_ID"), QStringLiteral("SR_NM"), QStringLiteral("isDisabled"),
              QStringLiteral("SR_RF")});
}

} // namespace vadu::admin
