/*
 * Keeps report templates in Sys_Report rows, each keyed by a screen id (MN_ID) and a code, and
 * finds them through the screen's menu name in Sys_Menu. checkTemplateSave requires the code to be
 * unique per screen and allows at most one default. saveTemplate runs that check together with the
 * insert or update in one transaction. It reports refusals and database errors in an Outcome
 * rather than throwing. An edit is told apart from a new row by `old`, the row as it was loaded,
 * and the update matches on that row's key.
 */
#include "framework/report/ReportTemplateStore.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include <QSqlRecord>
#include <variant>

namespace vadu::report {

namespace {

// Columns are read by name, so this works with the `SELECT a.*` in loadTemplates.
TemplateRow rowFrom(db::Sql& q) {
    TemplateRow r;
    r.mnId = q.value(QStringLiteral("MN_ID")).toString();
    r.rptCode = q.value(QStringLiteral("RptCode")).toString();
    r.rptName = q.value(QStringLiteral("RptName")).toString();
    r.rptFile = q.value(QStringLiteral("RptFile")).toByteArray();
    r.isDefault = q.value(QStringLiteral("isDefault")).toString();
    r.rptMemo = q.value(QStringLiteral("RptMemo")).toString();
    return r;
}

using framework::Refusal;

// The screen's MN_ID, or the refusal when the menu name names no screen or several.
std::variant<QString, Refusal> menuId(const QString& menuName) {
    // All matches are collected, so that no screen and several screens give different refusals.
    db::Sql q(QStringLiteral("SELECT MN_ID FROM Sys_Menu WHERE MN_Name = :name"));
    q.bind(QStringLiteral("name"), menuName).exec();
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    if (ids.isEmpty())
        return Refusal::info(QStringLiteral("菜单名称[%1]不存在,请查证").arg(menuName));
    if (ids.size() > 1)
        return Refusal::info(QStringLiteral("菜单名称[%1]存在多个,请查证").arg(menuName));
    return ids.front();
}

} // namespace

std::vector<TemplateRow> loadTemplates(const QString& menuName) {
    // Because the WHERE tests b's column, rows without a matching menu are dropped despite the
    // LEFT JOIN.
    db::Sql q(
        QStringLiteral("SELECT a.* FROM Sys_Report a LEFT JOIN Sys_Menu b ON b.MN_ID = a.MN_ID "
                       "WHERE b.MN_Name = :MN_Name ORDER BY a.RptCode"));
    q.bind(QStringLiteral("MN_Name"), menuName).exec();
    std::vector<TemplateRow> rows;
    while (q.next())
        rows.push_back(rowFrom(q));
    return rows;
}

framework::Check checkTemplateSave(const QString& menuName, const TemplateRow& row,
                                   const std::optional<TemplateRow>& old) {
    const auto menu = menuId(menuName);
    if (const auto* refusal = std::get_if<Refusal>(&menu))
        return *refusal;
    const QString mnId = std::get<QString>(menu);
    // The code is checked trimmed and saved trimmed, so " 001 " is tested as "001".
    const QString code = row.rptCode.trimmed();

    QString codeSql =
        QStringLiteral("SELECT 1 FROM Sys_Report WHERE MN_ID = :mn AND RptCode = :code");
    QVariantMap codeBinds{{QStringLiteral("mn"), mnId}, {QStringLiteral("code"), code}};
    // When editing, rows carrying the old code are excluded. Keeping "001" on row "001" therefore
    // passes, while changing it to another row's code is refused.
    if (old) {
        codeSql += QStringLiteral(" AND RptCode <> :old");
        codeBinds.insert(QStringLiteral("old"), old->rptCode);
    }
    if (db::exists(codeSql, codeBinds))
        return Refusal::error(QStringLiteral("[%1]不能建立重复数据,请查证!").arg(code),
                              kTemplateCodeField);

    if (row.isDefault == QLatin1String("y")) {
        QString defSql =
            QStringLiteral("SELECT 1 FROM Sys_Report WHERE MN_ID = :mn AND isDefault = 'y'");
        QVariantMap defBinds{{QStringLiteral("mn"), mnId}};
        // If the old row was 'y', the query becomes `isDefault = 'y' AND isDefault <> 'y'`, which
        // matches nothing. If it was 'n', any existing default blocks the save.
        if (old) {
            // A row that already was the default may stay the default.
            defSql += QStringLiteral(" AND isDefault <> :oldDefault");
            defBinds.insert(QStringLiteral("oldDefault"), old->isDefault);
        }
        if (db::exists(defSql, defBinds))
            return Refusal::error(QStringLiteral("已存在缺省打印,不允许再设置!"));
    }
    // No value means the save may go ahead.
    return std::nullopt;
}

framework::Outcome saveTemplate(const QString& menuName, TemplateRow& row,
                                const std::optional<TemplateRow>& old) {
    try {
        // The check and the write share one transaction; an early return leaves before commit.
        db::Transaction tx;
        if (framework::Check refusal = checkTemplateSave(menuName, row, old))
            return framework::refusedWith(*refusal);
        // The check above has just found exactly one id, so this second lookup yields a QString.
        const QString mnId = std::get<QString>(menuId(menuName));
        const QVariantMap values{
            {QStringLiteral("mn"), mnId},
            {QStringLiteral("code"), row.rptCode.trimmed()},
            {QStringLiteral("name"), row.rptName},
            {QStringLiteral("file"), row.rptFile.isNull()
                                         ? QVariant(QMetaType(QMetaType::QByteArray))
                                         : QVariant(row.rptFile)},
            {QStringLiteral("def"),
             row.isDefault == QLatin1String("y") ? QStringLiteral("y") : QStringLiteral("n")},
            {QStringLiteral("memo"), row.rptMemo}};
        if (!old) {
            db::execute(QStringLiteral("INSERT INTO Sys_Report (MN_ID, RptCode, RptName, RptFile, "
                                       "isDefault, RptMemo) VALUES (:mn, :code, :name, :file, "
                                       ":def, :memo)"),
                        values);
        } else {
            QVariantMap binds = values;
            // The update is keyed on the loaded MN_ID and code, so a changed code or screen moves
            // the row instead of adding a new one.
            binds.insert(QStringLiteral("oldMn"), old->mnId);
            binds.insert(QStringLiteral("oldCode"), old->rptCode);
            const int n = db::execute(
                QStringLiteral(
                    "UPDATE Sys_Report SET MN_ID = :mn, RptCode = :code, RptName = :name, "
                    "RptFile = :file, isDefault = :def, RptMemo = :memo "
                    "WHERE MN_ID = :oldMn AND RptCode = :oldCode"),
                binds);
            // No row updated means the loaded row is gone; n is compared with 1 exactly.
            if (n != 1)
                return framework::refusedWith(
                    Refusal::error(QStringLiteral("此报表已被其他用户删除,请关闭后重新打开!")));
        }
        tx.commit();
        // The row takes its stored key only after the commit, so a later edit can pass it as
        // `old`.
        row.mnId = mnId;
        row.rptCode = row.rptCode.trimmed();
        return {};
    } catch (const db::DbError& e) {
        framework::Outcome failed;
        failed.error = framework::errorText(e);
        return failed;
    }
}

void deleteTemplate(const TemplateRow& row) {
    db::execute(QStringLiteral("DELETE FROM Sys_Report WHERE MN_ID = :mn AND RptCode = :code"),
                {{QStringLiteral("mn"), row.mnId}, {QStringLiteral("code"), row.rptCode}});
}

std::optional<QByteArray> defaultTemplate(const QString& menuName) {
    auto row = db::firstRow(
        QStringLiteral(
            "SELECT a.RptFile FROM Sys_Report a LEFT JOIN Sys_Menu b ON b.MN_ID = a.MN_ID "
            "WHERE a.isDefault = 'y' AND b.MN_Name = :name"),
        {{QStringLiteral("name"), menuName}});
    // No default row for the menu name gives nullopt.
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("RptFile")).toByteArray();
}

QString noDefaultTemplateMessage() {
    return QStringLiteral("请先设置缺省报表!");
}

} // namespace vadu::report
