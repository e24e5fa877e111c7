#include "framework/services/CardLedgerMonths.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/numbers/Money.h"
#include "framework/services/PendingPerTransaction.h"

#include <QStringList>
#include <map>
#include <utility>

namespace vadu {

void CardMovementSums::addRow(const QString& billNo, double addMoney, double zsMoney) {
    // The amounts are summed in whole cents, as the month's row stores them.
    const auto add = [this](Field f, double amount) {
        v[f] = framework::roundCents(v[f] + amount);
    };
    if (billNo == QLatin1String("CZ")) {
        v[CzRows] += 1;
        add(CzMoney, addMoney);
        add(CzGift, zsMoney);
    } else if (billNo == QLatin1String("ZZ")) {
        add(ZzMoney, addMoney);
    } else if (billNo == QLatin1String("XF")) {
        v[XfRows] += 1;
        add(XfMoney, addMoney);
    }
    add(AllMoney, addMoney);
}

QStringList cardMonthColumns(const QString& suffix) {
    QStringList columns;
    for (const char* c :
         {"CzRows", "CzMoney", "CzGift", "ZzMoney", "XfRows", "XfMoney", "AllMoney"})
        columns << QString::fromLatin1(c) + suffix;
    return columns;
}

namespace {

using CardMonth = std::pair<QString, QDate>; // card, month
using MonthSums = std::map<CardMonth, CardMovementSums>;

bool isCount(size_t field) {
    return field == CardMovementSums::CzRows || field == CardMovementSums::XfRows;
}

// The counts are whole numbers of rows: bound as integers, as their columns are.
QVariant bindable(const CardMovementSums& s, size_t field) {
    return isCount(field) ? QVariant(qint64(s.v[field])) : QVariant(s.v[field]);
}

// An amount figure's expression taken to whole cents; a count's as it is.
QString figureOf(size_t field, const QString& expression) {
    return isCount(field) ? expression : db::centsOf(expression);
}

// "A = A + :A, ..." for the month's movements, or for the figures before the month; the
// amounts summed to whole cents.
QString addAssignments(const QString& suffix) {
    const QStringList columns = cardMonthColumns(suffix);
    QStringList parts;
    for (size_t i = 0; i < size_t(columns.size()); ++i) {
        const QString& column = columns[qsizetype(i)];
        parts << column + QStringLiteral(" = ") +
                     (isCount(i) ? QStringLiteral("%1 + :%1").arg(column)
                                 : db::centsAdded(column, QLatin1Char(':') + column));
    }
    return parts.join(QStringLiteral(", "));
}

void bindSums(QVariantMap& binds, const CardMovementSums& s, const QString& suffix) {
    const QStringList columns = cardMonthColumns(suffix);
    for (size_t i = 0; i < s.v.size(); ++i)
        binds.insert(columns[int(i)], bindable(s, i));
}

// Every figure column: the month's movements, then the figures before it.
QString allFigureColumns() {
    return (cardMonthColumns() + cardMonthColumns(QStringLiteral("Before")))
        .join(QStringLiteral(", "));
}

QVariantMap keyBinds(const QString& card, const QDate& month) {
    return {{QStringLiteral("c"), card}, {QStringLiteral("m"), db::toDbDate(month)}};
}

// Adds to the month's movements of the card's row of `month`, the latest when `latestOnly`.
// Returns whether the row was there.
bool addToMonth(const QString& card, const QDate& month, const CardMovementSums& add,
                bool latestOnly) {
    // Run at every commit that posts to a card: the texts are put together once.
    static const QString update =
        QStringLiteral("UPDATE HY_CardioMonth SET %1 WHERE Month = :m AND CardCode = :c")
            .arg(addAssignments(QString()));
    static const QString updateLatest = update + QStringLiteral(" AND isLast = 'y'");
    QVariantMap binds = keyBinds(card, month);
    bindSums(binds, add, QString());
    return db::execute(latestOnly ? updateLatest : update, binds) > 0;
}

void insertMonth(const QString& card, const QDate& month, bool latest,
                 const CardMovementSums& movements, const CardMovementSums& before) {
    static const QString insert = [] {
        QStringList values;
        for (const QString& column :
             cardMonthColumns() + cardMonthColumns(QStringLiteral("Before")))
            values << QLatin1Char(':') + column;
        return QStringLiteral("INSERT INTO HY_CardioMonth (Month, CardCode, isLast, %1) VALUES "
                              "(:m, :c, :last, %2)")
            .arg(allFigureColumns(), values.join(QStringLiteral(", ")));
    }();
    QVariantMap binds = keyBinds(card, month);
    binds.insert(QStringLiteral("last"), latest ? QStringLiteral("y") : QStringLiteral("n"));
    bindSums(binds, movements, QString());
    bindSums(binds, before, QStringLiteral("Before"));
    db::execute(insert, binds);
}

CardMovementSums sumsOf(const QSqlRecord& row, int first) {
    CardMovementSums s;
    for (size_t i = 0; i < s.v.size(); ++i)
        s.v[i] = row.value(first + int(i)).toDouble();
    return s;
}

// Writes one card's additions of a month. Usually the card's latest month is that month and
// one update does it. Otherwise the card starts a month (rows for the months it skipped carry
// its figures on), or, when a desk's date runs behind the card's latest month, an earlier
// month takes the additions and every later month's figures before it grow by them.
void writeCardMonth(const QString& card, const QDate& month, const CardMovementSums& add) {
    if (addToMonth(card, month, add, true))
        return;
    const auto last = db::firstRow(
        QStringLiteral("SELECT Month, %1 FROM HY_CardioMonth WHERE CardCode = :c AND isLast = "
                       "'y'%2")
            .arg(allFigureColumns(), db::Database::dialect().forUpdate()),
        {{QStringLiteral("c"), card}});
    const CardMovementSums none;
    if (!last) {
        insertMonth(card, month, true, add, none);
        return;
    }
    const QDate lastMonth = db::readDate(last->value(0));
    if (lastMonth < month) {
        CardMovementSums carried = sumsOf(*last, 1 + CardMovementSums::FieldCount);
        carried += sumsOf(*last, 1);
        for (double& figure : carried.v)
            figure = framework::roundCents(figure);
        db::execute(QStringLiteral("UPDATE HY_CardioMonth SET isLast = 'n' WHERE Month = :m AND "
                                   "CardCode = :c"),
                    keyBinds(card, lastMonth));
        for (QDate m = lastMonth.addMonths(1); m < month; m = m.addMonths(1))
            insertMonth(card, m, false, none, carried);
        insertMonth(card, month, true, add, carried);
        return;
    }
    if (!addToMonth(card, month, add, false)) {
        // The card's first month is later: this month and the ones up to it start at nothing.
        const QDate first = db::readDate(
            db::scalar(QStringLiteral("SELECT MIN(Month) FROM HY_CardioMonth WHERE CardCode = :c"),
                       {{QStringLiteral("c"), card}}));
        insertMonth(card, month, false, add, none);
        for (QDate m = month.addMonths(1); m < first; m = m.addMonths(1))
            insertMonth(card, m, false, none, none);
    }
    QVariantMap binds = keyBinds(card, month);
    bindSums(binds, add, QStringLiteral("Before"));
    db::execute(QStringLiteral("UPDATE HY_CardioMonth SET %1 WHERE CardCode = :c AND Month > :m")
                    .arg(addAssignments(QStringLiteral("Before"))),
                binds);
}

void writePendingMonths();

PendingPerTransaction<MonthSums>& pendingMonths() {
    static PendingPerTransaction<MonthSums> p(writePendingMonths);
    return p;
}

void writePendingMonths() {
    for (const auto& [key, add] : pendingMonths().take())
        writeCardMonth(key.first, key.second, add);
}

} // namespace

void addToCardLedgerMonths(const QDate& day, const QString& cardCode, const QString& billNo,
                           double addMoney, double zsMoney) {
    pendingMonths().add([&](MonthSums& sums) {
        sums[CardMonth{cardCode, monthOf(day)}].addRow(billNo, addMoney, zsMoney);
    });
}

QStringList cardMovementSumsSql(const QString& alias) {
    const QString bill = alias + QStringLiteral("bill_no");
    const QString add = QStringLiteral("COALESCE(%1AddMoney, 0)").arg(alias);
    const QString gift = QStringLiteral("COALESCE(%1ZsMoney, 0)").arg(alias);
    const auto when = [&](const char* kind, const QString& value) {
        return QStringLiteral("SUM(CASE WHEN %1 = '%2' THEN %3 ELSE 0 END)")
            .arg(bill, QLatin1String(kind), value);
    };
    const QString one = QStringLiteral("1");
    QStringList sums{when("CZ", one),
                     when("CZ", add),
                     when("CZ", gift),
                     when("ZZ", add),
                     when("XF", one),
                     when("XF", add),
                     QStringLiteral("SUM(%1)").arg(add)};
    for (int i = 0; i < sums.size(); ++i)
        sums[i] += QStringLiteral(" AS ") + cardMonthColumns()[i];
    return sums;
}

void rebuildCardLedgerMonths() {
    const db::Dialect& dialect = db::Database::dialect();
    const QString monthOfDay = dialect.monthStartOf(QStringLiteral("vouDate"));
    const QString nextMonth = dialect.nextMonthOf(QStringLiteral("s.Month"));
    const QStringList columns = cardMonthColumns();
    const QStringList beforeColumns = cardMonthColumns(QStringLiteral("Before"));
    QStringList carried, before;
    for (size_t i = 0; i < size_t(columns.size()); ++i) {
        const QString& c = columns[qsizetype(i)];
        carried << figureOf(i, QStringLiteral("COALESCE(g.%1, 0)").arg(c)) +
                       QStringLiteral(" AS ") + c;
        before << figureOf(i, QStringLiteral("COALESCE(SUM(%1) OVER b, 0)").arg(c));
    }
    const QStringList sums = cardMovementSumsSql(QString());
    db::execute(QStringLiteral("DELETE FROM HY_CardioMonth"));
    // Each card's months from its first movement to its last, with the movements of each and
    // the running figures before it; written in month order, as the ledger writer adds them.
    db::execute(
        QStringLiteral(
            "INSERT INTO HY_CardioMonth (Month, CardCode, isLast, %1, %2) "
            "WITH RECURSIVE g AS (SELECT %3 AS Month, CardCode, %4 FROM HY_Cardio WHERE vouDate "
            "IS NOT NULL AND CardCode IS NOT NULL GROUP BY %3, CardCode), "
            "span AS (SELECT CardCode, MIN(Month) AS firstMonth, MAX(Month) AS lastMonth FROM g "
            "GROUP BY "
            "CardCode), "
            "s (CardCode, Month, lastMonth) AS (SELECT CardCode, firstMonth, lastMonth FROM span "
            "UNION ALL SELECT s.CardCode, %5, s.lastMonth FROM s WHERE s.Month < s.lastMonth), "
            "a AS (SELECT s.CardCode, s.Month, CASE WHEN s.Month = s.lastMonth THEN 'y' ELSE 'n' "
            "END "
            "AS isLast, %6 FROM s LEFT JOIN g ON g.CardCode = s.CardCode AND g.Month = s.Month) "
            "SELECT Month, CardCode, isLast, %1, %7 FROM a WINDOW b AS (PARTITION BY CardCode "
            "ORDER BY Month ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) ORDER BY Month, "
            "CardCode")
            .arg(columns.join(QStringLiteral(", ")), beforeColumns.join(QStringLiteral(", ")),
                 monthOfDay, sums.join(QStringLiteral(", ")), nextMonth,
                 carried.join(QStringLiteral(", ")), before.join(QStringLiteral(", "))));
}

} // namespace vadu
