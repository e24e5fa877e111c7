// The walk's questions answered after the rights were taken away while they waited.

#include "QuestionRightsWalk.h"

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "WalkTyping.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/TBasePage_frm.h"

#include <QAction>
#include <QDialog>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

namespace vadu::test::walk {

using framework::TBasePage_frm;

namespace {

QStringList tablesToCompare() {
    const QString sql =
        db::Database::dialect().isSqlite()
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite%'")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema = current_schema()");
    db::Sql q(sql);
    q.exec();
    QStringList names;
    while (q.next())
        // The users' table holds the withdrawal itself.
        if (const QString name = q.value(0).toString();
            name.compare(QLatin1String("Sys_user"), Qt::CaseInsensitive) != 0)
            names << name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Above this many rows a table is a dictionary the walk's pages only add to or delete from
// (the places and telephone ranges of the country): its count stands for its rows.
constexpr int kCountedTable = 1000;

// Every row of every table, each table's rows in a fixed order (a large table by its count):
// two readings differ when something was written between them.
QStringList databaseRows(const QStringList& tables) {
    QStringList all;
    for (const QString& table : tables) {
        const int count = db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
        if (count > kCountedTable) {
            all << table + QStringLiteral("|count ") + QString::number(count);
            continue;
        }
        db::Sql q(QStringLiteral("SELECT * FROM %1").arg(table));
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int c = 0, n = q.query().record().count(); c < n; ++c)
                values << q.value(c).toString();
            rows << values.join(u'\u001f');
        }
        rows.sort();
        for (const QString& row : rows)
            all << table + u'|' + row;
    }
    return all;
}

// The first difference of two readings, for the finding.
QString firstDifference(const QStringList& before, const QStringList& after) {
    const QSet<QString> was(before.cbegin(), before.cend());
    const QSet<QString> is(after.cbegin(), after.cend());
    for (const QString& row : after)
        if (!was.contains(row))
            return QStringLiteral("now ") + row.left(120);
    for (const QString& row : before)
        if (!is.contains(row))
            return QStringLiteral("gone ") + row.left(120);
    return QString();
}

} // namespace

void walkQuestionRights(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                        const QString& screen, const std::function<void(bool)>& withdraw) {
    auto* page = qobject_cast<TBasePage_frm*>(window);
    if (!page)
        return;
    const QStringList tables = tablesToCompare();
    for (const TBasePage_frm::PageAction which :
         {TBasePage_frm::Delete, TBasePage_frm::ShenHe, TBasePage_frm::FanShen}) {
        QAction* action = page->action(which);
        if (!action->isVisible() || !action->isEnabled())
            continue;
        const QString name = action->text();
        const QStringList before = databaseRows(tables);
        bool asked = false;
        QString question;
        MessageHandler previous;
        previous = setMessageHandler([&](const MessageRequest& r) -> std::optional<bool> {
            if (!r.question)
                return previous(r);
            if (!asked) {
                asked = true;
                question = r.text;
                withdraw(true);
            }
            previous(r); // recorded as shown
            return true;
        });
        const size_t from = boxes.shown().size();
        {
            const auto restore = qScopeGuard([&] {
                setMessageHandler(previous);
                if (asked)
                    withdraw(false);
            });
            activate(page);
            // The first list the page shows, so that its row is the one acted on.
            for (framework::DataGrid* grid : page->findChildren<framework::DataGrid*>())
                if (grid->isVisible()) {
                    grid->setFocus();
                    break;
                }
            runOpeningModals([action] { action->trigger(); }, [](QDialog*) {});
            settle();
        }
        if (!asked)
            continue;
        const QString what =
            QStringLiteral("rights taken while \"%1\" waited, answered 是").arg(question);
        const QStringList after = databaseRows(tables);
        if (after != before)
            walker.fault(
                screen, name,
                what + QStringLiteral(": written (%1; told %2)")
                           .arg(firstDifference(before, after), boxesFrom(boxes, from).join(u'/')));
    }
}

} // namespace vadu::test::walk
