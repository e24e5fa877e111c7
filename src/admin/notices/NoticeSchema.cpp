#include "admin/notices/NoticeSchema.h"

#include "db/Schema.h"
#include "db/Sql.h"

namespace vadu::admin {

namespace {

// The notice pages: one free text per page, shown as tabs in Hint_ID order.
const char* const kNotices = R"(
CREATE TABLE sys_TongYongHint (
  Hint_ID INTEGER NOT NULL PRIMARY KEY,
  Hint_Nm VARCHAR(30),
  Hint_Memo TEXT
);
)";

// The menu row of 世界时间 (ribbon 系统工具), numbered after the module's last entry.
void addWorldTimeMenu() {
    const QString name = QStringLiteral("世界时间");
    if (db::exists(QStringLiteral("SELECT 1 FROM Sys_Menu WHERE MN_Name = :n"), {{"n", name}}))
        return;
    const int last =
        db::scalar(QStringLiteral("SELECT MAX(MN_ID) FROM Sys_Menu WHERE MN_ID LIKE '106%'"))
            .toString()
            .mid(3)
            .toInt();
    db::execute(
        QStringLiteral("INSERT INTO Sys_Menu (MN_ID, MN_Name) VALUES (:id, :n)"),
        {{"id", QStringLiteral("106%1").arg(last + 1, 3, 10, QLatin1Char('0'))}, {"n", name}});
}

} // namespace

void registerToolSchema() {
    db::SchemaRegistry::instance().add(
        QStringLiteral("admintools"),
        {db::Migration{QStringLiteral("admintools/0001-notices"), QString::fromUtf8(kNotices), {}},
         db::Migration{QStringLiteral("admintools/0002-world-time-menu"), {}, &addWorldTimeMenu}});
}

} // namespace vadu::admin
