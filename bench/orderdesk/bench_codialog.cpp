// Opening the checkout dialog at club scale: members, past checked-out bills with five lines
// each, and one open bill of ten lines (the member's card, its card discounts, a deposit)
// among them. Measures the whole opening of TSY_ItemJZDlg (bills, member and card discounts,
// pricing and summing of the lines, the line grid) and its close.
// A new SQLite database in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a
// database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments:
// members (default 100000), past bills (default 200000), repetitions (default 30).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "frontdesk/lines/LineView.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/CheckoutReceipt.h"
#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "orderdesk/checkout/TimedLines.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

using namespace vadu;

namespace {

void generate(int members, int bills) {
    db::Transaction tx;
    // All of the generated rows go in through this one transaction, which is committed only at the
    // end of the function, so the timings below start from data that is fully written.
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, DiscountRate) VALUES "
                "('01', '金卡', 0.9)");
    // Twenty items are given six-digit zero-padded codes, so i = 7 becomes 000007. Past-bill lines
    // use 000001 from this set, and the open bill's lines use 000000 through 000009.
    for (int i = 0; i < 20; ++i)
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, "
                    "CbPrice, isGive, isDiscount, isJiFen, isEditPrice, isHWF, isJRKC, "
                    "isPriceRule) VALUES ('01', :c, :n, 30, 5, 'y', 'y', 'y', 'y', 'n', 'n', "
                    "'n')",
                    {{"c", QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                     {"n", QStringLiteral("项目%1").arg(i)}});
    const bench::SeriesFill series;
    // The wrapper binds :mod to the modulo it is given, so the select expressions can spread rows
    // with "i % :mod". The member fill below passes members as the modulo but never uses :mod.
    auto fill = [&](const QString& insert, const QString& select, int rows, int modulo) {
        series(insert, select, rows, {{"mod", modulo}});
    };
    // The open bill refers to card M000000007, which is member 7 of this nine-digit series.
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, CardYuE, CardJiFen, JiFenTotal, XFMoneyTotal, isOverdraft, Overdraft)",
         QStringLiteral("'M' || %1, 'X' || %1, '1', '01', '1', 'member', 1000, 0, 0, 0, 'n', 0")
             .arg(series.padded("i", 9)),
         members, members);
    // Past bills are spread round-robin over the members through i % members. With the defaults,
    // 200000 bills over 100000 members gives every member two checked-out bills.
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
         "ShouPaiCode, isCheckOut, isLC, ckvouCode)",
         QStringLiteral("'K' || %1, '2025-06-01 10:00:00', 'M' || %2, '1', '01', 'S1', 'y', 'y', "
                        "'J' || %1")
             .arg(series.padded("i", 9), series.padded("i % :mod", 9)),
         bills, members);
    fill("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, price, "
         "Discount, MoneyTotal, Status, isCheckOut, CreateDateTime)",
         QStringLiteral("'D' || %1, 'K' || %2, '000001', 1, 30, 30, 1, 30, '0', 'y', "
                        "'2025-06-01 10:00:00'")
             .arg(series.padded("i", 9), series.padded("i % :mod", 9)),
         bills * 5, bills);
    // OpenOrder is the one bill the dialog opens. Its checkout flags are left out of the column
    // list, so they take whatever the table's defaults are.
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
                "ShouPaiCode) VALUES ('OPEN01', '2026-12-12 10:00:00', 'M000000007', '1', '01', "
                "'S8')");
    // Ten lines at 30 each take their item codes from i % 20, which gives 000000 to 000009. That
    // makes 300 of line money before any card discount.
    for (int i = 0; i < 10; ++i)
        db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, "
                    "price, Discount, MoneyTotal, Status, CreateDateTime) VALUES (:k, 'OPEN01', "
                    ":c, 1, 30, 30, 1, 30, '0', '2026-12-12 10:00:00')",
                    {{"k", QStringLiteral("OPENL%1").arg(i)},
                     {"c", QStringLiteral("%1").arg(i % 20, 6, 10, QLatin1Char('0'))}});
    // The deposit bill is tied to OPEN01 through opvouCode, and its single cash detail row carries
    // the same 50.
    db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, CheckoutMoney) VALUES "
                "('YJOPEN', 'OPEN01', 50)");
    db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                "CheckoutMoney) VALUES ('YJOPEN', 1, 'Cash', 50)");
    tx.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    // This is set before QApplication is constructed, because the platform plugin is chosen at
    // construction. Without it the dialog's show() would need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int bills = bench::intArgument(argc, argv, 2, 200000);
    const int reps = bench::intArgument(argc, argv, 3, 30);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    TPubDM dm;
    // The login and the local configuration row must exist before any dialog is built. Setting
    // isDefaultCheckMoney here means every dialog below opens with the same setting.
    dm.openLogin(QStringLiteral("admin"));
    db::insertLocalConfigIfMissing(QStringLiteral("BENCH"));
    dm.openLocalConfig(QStringLiteral("BENCH"));
    dm.setLocalConfigValue(QStringLiteral("isDefaultCheckMoney"), QStringLiteral("y"));
    QElapsedTimer gen;
    gen.start();
    generate(members, bills);
    std::printf("generated %d members, %d past bills with %d lines in %.0f ms\n", members, bills,
                bills * 5, gen.elapsed() * 1.0);

    ScriptedMessages quiet; // any box is counted, never shown
    // Each repetition builds a fresh dialog, shows it, and lets pending events run before
    // rejecting it. The median therefore covers both the opening and the closing.
    const double open = bench::medianMs(reps, [&] {
        orderdesk::TSY_ItemJZDlg dialog;
        dialog.CheckVouCode = QStringLiteral("OPEN01");
        dialog.show();
        QCoreApplication::processEvents();
        dialog.reject();
    });
    // The box count is the total over all repetitions, not the count for a single opening.
    std::printf("%-28s %8.2f ms (%zu message boxes)\n", "open checkout dialog", open,
                quiet.shown().size());
    // The reads of the opening one by one.
    const orderdesk::CheckoutScope scope{QStringLiteral("OPEN01"), QString()};
    // Each entry pairs a printed label with the work that is timed.
    const std::pair<const char*, std::function<void()>> parts[] = {
        {"bills and deposits", [&] { orderdesk::LoadCheckoutBills(scope); }},
        {"member and card discounts",
         [&] { orderdesk::LoadCheckoutMember(scope, QStringLiteral("M000000007"), QString()); }},
        {"timed-line pricing",
         [&] { orderdesk::pro_CalPriceRuleItemMoney(scope, QDateTime::currentDateTime()); }},
        {"lines summed", [&] { orderdesk::LoadCheckoutLines(scope); }},
        {"line grid rows", [&] { orderdesk::receiptLineData(scope); }},
        {"line grid dataset",
         [&] {
             framework::DataSet lines;
             // fetchAll reads every remaining row, so this entry times the fetch as well as the
             // query.
             frontdesk::OpenLineView(lines, QStringLiteral("OPEN01"));
             lines.fetchAll();
         }},
        {"dialog without showing",
         [&] {
             // The dialog is constructed without being shown. Comparing this with the first
             // measurement separates the cost of showing from the cost of construction.
             orderdesk::TSY_ItemJZDlg dialog;
             dialog.CheckVouCode = QStringLiteral("OPEN01");
         }},
    };
    // Each part is timed with the same number of repetitions as the full opening.
    for (const auto& [what, work] : parts)
        std::printf("  %-26s %8.2f ms\n", what, bench::medianMs(reps, work));
    return bench::exitCode();
}
