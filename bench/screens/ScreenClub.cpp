/*
 * Fills the open bench database with a synthetic club, letting the database engine generate every
 * row itself. Each `fill` call sends one INSERT … SELECT over a number series i = 1..count: a
 * recursive CTE on SQLite, `generate_series` on PostgreSQL. Each column is an SQL expression in i.
 * The shared helpers `cardOf`, `kindOf`, `cardTypeOf` and `nameOf` make ledger and visit rows
 * carry the same card code, kind, card type and name as the `HY_Member` row they point at.
 * `fillClub` runs all the fills in one transaction, gathers statistics, rebuilds the day and month
 * sums in a second transaction, and gathers statistics again.
 */
#include "ScreenClub.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/services/CardLedgerDaySums.h"
#include "framework/services/CardLedgerMonths.h"
#include "orderdesk/checkout/CheckoutDaySums.h"
#include "support/BenchChecks.h"
#include "support/GeneratedRows.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace vadu::bench {

namespace {

// Item codes run I0001..I2000, which fits `pad` width 4. Stock, document and order lines choose
// items modulo this count plus one, so each of them names an existing item.
constexpr int kItems = 2000;
// Staff codes run P000..P199, which fits `pad` width 3. Leaves and the order lines' `SalePnl` take
// staff modulo this count, so they always name an existing person.
constexpr int kStaff = 200;
// These documents are spread over 365 days, and each one later gets five detail rows and five
// journal rows.
constexpr int kStockDocuments = 3000;

// `expr` as text, zero-padded on the left to `width` digits.
QString pad(const QString& expr, int width) {
    // For example, pad("i", 4) with i = 7 gives 0007 on both engines.
    return onSqlite() ? QStringLiteral("printf('%0") + QString::number(width) +
                            QStringLiteral("d', ") + expr + QLatin1Char(')')
                      : QStringLiteral("lpad(CAST(%1 AS TEXT), %2, '0')").arg(expr).arg(width);
}

// INSERT INTO table (columns) SELECT expressions over the numbers i = 1..count. Built by
// concatenation: the expressions hold printf patterns that QString::arg would take for places.
void fill(const QString& table, const QString& columns, const QString& expressions, int count) {
    // A failed statement ends the surrounding transaction, so later inserts would only add
    // follow-on errors to the first one.
    if (exitCode() != 0)
        return; // the transaction already failed
    // On SQLite the numbers come from a recursive CTE placed ahead of the INSERT. On PostgreSQL
    // the prefix stays empty and the series is named in the FROM clause instead.
    const QString series =
        onSqlite() ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < ") +
                         QString::number(count) + QStringLiteral(") ")
                   : QString();
    const QString from = onSqlite() ? QStringLiteral(" FROM n")
                                    : QStringLiteral(" FROM generate_series(1, ") +
                                          QString::number(count) + QStringLiteral(") AS n(i)");
    // A failure is reported with the table name, which leaves `exitCode` nonzero for every later
    // fill.
    QSqlQuery q(db::Database::connection());
    if (!q.exec(series + QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns +
                QStringLiteral(") SELECT ") + expressions + from))
        fail(table + QStringLiteral(": ") + q.lastError().text());
}

QString n(long long value) {
    return QString::number(value);
}

// The columns of member number `m` (0-based) that other tables copy.
QString cardOf(const QString& m) {
    // Member 42 gets card M00000042. Members, ledger rows and visits all build the code with this
    // expression, so the generated codes join across tables.
    return QStringLiteral("'M' || ") + pad(m, 8);
}
QString kindOf(const QString& m) {
    // The result comes from the last digit of the member number: 0–6 gives '1', 7–8 gives '2', 9
    // gives '3'. For example, member 17 gets '2'.
    return QStringLiteral("CASE WHEN (%1) % 10 < 7 THEN '1' WHEN (%1) % 10 < 9 THEN '2' ELSE '3' "
                          "END")
        .arg(m);
}
QString cardTypeOf(const QString& m) {
    // The card type is picked by (m % 5) + 1, which is one of the five numbers that the
    // `HY_CardType` fill passes to the same `codeOf`. Every member's card type therefore exists.
    return codeOf(QStringLiteral("T"), QStringLiteral("((%1) % 5 + 1)").arg(m));
}
// Names begin with one of eight family names, so that a name prefix finds an eighth of them.
QString nameOf(const QString& m) {
    // Member m takes character m % 8 + 1 of the eight-character list, so members 0 and 8 share the
    // first family name.
    return QStringLiteral("substr('张王李赵刘陈杨黄', (%1) % 8 + 1, 1) || ").arg(m) +
           codeOf(QStringLiteral("会员"), m);
}

void fillMembers(int members, const QString& since) {
    // Exactly five card types are written here, matching the five values that `cardTypeOf` can
    // produce.
    fill(QStringLiteral("HY_CardType"), QStringLiteral("CardTypeCode, CardTypeName, OrderID"),
         codeOf(QStringLiteral("T"), QStringLiteral("i")) + QStringLiteral(", ") +
             codeOf(QStringLiteral("卡类"), QStringLiteral("i")) + QStringLiteral(", i"),
         5);
    // Members are numbered from 0 while the series starts at 1, so the first card is M00000000.
    const QString m = QStringLiteral("(i - 1)");
    // Every fiftieth member has status '3'. Sex alternates between '2' and '1'. The mobile is 11
    // characters and the ID number 18. Card dates repeat every 730 members, and end dates fall 365
    // days after the start.
    fill(QStringLiteral("HY_Member"),
         QStringLiteral("CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, MemberName, "
                        "Sex, Mobile, IDNumber, CardYuE, CardTime, CardJiFen, FkDate, "
                        "CardStartDate, CardEndDate, LastXFDateTime, CreateUser, CreateDateTime"),
         cardOf(m) + QStringLiteral(", ") + cardOf(m) + QStringLiteral(", ") + kindOf(m) +
             QStringLiteral(", ") + cardTypeOf(m) +
             QStringLiteral(", CASE WHEN i % 50 = 0 THEN '3' ELSE '1' END, ") + nameOf(m) +
             QStringLiteral(", CASE WHEN i % 2 = 0 THEN '1' ELSE '2' END, '13' || ") + pad(m, 9) +
             QStringLiteral(", '110101' || ") + pad(m, 12) + QStringLiteral(", 1000, 20, 100, ") +
             dateAfter(since, QStringLiteral("(i % 730)")) + QStringLiteral(", ") +
             dateAfter(since, QStringLiteral("(i % 730)")) + QStringLiteral(", ") +
             dateAfter(since, QStringLiteral("(i % 730 + 365)")) + QStringLiteral(", ") +
             stampAfter(since, QStringLiteral("(i % 730)"), n(3600)) +
             QStringLiteral(", 'admin', ") +
             stampAfter(since, QStringLiteral("(i % 730)"), QStringLiteral("0")),
         members);
}

// The ledger of the two years since `since`, written day after day as the desks append it.
void fillLedger(int rows, int members, const QString& since) {
    // This is the number of rows per day, rounded up, so the rows cover at most 730 days. For
    // example, 1,000,000 rows gives (1,000,000 + 729) / 730 = 1370 per day, and the last row falls
    // on day 729, which is `today`.
    const int perDay = std::max(1, (rows + 729) / 730);
    const QString day = QStringLiteral("((i - 1) / %1)").arg(perDay);
    // Stepping by 7 reaches every member only when the member count is not a multiple of 7.
    // Otherwise rows go to one member in seven.
    const QString m = QStringLiteral("(i * 7 % %1)").arg(members);
    // Voucher numbers follow i, and so do dates, so voucher numbers never fall as dates advance.
    // Every fifth row is a recharge of 100 with 10 given; the others spend 20.
    fill(QStringLiteral("HY_Cardio"),
         QStringLiteral("vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
                        "lCardYuE, AddMoney, ZsMoney, CardYuE, AddShipFree, BanCiCode, "
                        "CreateUser, CreateDateTime"),
         QStringLiteral("'L' || ") + pad(QStringLiteral("i"), 10) + QStringLiteral(", ") +
             dateAfter(since, day) +
             QStringLiteral(", CASE WHEN i % 5 = 0 THEN 'CZ' ELSE 'XF' END, ") + cardOf(m) +
             QStringLiteral(", ") + kindOf(m) + QStringLiteral(", ") + cardTypeOf(m) +
             QStringLiteral(", 1000, CASE WHEN i % 5 = 0 THEN 100 ELSE -20 END, "
                            "CASE WHEN i % 5 = 0 THEN 10 ELSE 0 END, 1000, 0, '01', 'admin', ") +
             stampAfter(since, day, QStringLiteral("(i % 46800)")),
         rows);
}

void fillItemsAndStock(const QString& since) {
    // Ten item types, coded 01..10. Item i belongs to type (i % 10) + 1.
    fill(QStringLiteral("Sp_ItemType"), QStringLiteral("ItemTypeCode, ItemTypeName, OrderID"),
         pad(QStringLiteral("i"), 2) + QStringLiteral(", ") +
             codeOf(QStringLiteral("类别"), QStringLiteral("i")) + QStringLiteral(", i"),
         10);
    db::execute(QStringLiteral("INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('01', '个')"));
    fill(QStringLiteral("Sp_ItemDetail"),
         QStringLiteral("ItemTypeCode, ItemCode, ItemName, mnemonicCode, UnitCode, price, "
                        "CbPrice, isJRKC, OrderID"),
         pad(QStringLiteral("(i % 10 + 1)"), 2) + QStringLiteral(", 'I' || ") +
             pad(QStringLiteral("i"), 4) + QStringLiteral(", ") +
             codeOf(QStringLiteral("项目"), QStringLiteral("i")) + QStringLiteral(", ") +
             codeOf(QStringLiteral("XM"), QStringLiteral("i")) +
             QStringLiteral(", '01', 20, 8, 'y', i"),
         kItems);
    db::execute(QStringLiteral("INSERT INTO Sp_store (storeCode, storeName) VALUES ('01', "
                               "'总仓'), ('02', '前台仓')"));
    // Each store holds all 2,000 items, giving 4,000 stock rows in all.
    for (const char* store : {"01", "02"})
        fill(QStringLiteral("Sp_stock"),
             QStringLiteral("ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, kcPrice"),
             QStringLiteral("'I' || ") + pad(QStringLiteral("i"), 4) +
                 QStringLiteral(", '%1', '', 100, 800, 8").arg(QLatin1String(store)),
             kItems);
    // A year of documents of every kind, five lines each, with their journal rows.
    const QString day = QStringLiteral("((i - 1) * 365 / %1)").arg(kStockDocuments);
    // The document kind is one of seven two-character codes, picked by i % 7. Documents and their
    // journal rows both use this expression, so they agree. Their day, (i − 1) × 365 / 3000, runs
    // from 0 to 364.
    const QString kind = QStringLiteral("substr('E1F1F2E2PKPYTO', (i % 7) * 2 + 1, 2)");
    fill(QStringLiteral("Sp_mio"),
         QStringLiteral("vouCode, bill_no, vouDate, storeCode, StoreSpaceCode, shUser, "
                        "CreateUser, CreateDateTime"),
         QStringLiteral("'SD' || ") + pad(QStringLiteral("i"), 10) + QStringLiteral(", ") + kind +
             QStringLiteral(", ") + dateAfter(since, day) +
             QStringLiteral(", CASE WHEN i % 2 = 0 THEN '01' ELSE '02' END, '', 'admin', "
                            "'admin', ") +
             stampAfter(since, day, QStringLiteral("(i % 3600)")),
         kStockDocuments);
    // Each pass adds one line to every document, so five passes give five lines per document.
    for (int k = 0; k < 5; ++k) {
        // For document 1, passes 0..4 pick I0006..I0010. The five lines of a document always name
        // five different items.
        const QString item = QStringLiteral("'I' || ") +
                             pad(QStringLiteral("((i * 5 + %1) % %2 + 1)").arg(k).arg(kItems), 4);
        fill(QStringLiteral("Sp_mioDetail"),
             QStringLiteral("vouCode, ItemCode, price, number, payMoney"),
             QStringLiteral("'SD' || ") + pad(QStringLiteral("i"), 10) + QStringLiteral(", ") +
                 item + QStringLiteral(", 8, 10, 80"),
             kStockDocuments);
        // Each journal row mirrors the detail line from the same pass: same date, kind, document,
        // store and item.
        fill(QStringLiteral("Sp_StockMove"),
             QStringLiteral("MoveDate, MoveKind, vouCode, storeCode, StoreSpaceCode, ItemCode, "
                            "MoveNumber, MoveMoney, MoveUser"),
             dateAfter(since, day) + QStringLiteral(", ") + kind + QStringLiteral(", 'SD' || ") +
                 pad(QStringLiteral("i"), 10) +
                 QStringLiteral(", CASE WHEN i % 2 = 0 THEN '01' ELSE '02' END, '', ") + item +
                 QStringLiteral(", 10, 80, 'admin'"),
             kStockDocuments);
    }
}

// Staff in one department, each with ten leaves over the year.
void fillStaff(const QString& since) {
    db::execute(QStringLiteral("INSERT INTO HR_sec (secCode, secName, parentSecCode) VALUES "
                               "('01', '公司', NULL), ('0101', '前台部', '01')"));
    db::execute(QStringLiteral(
        "INSERT INTO HR_PersonnelType (pnlTypeCode, pnlTypeName) VALUES ('01', '正式')"));
    db::execute(QStringLiteral("INSERT INTO HR_zw (zwCode, zwName) VALUES ('01', '教练')"));
    db::execute(
        QStringLiteral("INSERT INTO HR_leaveType (lvTypeCode, lvTypeName) VALUES ('01', '事假')"));
    // Codes run P000..P199, from i − 1 padded to three digits, so they match the codes that order
    // lines and leaves compute.
    fill(QStringLiteral("HR_Personnel"),
         QStringLiteral("pnl, pname, secCode, pnlTypeCode, zwCode, Sex, Mobile, isBlacklist, "
                        "CreateDateTime"),
         QStringLiteral("'P' || ") + pad(QStringLiteral("(i - 1)"), 3) + QStringLiteral(", ") +
             codeOf(QStringLiteral("员工"), QStringLiteral("i")) +
             QStringLiteral(", '0101', '01', '01', '1', '139' || ") + pad(QStringLiteral("i"), 8) +
             QStringLiteral(", 'n', ") +
             stampAfter(since, QStringLiteral("0"), QStringLiteral("0")),
         kStaff);
    // Integer division happens first. Leaves 1..200 fall on day 0, the next 200 on day 36, and so
    // on up to day 324. Each person gets one leave in every block, ending the next day.
    const QString day = QStringLiteral("((i - 1) / %1 * 36)").arg(kStaff);
    fill(QStringLiteral("HR_perleave"),
         QStringLiteral("lvDate, pnl, lvTypeCode, lvStatus, lvBegDate, lvEndDate, "
                        "CreateDateTime"),
         dateAfter(since, day) + QStringLiteral(", 'P' || ") +
             pad(QStringLiteral("((i - 1) % %1)").arg(kStaff), 3) +
             QStringLiteral(", '01', '1', ") + dateAfter(since, day) + QStringLiteral(", ") +
             dateAfter(since, day + QStringLiteral(" + 1")) + QStringLiteral(", ") +
             stampAfter(since, day, QStringLiteral("0")),
         kStaff * 10);
}

// A year of visits, each a bill checked out an hour later with three order lines, paid in cash
// or by card; voucher numbers rise with their dates.
void fillVisits(int perYear, int members, const QString& since) {
    // This is the number of visits per day, rounded up. For example, 200,000 visits a year gives
    // (200,000 + 364) / 365 = 548 per day.
    const int perDay = std::max(1, (perYear + 364) / 365);
    const QString day = QStringLiteral("((i - 1) / %1)").arg(perDay);
    // A day's visits are spaced evenly over its first 43,200 seconds. With 548 a day, 43,200 / 548
    // = 78 s apart. Above 43,200 visits a day the integer spacing becomes 0, and they all share
    // one second.
    const QString second = QStringLiteral("((i - 1) % %1 * %2)").arg(perDay).arg(43200 / perDay);
    const QString out = QStringLiteral("(%1 + 3600)").arg(second);
    // Stepping by 13 reaches every member only when the member count is not a multiple of 13.
    const QString m = QStringLiteral("(i * 13 % %1)").arg(members);
    const QString bill = QStringLiteral("'KD' || ") + pad(QStringLiteral("i"), 10);
    // The bill, the checkout and the order lines all share i. `ckvouCode` and `opvouCode`
    // therefore link each open order to its checkout in both directions.
    const QString checkout = QStringLiteral("'JZ' || ") + pad(QStringLiteral("i"), 10);
    const QString opened = stampAfter(since, day, second);
    const QString closed = stampAfter(since, day, out);
    fill(QStringLiteral("SY_OpenOrder"),
         QStringLiteral("vouCode, vouDate, vouType, Status, CardCode, MemberName, MemberType, "
                        "CardTypeCode, ShouPaiCode, NumOfPeople, BanCiCode, CreateUser, "
                        "CreateDateTime, isCancel, isLC, LCDateTime, isCheckOut, CheckOutUser, "
                        "CheckOutDateTime, CheckBanCiCode, ckvouCode"),
         bill + QStringLiteral(", ") + opened + QStringLiteral(", '01', '1', ") + cardOf(m) +
             QStringLiteral(", ") + nameOf(m) + QStringLiteral(", ") + kindOf(m) +
             QStringLiteral(", ") + cardTypeOf(m) + QStringLiteral(", ") +
             codeOf(QStringLiteral("S"), QStringLiteral("(i % 500)")) +
             QStringLiteral(", 1, '01', 'admin', ") + opened + QStringLiteral(", 'n', 'y', ") +
             closed + QStringLiteral(", 'y', 'admin', ") + closed + QStringLiteral(", '01', ") +
             checkout,
         perYear);
    // Three lines at 20 make 60, so the money columns, `RealMoney` and the single payment all
    // agree.
    fill(QStringLiteral("SY_CheckOrder"),
         QStringLiteral("vouCode, vouDate, opvouCode, CardCode, MemberType, CardTypeCode, "
                        "ItemMoney, ItemMoneyisGive, ItemDiscountMoney, HWFTotal, TotalMoney, "
                        "TotalMoneyTotalDiscountMoney, LtGiveMoney, DiscountTotal, YaJiMoney, "
                        "RealMoney, BanCiCode, CheckOutUser, CheckOutDateTime, CreateUser, "
                        "CreateDateTime, isCheckOut"),
         checkout + QStringLiteral(", ") + closed + QStringLiteral(", ") + bill +
             QStringLiteral(", ") + cardOf(m) + QStringLiteral(", ") + kindOf(m) +
             QStringLiteral(", ") + cardTypeOf(m) +
             QStringLiteral(", 60, 0, 0, 0, 60, 0, 0, 0, 0, 60, '01', 'admin', ") + closed +
             QStringLiteral(", 'admin', ") + closed + QStringLiteral(", 'y'"),
         perYear);
    // Line k of visit i gets voucher `D`, then i padded to ten digits, then k. Its item is ((i × 7
    // + k) % 2000) + 1, so the three lines of a visit name three different items.
    for (int k = 1; k <= 3; ++k)
        fill(QStringLiteral("SY_OrderDetail"),
             QStringLiteral("kvouCode, vouCode, ItemCode, UnitCode, number, Itemprice, price, "
                            "MoneyTotal, isGive, isCancel, SalePnl, BanCiCode, CreateUser, "
                            "CreateDateTime, isCheckOut, CheckOutUser, CheckOutDateTime, "
                            "CheckBanCiCode, ckvouCode"),
             QStringLiteral("'D' || ") + pad(QStringLiteral("i"), 10) +
                 QStringLiteral(" || '%1', ").arg(k) + bill + QStringLiteral(", 'I' || ") +
                 pad(QStringLiteral("((i * 7 + %1) % %2 + 1)").arg(k).arg(kItems), 4) +
                 QStringLiteral(", '01', 1, 20, 20, 20, 'n', 'n', 'P' || ") +
                 pad(QStringLiteral("(i % %1)").arg(kStaff), 3) +
                 QStringLiteral(", '01', 'admin', ") + opened + QStringLiteral(", 'y', 'admin', ") +
                 closed + QStringLiteral(", '01', ") + checkout,
             perYear);
    // Every fourth visit is paid by stored-value card and the rest in cash, one payment row per
    // checkout.
    fill(QStringLiteral("SY_CheckDetail"),
         QStringLiteral("vouCode, CheckoutTypeCode, CheckoutMoney"),
         checkout + QStringLiteral(", CASE WHEN i % 4 = 0 THEN 'CzCard' ELSE 'Cash' END, 60"),
         perYear);
}

void analyze() {
    // PostgreSQL does not allow VACUUM inside a transaction block, so `fillClub` calls this only
    // outside its transactions.
    db::execute(onSqlite() ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
}

} // namespace

void fillClub(const ClubSize& size, const QDate& today) {
    QElapsedTimer t;
    t.start();
    // Today minus 729 days gives 730 calendar days including today, which matches the 730-day
    // spread of members and the ledger. `oneYear` gives the 365 days used by the one-year fills.
    const QString twoYears = today.addDays(-729).toString(Qt::ISODate);
    const QString oneYear = today.addDays(-364).toString(Qt::ISODate);
    {
        // All fills share this one transaction, so after a failure the later fills return at once
        // instead of adding rows.
        db::Transaction tx;
        fillMembers(size.members, twoYears);
        fillLedger(size.ledgerRows, size.members, twoYears);
        fillItemsAndStock(oneYear);
        fillStaff(oneYear);
        fillVisits(size.checkoutsPerYear, size.members, oneYear);
        tx.commit();
    }
    std::printf("filled %d members, %d ledger rows, %d visits and checkouts in %.0f ms\n",
                size.members, size.ledgerRows, size.checkoutsPerYear, double(t.elapsed()));
    t.restart();
    // Statistics are gathered before the sums are rebuilt, so the rebuild queries over the new
    // rows are planned with the new row counts.
    analyze();
    {
        // The rows were written straight into their tables: their sums are worked out as an
        // upgrade of an existing database does.
        db::Transaction sums;
        // Rows written straight into their tables skipped whatever keeps these sums up to date, so
        // all three sums are rebuilt together in one transaction.
        orderdesk::rebuildCheckoutDaySums();
        rebuildCardLedgerDaySums();
        rebuildCardLedgerMonths();
        sums.commit();
    }
    // Gathering statistics again covers the sum tables that were just rebuilt.
    analyze();
    std::printf("day and month sums worked out in %.0f ms\n", double(t.elapsed()));
    std::fflush(stdout);
}

} // namespace vadu::bench
