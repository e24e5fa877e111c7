/*
 * Checks, against a fresh test database per case, how stock documents, their lines, stock-takes
 * and supplier quotes are refused or accepted. Each case builds its own TestDatabase fixture,
 * seeds the stock and partners, fills an input struct and compares the check's refusal text, where
 * an empty text means the check passed. The write tests then save, reprice and delete lines and
 * documents, and read totals back from the tables. The last test audits receipts and requires
 * every stored amount to be whole cents.
 */
#include "StockFixtures.h"
#include "db/Sql.h"
#include "stock/documents/DocumentChecks.h"
#include "stock/documents/DocumentWrites.h"
#include "stock/movement/StockDocuments.h"
#include "stock/stocktake/StockTakeChecks.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu;
using namespace vadu::stock;

namespace {

// Seeds one supplier S1, one department 01 and a PY document X1 holding one A001 line at 1 x 1. X1
// serves as another kind's number in the header checks and as the document whose A001 line the
// line checks collide with.
void seedPartners() {
    test::seedStock();
    db::execute("INSERT INTO Sp_Supplier (supCode, supName, supTypeCode) VALUES ('S1', '华联', "
                "'01')");
    db::execute("INSERT INTO HR_sec (secCode, secName, parentSecCode) VALUES ('01', '前台', '')");
    test::addDocument("X1", "PY", QDate(2026, 3, 1), {{"A001", 1, 1}});
}

// A Check that tests true carries a refusal, so a passing check maps to an empty string, matching
// the empty expected texts in the tables.
QString textOf(const framework::Check& c) {
    return c ? c->text : QString();
}

} // namespace

class TstStockDocumentChecks : public QObject {
    Q_OBJECT

private slots:
    // Header checks in their order; a refusal names the kind's labels.
    void headerChecks_data() {
        QTest::addColumn<QString>("kind");
        // Missing trailing fields read as empty, because headerChecks takes them with
        // QStringList::value; "d" in the date field means a date was given.
        QTest::addColumn<QString>("fields"); // number|date|store|space|store1|space1|sup|sec|mode
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("no number") << "E1" << "||01||||S1||" << "请输入入库单号!";
        QTest::newRow("no number, transfer") << "TO" << "||01||||||" << "请输入调拨单号!";
        QTest::newRow("no date") << "E1" << "N1||01||||S1||" << "请输入日期!";
        QTest::newRow("no store") << "PK" << "N1|d|||||||" << "请输入仓库编码!";
        QTest::newRow("no store, transfer") << "TO" << "N1|d|||||||" << "请输入调入仓库编码!";
        QTest::newRow("unknown store") << "PK" << "N1|d|09||||||" << "仓库编码[09]不存在,请查证!";
        QTest::newRow("space of another store") << "PK" << "N1|d|01|0201|||||" << "仓位编码[0201]不存在,请查证!";
        QTest::newRow("no supplier") << "E1" << "N1|d|01||||||" << "请输入供应商!";
        QTest::newRow("unknown supplier") << "F1" << "N1|d|01||||S9||" << "供应商编码[S9]不存在,请查证!";
        QTest::newRow("no department") << "F2" << "N1|d|01||||||" << "请输入部门!";
        QTest::newRow("unknown department") << "E2" << "N1|d|01|||||09|" << "部门编码[09]不存在,请查证!";
        QTest::newRow("no source") << "TO" << "N1|d|02||||||" << "请输入调出仓库编码!";
        QTest::newRow("source space of another store") << "TO" << "N1|d|02||01|0201|||" << "调出仓位编码[0201]不存在,请查证!";
        // X1 already exists as a PY document, so an E1 header typed with that number is refused
        // even though the kind differs.
        QTest::newRow("another kind's number") << "E1" << "X1|d|01|0101|||S1||" << "[X1]不能建立重复数据,请查证!";
        // On edit the old number equals the typed one, so the duplicate check must let a document
        // keep its own number.
        QTest::newRow("own number on edit") << "PY" << "X1|d|01||||||edit" << "";
        QTest::newRow("transfer passes") << "TO" << "N1|d|02|0201|01|0101|||" << "";
        QTest::newRow("department passes") << "F2" << "N1|d|01|||||01|" << "";
        // clang-format on
    }
    void headerChecks() {
        QFETCH(QString, kind);
        QFETCH(QString, fields);
        QFETCH(QString, text);
        test::TestDatabase fixture;
        seedPartners();
        // Splitting on '|' yields nine fields; value() returns an empty QString for any index past
        // the end.
        const QStringList p = fields.split('|');
        DocumentHeaderInput in;
        in.vouCode = p.value(0);
        in.hasDate = p.value(1) == "d";
        in.store = p.value(2);
        in.space = p.value(3);
        in.store1 = p.value(4);
        in.space1 = p.value(5);
        in.supCode = p.value(6);
        in.secCode = p.value(7);
        in.inserting = p.value(8) != "edit";
        // Only edits carry an old number; inserts leave it empty so every existing number counts
        // as taken.
        in.oldVouCode = in.inserting ? QString() : in.vouCode;
        // The result of stockDocumentKind is dereferenced directly, so every kind code used in the
        // table must resolve to a kind.
        QCOMPARE(textOf(checkDocumentHeader(*stockDocumentKind(kind), in)), text);
    }

    // Line checks: item, stock goods, price, quantity, the item once; 0 passes.
    void lineChecks_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("oldItem");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("text");
        // A null QVariant stands for a cell left empty, which must give the "enter a price" or
        // "enter a quantity" refusal rather than a parse error.
        const QVariant none;
        // clang-format off
        QTest::newRow("no item") << "" << "" << QVariant(1.0) << QVariant(1.0) << "请输入项目编码!";
        QTest::newRow("not stock goods") << "Z9" << "" << QVariant(1.0) << QVariant(1.0) << "项目编码[Z9]不存在,请查证!";
        QTest::newRow("no price") << "B002" << "" << none << QVariant(1.0) << "请输入价格!";
        QTest::newRow("no quantity") << "B002" << "" << QVariant(1.0) << none << "请输入数量!";
        QTest::newRow("item twice") << "A001" << "" << QVariant(1.0) << QVariant(1.0) << "[A001]不能建立重复数据,请查证!";
        QTest::newRow("changed to an item present") << "A001" << "B002" << QVariant(1.0) << QVariant(1.0) << "[A001]不能建立重复数据,请查证!";
        QTest::newRow("unchanged line") << "A001" << "A001" << QVariant(2.0) << QVariant(1.0) << "";
        QTest::newRow("zero price and quantity") << "B002" << "" << QVariant(0.0) << QVariant(0.0) << "";
        // clang-format on
        // Typed texts are read by the one parse of typed numbers, whatever the engine made of
        // the cell; a number read back is checked against the range.
        const QVariant one(1.0);
        // Each typed text yields two rows, one as price and one as quantity, and both expect the
        // refusal that quotes the text back unchanged.
        for (const char* t : {"nan", "inf", "-inf", "1e308", "1e12", "7e", "0x10", "1,5"}) {
            QTest::newRow(qPrintable(QStringLiteral("price ") + t))
                << "B002"
                << "" << QVariant(QString(t)) << one
                << QStringLiteral("[价格]中输入的[%1]不是有效的数值,请重新输入!").arg(t);
            QTest::newRow(qPrintable(QStringLiteral("quantity ") + t))
                << "B002"
                << "" << one << QVariant(QString(t))
                << QStringLiteral("[数量]中输入的[%1]不是有效的数值,请重新输入!").arg(t);
        }
        // clang-format off
        QTest::newRow("price 0.005") << "B002" << "" << QVariant(QString("0.005")) << one << "[价格]最多只能有2位小数,请重新输入!";
        // The text parses as a number but lies outside the -9999999.99 to 9999999.99 range, so it
        // gets the range refusal, not the parse refusal.
        QTest::newRow("quantity twelve digits")
            << "B002"
            << "" << one << QVariant(QString("1000000000000"))
            << "[数量]只能在-9999999.99到9999999.99之间,请重新输入!";
        // A blank-padded number and a full-width digit must both pass, so the typed-number parse
        // trims blanks and accepts full-width digits.
        QTest::newRow("typed blanks and full-width")
            << "B002"
            << "" << QVariant(QString(" 7 ")) << QVariant(QStringLiteral("\uFF13")) << "";
        // A NaN or infinite double reaches the check as a number, not text, so its refusal names
        // only the column, with no typed text.
        QTest::newRow("NaN number") << "B002" << "" << QVariant(std::nan("")) << one << "[价格]不是有效的数值,请重新输入!";
        QTest::newRow("infinite number")
            << "B002"
            << "" << one << QVariant(std::numeric_limits<double>::infinity())
            << "[数量]不是有效的数值,请重新输入!";
        // clang-format on
    }
    void lineChecks() {
        QFETCH(QString, item);
        QFETCH(QString, oldItem);
        QFETCH(QVariant, price);
        QFETCH(QVariant, number);
        QFETCH(QString, text);
        test::TestDatabase fixture;
        seedPartners();
        // The line counts as inserted when no old item is given. X1 already holds A001, which is
        // why a new A001 line, or B002 edited to A001, is refused.
        DocumentLineInput in{"Sp_mioDetail", "X1", oldItem.isEmpty(), item, oldItem, price,
                             number,         true};
        QCOMPARE(textOf(checkDocumentLine(in)), text);
    }

    // A non-empty shUser marks the header as audited; the check is made before and after setting
    // it.
    void auditedHeaderRefusesEdits() {
        test::TestDatabase fixture;
        seedPartners();
        QVERIFY(!checkNotAudited("Sp_mio", "X1"));
        db::execute("UPDATE Sp_mio SET shUser='boss' WHERE vouCode='X1'");
        QCOMPARE(textOf(checkNotAudited("Sp_mio", "X1")), QStringLiteral("已审核不能编辑"));
    }

    // Line writes keep the header total and refuse a document audited meanwhile; a header
    // goes with its lines.
    void writesRecheckTheAudit() {
        test::TestDatabase fixture;
        seedPartners();
        auto total = [] {
            return db::scalar("SELECT PayMoney FROM Sp_mio WHERE vouCode='X1'").toDouble();
        };
        // X1 starts at 1 x 1 = 1. Adding B002 at 4.5 x 2 makes 1 + 9 = 10, repricing B002 to 4
        // gives 1 + 8 = 9, and deleting A001 leaves 8.
        QCOMPARE(saveDocumentLine({"X1", "", "B002", 4.5, 2, ""}).message(), QString());
        QCOMPARE(total(), 10.0);
        QCOMPARE(saveDocumentLine({"X1", "B002", "B002", 4, 2, "改价"}).message(), QString());
        QCOMPARE(total(), 9.0);
        QCOMPARE(deleteDocumentLine("X1", "A001").message(), QString());
        QCOMPARE(total(), 8.0);
        // Once audited, line saves, line deletes and the document delete must all be refused, even
        // though the header was read as unaudited earlier.
        db::execute("UPDATE Sp_mio SET shUser='boss' WHERE vouCode='X1'");
        QCOMPARE(saveDocumentLine({"X1", "", "A001", 1, 1, ""}).message(),
                 QStringLiteral("已审核不能编辑"));
        QCOMPARE(deleteDocumentLine("X1", "B002").message(), QStringLiteral("已审核不能删除"));
        QCOMPARE(deleteDocument("Sp_mio", "X1").message(), QStringLiteral("已审核不能删除"));
        db::execute("UPDATE Sp_mio SET shUser='' WHERE vouCode='X1'");
        // Clearing shUser allows the delete, and the following count shows the document's lines
        // went with it.
        QCOMPARE(deleteDocument("Sp_mio", "X1").message(), QString());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_mioDetail").toInt(), 0);

        // A stock-take with shUser set counts as already posted and must refuse deletion until
        // shUser is cleared.
        db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode, shUser) VALUES "
                    "(:d, '01', '', 'boss')",
                    {{"d", db::toDbDate(QDate(2026, 3, 1))}});
        QCOMPARE(deleteStockTake(QDate(2026, 3, 1), "01").message(),
                 QStringLiteral("已盘点不能删除"));
        db::execute("UPDATE Sp_TakeStock SET shUser=''");
        QCOMPARE(deleteStockTake(QDate(2026, 3, 1), "01").message(), QString());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_TakeStock").toInt(), 0);
    }

    // Stock-take checks: date, store, space of that store, one per date and store.
    void stockTakeChecks_data() {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("space");
        QTest::addColumn<QString>("text");
        const QDate d(2026, 3, 1);
        // clang-format off
        QTest::newRow("no date") << true << QDate() << "01" << "" << "请输入盘点日期!";
        QTest::newRow("no store") << true << d << "" << "" << "请输入仓库编码!";
        QTest::newRow("unknown store") << true << d << "09" << "" << "仓库编码[09]不存在,请查证!";
        QTest::newRow("space of another store") << true << d << "01" << "0201" << "仓位编码[0201]不存在,请查证!";
        // The space differs but the date and store match an existing take, so uniqueness is per
        // date and store only.
        QTest::newRow("same date and store") << true << d << "01" << "0101" << "[2026-03-01->01]不能建立重复数据,请查证!";
        QTest::newRow("same date, other store") << true << d << "02" << "" << "";
        // The take's original date and store are the last two fields of StockTakeInput, so
        // re-saving a take unchanged must not collide with itself.
        QTest::newRow("re-saved unchanged") << false << d << "01" << "" << "";
        // Moving the take onto the date and store of the second seeded take collides with that
        // row.
        QTest::newRow("moved onto another") << false << QDate(2026, 3, 2) << "02" << "" << "[2026-03-02->02]不能建立重复数据,请查证!";
        // clang-format on
    }
    void stockTakeChecks() {
        QFETCH(bool, inserting);
        QFETCH(QDate, date);
        QFETCH(QString, store);
        QFETCH(QString, space);
        QFETCH(QString, text);
        test::TestDatabase fixture;
        seedPartners();
        db::execute(
            "INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES (:d, "
            "'01', ''), (:d2, '02', '')",
            {{"d", db::toDbDate(QDate(2026, 3, 1))}, {"d2", db::toDbDate(QDate(2026, 3, 2))}});
        // The final two fields give the original key an edited take is compared against; the
        // fixture seeds takes for 01 and 02 on consecutive days.
        StockTakeInput in{inserting, date, store, space, QDate(2026, 3, 1), "01"};
        QCOMPARE(textOf(checkStockTake(in)), text);
    }

    // Orders take the supplier's latest audited quote and its minimum quantities.
    void latestQuoteAndMinimum() {
        test::TestDatabase fixture;
        seedPartners();
        QCOMPARE(latestAuditedQuote("S1"), QString());
        // BJ2 is the newest but unaudited and BJ3 is audited but older, so only BJ1 should be
        // picked as the latest audited quote.
        const struct {
            const char* vou;
            QDate date;
            bool audited;
        } quotes[] = {{"BJ1", QDate(2026, 3, 1), true},
                      {"BJ2", QDate(2026, 3, 5), false},
                      {"BJ3", QDate(2026, 2, 1), true}};
        for (const auto& q : quotes) {
            db::execute(
                "INSERT INTO Sp_SupPrice (vouCode, quoteDate, supCode, shUser) VALUES "
                "(:v, :d, 'S1', :u)",
                {{"v", q.vou}, {"d", db::toDbDate(q.date)}, {"u", q.audited ? "admin" : ""}});
            db::execute("INSERT INTO Sp_SupPriceDetail (vouCode, ItemCode, price, Minimum) VALUES "
                        "(:v, 'A001', 2, 10), (:v2, 'B002', 4, 0)",
                        {{"v", q.vou}, {"v2", q.vou}});
        }
        QCOMPARE(latestAuditedQuote("S1"), QStringLiteral("BJ1"));
        // A001 has minimum 10 in BJ1, so 9 is refused and 10 passes. B002's minimum of 0 never
        // refuses, and an empty quote number skips the check.
        QCOMPARE(textOf(checkOrderMinimum("BJ1", "A001", 9)),
                 QStringLiteral("采购数量【9】小于供应商的最小采购量【10】!"));
        QCOMPARE(textOf(checkOrderMinimum("BJ1", "A001", 10)), QString());
        QCOMPARE(textOf(checkOrderMinimum("BJ1", "B002", 1)), QString());
        QCOMPARE(textOf(checkOrderMinimum("", "A001", 1)), QString());
    }

    // Line amounts, document totals and the stock value they move are stored in whole cents:
    // 3 at 3.335 is 10.01, ten lines of 0.10 total 1.00, three receipts of 0.10 leave 0.30.
    void amountsInWholeCents_data() {
        QTest::addColumn<QString>("documents"); // documents split by '|', lines "item:price:number"
        QTest::addColumn<double>("firstTotal");
        QTest::addColumn<double>("stockValue"); // of every item at store 01
        QStringList tenLines;
        for (int i = 1; i <= 10; ++i)
            tenLines << QStringLiteral("T%1:0.10:1").arg(i, 2, 10, QLatin1Char('0'));
        // 3 x 3.335 = 10.005, which must be stored as 10.01 in the line, the document total and
        // the stock value alike.
        QTest::newRow("3 x 3.335") << "A001:3.335:3" << 10.01 << 10.01;
        QTest::newRow("ten lines of 0.10") << tenLines.join(' ') << 1.0 << 1.0;
        QTest::newRow("0.10 received three times")
            << "A001:0.10:1|A001:0.10:1|A001:0.10:1" << 0.10 << 0.30;
    }
    void amountsInWholeCents() {
        QFETCH(QString, documents);
        QFETCH(double, firstTotal);
        QFETCH(double, stockValue);
        test::TestDatabase fixture;
        test::seedStock();
        // Adds the ten items T01 to T10 used by the ten-line row, with order ids 11 to 20.
        for (int i = 1; i <= 10; ++i)
            db::execute(
                "INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, "
                "price, CbPrice, isJRKC, isStop, OrderID) VALUES ('01', :i, '试', '01', "
                "1, 0, 'y', 'n', :o)",
                {{"i", QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'))}, {"o", 10 + i}});
        const QStringList docs = documents.split('|');
        for (int d = 0; d < docs.size(); ++d) {
            const QString vou = QStringLiteral("R%1").arg(d + 1);
            // Each document starts with no lines and gets them through saveDocumentLine, so its
            // total comes from the line writes before the audit moves stock.
            test::addDocument(vou, "E1", QDate(2026, 3, 1), {});
            for (const QString& line : docs[d].split(' ')) {
                const QStringList p = line.split(':');
                QCOMPARE(saveDocumentLine({vou, "", p[0], p[1].toDouble(), p[2].toDouble(), ""})
                             .message(),
                         QString());
            }
            QCOMPARE(auditStockDocument(vou, "admin", AuditMode::Audit).text(),
                     QStringLiteral("审核成功!"));
        }
        // Compares with == rather than a fuzzy compare, and prints 17 significant digits on
        // failure, so a stored 0.30000000000000004 fails.
        const auto exactly = [](const QString& sql, double expected) {
            const double stored = db::scalar(sql).toDouble();
            QVERIFY2(stored == expected, qPrintable(sql + " " + QString::number(stored, 'g', 17)));
        };
        exactly("SELECT PayMoney FROM Sp_mio WHERE vouCode='R1'", firstTotal);
        QStringList off;
        const std::pair<QString, QString> amounts[] = {{"Sp_mioDetail", "payMoney"},
                                                       {"Sp_mio", "PayMoney"},
                                                       {"Sp_stock", "kcMoney"},
                                                       {"Sp_StockMove", "MoveMoney"}};
        for (const auto& [table, column] : amounts) {
            db::Sql q(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
            q.exec();
            // A value is whole cents only when rounding it to two decimals gives back the same
            // double; each offending table, column and value is collected.
            while (q.next())
                if (const double v = q.value(0).toDouble(); std::round(v * 100) / 100 != v)
                    off << QStringLiteral("%1.%2 %3").arg(table, column).arg(v, 0, 'g', 17);
        }
        QCOMPARE(off, QStringList());
        double value = 0;
        db::Sql q("SELECT kcMoney FROM Sp_stock WHERE storeCode='01'");
        q.exec();
        while (q.next())
            value += q.value(0).toDouble();
        // The sum is rounded because adding stored cent values in double need not land exactly on
        // the expected cents.
        QCOMPARE(std::round(value * 100) / 100, stockValue);
    }
};

// Runs the test object through QTest without a GUI application.
QTEST_GUILESS_MAIN(TstStockDocumentChecks)
#include "tst_stock_document_checks.moc"
