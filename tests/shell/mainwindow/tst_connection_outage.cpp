#include "app/Schemas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/TMain_frm.h"
#include "support/OwnServer.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <functional>

using namespace vadu;
using namespace vadu::shell;

class TestConnectionOutage : public QObject {
    Q_OBJECT

private slots:
    // The server stops and starts again under a running main window. The minute reminder
    // poll reports a loss nobody has been told of yet, and stays quiet while the outage that
    // was reported lasts; every action of the clerk reports it again; once the poll finds the
    // server back, a later loss is a new outage and is reported again.
    void oneBoxPerOutageUnderTheMainWindow() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("a server that stops concerns PostgreSQL");
        test::OwnServer server;
        QVERIFY(server.isOk());
        QVERIFY(server.createDatabase(QStringLiteral("club")));
        QString error;
        QVERIFY2(db::Database::open(server.settings(QStringLiteral("club")), &error),
                 qPrintable(error));
        app::registerAllSchemas();
        db::migrate();

        ScriptedMessages msgs;
        {
            ScreenCatalogue catalogue;
            TMain_frm w(catalogue);
            QDateTime minute(QDate(2026, 3, 3), QTime(9, 0, 5));
            w.reminderTick(minute); // the minute of start is not polled

            // An action of the clerk: a read whose failure it shows, then back to the event
            // loop. The poll: the timer's next minute.
            const auto clerkAction = [] {
                try {
                    db::scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_user"));
                } catch (const db::DbError& e) {
                    framework::showDatabaseError(e);
                }
                QCoreApplication::processEvents();
            };
            const auto poll = [&] {
                minute = minute.addSecs(60);
                w.reminderTick(minute);
                QCoreApplication::processEvents();
            };
            const auto stop = [&] { QVERIFY(server.stop()); };
            const auto start = [&] { QVERIFY(server.start()); };

            const struct {
                const char* what;
                std::function<void()> step;
                bool box;
            } steps[] = {
                {"the poll reads while the server is up", poll, false},
                {"the server stops", stop, false},
                {"the clerk's action finds it gone", clerkAction, true},
                {"the poll a minute later", poll, false},
                {"the poll another minute later", poll, false},
                {"the clerk acts again", clerkAction, true},
                {"the poll after the clerk's second box", poll, false},
                {"the server comes back", start, false},
                {"the poll finds it back", poll, false},
                {"the clerk acts after the outage", clerkAction, false},
                {"the server stops again", stop, false},
                {"the poll finds the new outage first", poll, true},
                {"the poll a minute later", poll, false},
                {"the clerk acts", clerkAction, true},
                {"the server comes back again", start, false},
                {"the clerk acts after it", clerkAction, false},
            };
            for (const auto& s : steps) {
                const size_t before = msgs.shown().size();
                s.step();
                QVERIFY2(msgs.shown().size() == before + (s.box ? 1 : 0), s.what);
                if (s.box)
                    QCOMPARE(msgs.lastText(), db::DbError::kConnectionLostText);
            }
        }
        db::Database::close();
    }
};

QTEST_MAIN(TestConnectionOutage)
#include "tst_connection_outage.moc"
