/*
 * Reads and writes the twelve SYS_PRIVILEGES flags of a role, one row per screen. The column list
 * and the caption list share one order, so index i of either matches character i of a flags
 * string. A screen belongs to a module when the first three characters of its MN_ID equal the
 * module id. Loading lists the module's Sys_Menu screens and lays the stored flags over them;
 * saving deletes the role's rows of the module and inserts one row per given screen within one
 * transaction.
 */
#include "admin/rights/PrivilegeStore.h"

#include "db/Sql.h"
#include "db/Transaction.h"

#include <QHash>

namespace vadu::admin {

const QStringList& privilegeColumns() {
    static const QStringList columns = {
        QStringLiteral("Pri_Open"),   QStringLiteral("Pri_Add"),    QStringLiteral("Pri_Edit"),
        QStringLiteral("Pri_Del"),    QStringLiteral("Pri_Cancel"), QStringLiteral("Pri_Save"),
        QStringLiteral("Pri_Query"),  QStringLiteral("Pri_SH"),     QStringLiteral("Pri_FSH"),
        QStringLiteral("Pri_Design"), QStringLiteral("Pri_Export"), QStringLiteral("Pri_Print")};
    return columns;
}

const QStringList& privilegeCaptions() {
    static const QStringList captions = {
        QStringLiteral("进入界面"), QStringLiteral("新增"),     QStringLiteral("编辑"),
        QStringLiteral("删除"),     QStringLiteral("取消"),     QStringLiteral("保存"),
        QStringLiteral("查询"),     QStringLiteral("审核"),     QStringLiteral("反审"),
        QStringLiteral("报表设计"), QStringLiteral("报表导出"), QStringLiteral("报表打印")};
    return captions;
}

QString privilegeSelect() {
    return QStringLiteral("SELECT MN_ID, ") + privilegeColumns().join(QStringLiteral(", "));
}

// Values are trimmed before comparing, so a padded "1 " reads '1', while null, blank or any other
// text reads '0'.
QString privilegeFlags(const db::Sql& q) {
    QString flags;
    for (const QString& c : privilegeColumns())
        flags += q.value(c).toString().trimmed() == QLatin1String("1") ? QLatin1Char('1')
                                                                       : QLatin1Char('0');
    return flags;
}

std::vector<Module> loadModules() {
    std::vector<Module> modules;
    db::Sql q(QStringLiteral("SELECT MK_ID, MK_Name FROM Sys_MoKuai ORDER BY MK_ID"));
    q.exec();
    while (q.next())
        modules.push_back({q.value(QStringLiteral("MK_ID")).toString(),
                           q.value(QStringLiteral("MK_Name")).toString()});
    return modules;
}

std::vector<PrivilegeRow> loadModulePrivileges(const QString& roleId, const QString& moduleId) {
    // The stored flags are read first, keyed by MN_ID, so each Sys_Menu screen below can find its
    // row in one lookup.
    QHash<QString, QString> stored;
    {
        db::Sql q(privilegeSelect() +
                  QStringLiteral(" FROM SYS_PRIVILEGES WHERE SUBSTR(MN_ID, 1, 3) = :mk "
                                 "AND SR_ID = :role"));
        q.bind(QStringLiteral("mk"), moduleId).bind(QStringLiteral("role"), roleId);
        q.exec();
        while (q.next())
            stored.insert(q.value(QStringLiteral("MN_ID")).toString(), privilegeFlags(q));
    }
    std::vector<PrivilegeRow> rows;
    db::Sql q(QStringLiteral(
        "SELECT MN_ID, MN_Name FROM Sys_Menu WHERE SUBSTR(MN_ID, 1, 3) = :mk ORDER BY MN_ID"));
    q.bind(QStringLiteral("mk"), moduleId);
    q.exec();
    while (q.next()) {
        PrivilegeRow row;
        row.menuId = q.value(QStringLiteral("MN_ID")).toString();
        row.menuName = q.value(QStringLiteral("MN_Name")).toString();
        // A screen with no stored row keeps PrivilegeRow's default of twelve '0'.
        row.flags = stored.value(row.menuId, row.flags);
        rows.push_back(row);
    }
    return rows;
}

void saveModulePrivileges(const QString& roleId, const QString& moduleId,
                          const std::vector<PrivilegeRow>& rows) {
    // An empty list returns before the delete, so the module's stored rows stay as they are.
    if (rows.empty())
        return;
    db::Transaction tx;
    db::execute(QStringLiteral(
                    "DELETE FROM SYS_PRIVILEGES WHERE SUBSTR(MN_ID, 1, 3) = :mk AND SR_ID = :role"),
                {{"mk", moduleId}, {"role", roleId}});
    QString columns = QStringLiteral("SR_ID, MK_ID, MN_ID");
    QString values = QStringLiteral(":role, :mk, :mn");
    // Builds the column list and the placeholders :f0 to :f11 in privilegeColumns order, so flag i
    // is bound to the i-th column.
    for (int i = 0; i < kPrivilegeCount; ++i) {
        columns += QStringLiteral(", ") + privilegeColumns().at(i);
        values += QStringLiteral(", :f%1").arg(i);
    }
    const QString insert =
        QStringLiteral("INSERT INTO SYS_PRIVILEGES (%1) VALUES (%2)").arg(columns, values);
    for (const PrivilegeRow& row : rows) {
        db::Sql q(insert);
        q.bind(QStringLiteral("role"), roleId)
            .bind(QStringLiteral("mk"), moduleId)
            .bind(QStringLiteral("mn"), row.menuId);
        // Flag positions past the end of a short string are stored as '0'.
        for (int i = 0; i < kPrivilegeCount; ++i)
            q.bind(QStringLiteral("f%1").arg(i),
                   QString(i < row.flags.size() && row.flags.at(i) == QLatin1Char('1')
                               ? QLatin1Char('1')
                               : QLatin1Char('0')));
        q.execute();
    }
    tx.commit();
}

} // namespace vadu::admin
