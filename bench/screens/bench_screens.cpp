// Every entry of the ribbon at club size: opens each through the main window (offscreen) as the
// operator's click does, report pages running their default 查询 on their first show, and
// prints the time to its first rows (first open) and warm (the median of three reopenings),
// marking each over 0.2 s first or 0.1 s warm. Then the prefix searches of the member query
// panel on 卡查询 (name, ID number, mobile). Fails when an entry cannot open.
// A new SQLite database in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a
// database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD).
// A database that already holds members (kept from an earlier run) is timed as it is.
// Arguments: members (default 100000), visits and checkouts of the year (default twice the
// members, at most 400,000), ledger rows of the two years (default ten per member), and a
// text: only the entries whose caption holds it are timed.
#include "ScreenClub.h"
#include "ScreenTimer.h"

#include "app/Screens.h"
#include "db/Database.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/QueryPanel.h"
#include "members/pages/MemberQueryPanel.h"
#include "members/query/THY_CardQuery.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/TMain_frm.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>

using namespace vadu;

namespace {

constexpr double kFirstGoalMs = 200;
constexpr double kWarmGoalMs = 100;

QString allRights() {
    return QString(12, QLatin1Char('1'));
}

QByteArray shown(double ms) {
    return ms < 0 ? QByteArray("-") : QByteArray::number(ms, 'f', 1);
}

// One line of the table; returns whether the entry is over its goals.
bool print(const QString& what, const bench::EntryTimes& t) {
    const bool over = t.firstMs > kFirstGoalMs || t.warmMs > kWarmGoalMs;
    // Chinese captions are three bytes a character in UTF-8 and two columns wide on a
    // terminal: pad by characters so that the columns line up.
    const QString padded = what.leftJustified(16, QChar(0x3000));
    std::printf("%s %10s %10s%s\n", padded.toUtf8().constData(), shown(t.firstMs).constData(),
                shown(t.warmMs).constData(), over ? "   << over" : "");
    if (!t.failure.isEmpty())
        bench::fail(QStringLiteral("%1 cannot open: %2").arg(what, t.failure));
    return over;
}

// The prefix searches of the member query panel on 卡查询's stored-value tab.
int timePrefixSearches(bench::ScreenTimer& timer, const shell::CatalogueEntry& entry) {
    const std::pair<const char*, QString> searches[] = {
        {"MemberName", QStringLiteral("张")},
        {"IDNumber", QStringLiteral("1101010000001")},
        {"Mobile", QStringLiteral("1300001")},
    };
    int over = 0;
    for (const auto& [column, prefix] : searches) {
        const QString field = QString::fromLatin1(column);
        const bench::EntryTimes t = timer.timeOnPage(entry, [&](QWidget* page) {
            auto* query = qobject_cast<members::THY_CardQuery*>(page);
            if (!query)
                return;
            query->queryPanel()->textEdit(field)->setText(prefix);
            query->actOKExecute();
        });
        over += print(QStringLiteral("%1 %2").arg(entry.caption, prefix), t);
    }
    return over;
}

// The offscreen platform tells of every window feature it lacks; the table stays readable
// without those lines.
QtMessageHandler g_previousHandler = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_previousHandler = qInstallMessageHandler(quietPlatform);
    bench::ClubSize size;
    size.members = std::max(1, bench::intArgument(argc, argv, 1, 100000));
    size.checkoutsPerYear =
        std::max(1, bench::intArgument(argc, argv, 2, std::min(size.members * 2, 400000)));
    size.ledgerRows = std::max(1, bench::intArgument(argc, argv, 3, size.members * 10));
    const QString only = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();

    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    std::printf("-- %s\n", db::Database::dialect().isSqlite() ? "SQLite" : "PostgreSQL");
    // A database filled by an earlier run (a kept PostgreSQL database or VADU_BENCH_SQLITE
    // file) is timed again as it is: a club of a million members takes minutes to fill.
    if (db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member")).toInt() == 0)
        bench::fillClub(size, Clock::today());
    else
        std::printf("the club filled before is timed again\n");

    app::registerAllScreens();
    TPubDM dm;
    if (!dm.openLogin(QStringLiteral("admin"))) {
        bench::fail(QStringLiteral("the administrator cannot log in"));
        return bench::exitCode();
    }
    dm.reloadParameter();
    db::insertLocalConfigIfMissing(QStringLiteral("BENCH"));
    dm.openLocalConfig(QStringLiteral("BENCH"));
    dm.setLocalConfigValue(QStringLiteral("MainForm"), QStringLiteral("0"));
    framework::setRightsProvider([](const QString&) { return allRights(); });
    const shell::ScreenCatalogue& catalogue = shell::ScreenCatalogue::instance();
    shell::TMain_frm window(catalogue, {{}, {}, [](const QString&) { return allRights(); }, {}});
    window.FormCreate();
    window.show();
    QCoreApplication::processEvents();

    bench::ScreenTimer timer(window);
    std::printf("%d members, %d visits a year, %d ledger rows; ms to the first rows\n",
                size.members, size.checkoutsPerYear, size.ledgerRows);
    std::printf("%s %10s %10s\n",
                QStringLiteral("entry").leftJustified(16, QChar(0x3000)).toUtf8().constData(),
                "first", "warm");
    int over = 0;
    int timed = 0;
    for (const shell::CatalogueEntry& entry : catalogue.entries()) {
        if (!entry.caption.contains(only))
            continue;
        if (!catalogue.isBuilt(entry.action)) {
            std::printf("%s not built\n", entry.caption.toUtf8().constData());
            continue;
        }
        const bench::EntryTimes t = timer.time(entry);
        if (t.firstMs < 0 && t.failure.isEmpty())
            continue; // not a screen of this program
        over += print(entry.caption, t);
        ++timed;
        std::fflush(stdout);
    }
    if (const shell::CatalogueEntry* cards = catalogue.findByAction(QStringLiteral("actHYCK"));
        cards && cards->caption.contains(only))
        over += timePrefixSearches(timer, *cards);
    std::printf("%d entries timed, %d over %.0f ms first or %.0f ms warm\n", timed, over,
                kFirstGoalMs, kWarmGoalMs);
    return bench::exitCode();
}
