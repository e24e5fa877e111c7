#include "reports/procedures/MemberCardReports.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/ReportConditions.h"
#include "reports/procedures/CardCodeIndex.h"
#include "reports/procedures/CardPeriods.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/MemberTypeTotals.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/SnapshotRows.h"
#include "stock/rules/Cents.h"

#include <QDateTime>
#include <QHash>
#include <array>
#include <cstdint>
#include <vector>

namespace vadu::reports {

namespace {

// The members of the filter registered by the end date (alias `m` for HY_Member), with the
// bound dates of the range: :bd / :ed the begin and end day (DATE columns), :bt / :et the
// start of the begin day and of the day after the end (date-time columns).
// `conditions` holds the filter's conditions alone (" AND ...", no registration time).
struct Members {
    QString where;
    QString conditions;
    QVariantMap binds;
};

Members membersOf(const QDate& begin, const QDate& end, const MemberFilter& filter) {
    ReportConditions c;
    c.exact(QStringLiteral("m.CardCode"), filter.cardCode)
        .prefix(QStringLiteral("m.MemberName"), filter.memberNamePrefix)
        .memberType(QStringLiteral("m.MemberType"), filter.memberType)
        .exact(QStringLiteral("m.CardTypeCode"), filter.cardTypeCode);
    Members m;
    // Registered by the end date, or with no registration time. Written so that no engine
    // walks the registration time index for it: nearly every member of a club was registered
    // by a report's end date, and SQLite fetched each of them row by row through that index
    // (a third of 卡类型三率报表's time over a month, and more of 卡类型充值消费's over a year).
    m.conditions = c.text();
    m.where = QStringLiteral("(m.CreateDateTime < :et) IS NOT FALSE") + m.conditions;
    m.binds = c.binds();
    m.binds.insert(QStringLiteral("bd"), db::toDbDate(begin));
    m.binds.insert(QStringLiteral("ed"), db::toDbDate(end));
    m.binds.insert(QStringLiteral("bt"), db::toDbDateTime(QDateTime(begin, QTime(0, 0))));
    m.binds.insert(QStringLiteral("et"), db::toDbDateTime(QDateTime(end.addDays(1), QTime(0, 0))));
    return m;
}

// Plans the rest of a card-type report's read transaction without parallel workers
// (PostgreSQL). These reports join a few reads of one row per card and group the result; with
// workers, each worker built its own copy of every hash table it did not share (the day's
// recharging, spending and visiting cards of 卡类型三率报表 were each read three times) and the
// shared ones were built in turns behind barriers. On a server with one core the workers only
// take turns with the leader, and one process reading the same rows took a fifth to a half less
// time. Set for the read transaction only: nothing else is planned differently.
void planWithoutWorkers() {
    if (db::Database::dialect().isSqlite())
        return;
    db::scalar(QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', '0', true)"));
}

// A member registered before the begin date (old card).
const char* const kOldCard = "(m.CreateDateTime IS NULL OR m.CreateDateTime < :bt)";

using Field = CardMovementSums::Field;

double rate(double part, double whole) {
    return whole == 0 ? 0.0 : stock::roundCents(100.0 * part / whole);
}

struct CardType {
    int orderId = 0;
    QString code;
    QString name;
};

// The card types the report lists, by OrderID and code; only the filter's type when it has one.
std::vector<CardType> cardTypes(const MemberFilter& filter) {
    QVariantMap binds;
    const QString where = exactCode(QStringLiteral("CardTypeCode"), filter.cardTypeCode,
                                    QStringLiteral("type"), binds);
    db::Sql q(QStringLiteral("SELECT OrderID, CardTypeCode, CardTypeName FROM HY_CardType WHERE "
                             "1 = 1%1 ORDER BY OrderID NULLS FIRST, CardTypeCode")
                  .arg(where));
    q.bind(binds).exec();
    std::vector<CardType> types;
    while (q.next())
        types.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return types;
}

// The figures a read takes, in Field order; the others stay 0.
using Fields = std::vector<Field>;

// The money figures 会员消费月报 shows (no row counts).
const Fields kMoneyFields{Field::CzMoney, Field::CzGift, Field::ZzMoney, Field::XfMoney,
                          Field::AllMoney};
// Only what the balances need.
const Fields kTotalOnly{Field::AllMoney};

// The columns of `fields` in HY_CardioMonth, each followed by `suffix`.
QStringList monthColumns(const Fields& fields, const QString& suffix) {
    const QStringList names = cardMonthColumns(suffix);
    QStringList columns;
    for (Field f : fields)
        columns << names[int(f)];
    return columns;
}

// The listed members of 会员消费月报 in card order, with what their rows show of the member
// (the balance is CardYuE now), and their codes for finding the card of each row read. The
// figures read of the cards are kept apart, each kind in an array by the card's place: read
// as plain rows and put together here, they cost far less than the month rows joined onto
// every member in the database.
struct ListedCard {
    QString code, name, typeName;
    double balance = 0;
};

struct ListedCards {
    std::vector<ListedCard> cards;
    CardCodeIndex codes;
};

// Each listed card's latest month and all its figures (the latest month's and those before).
struct LatestMonths {
    std::vector<QDate> month;
    std::vector<CardMovementSums> all;
};

// Each listed card's row of a month, when it has one: its figures before the month.
struct MonthRows {
    std::vector<unsigned char> has;
    std::vector<CardMovementSums> before;
};

// A card's figures before `month`: its row of the month, or, without one, all its figures when
// its latest month is earlier and none when later (the rows of a card run without a gap from its
// first month to its latest).
CardMovementSums monthStart(const LatestMonths& latest, const MonthRows& rows, size_t card,
                            const QDate& month) {
    if (rows.has[card])
        return rows.before[card];
    const QDate& last = latest.month[card];
    return last.isValid() && last < month ? latest.all[card] : CardMovementSums{};
}

// The place of the card whose code `code` holds, or -1 when it is not listed; the value's own
// text is looked up, without a copy, when it holds one.
std::int64_t findCard(CardCodeIndex& codes, const QVariant& code, size_t hint) {
    if (code.metaType() == QMetaType::fromType<QString>())
        return codes.find(*static_cast<const QString*>(code.constData()), hint);
    return codes.find(code.toString(), hint);
}

// The cards a read of the month report is narrowed to: the filter's one card, and, for a part
// of the report, the codes from the part's first listed card to its last, so that a small part
// reads the rows of its own cards through the card indexes.
struct CardScope {
    QString one;
    QString first;
    QString last;
};

QString scopeCondition(const QString& column, const CardScope& scope, QVariantMap& binds) {
    QString sql = exactCode(column, scope.one, QStringLiteral("card"), binds);
    if (!scope.first.isEmpty()) {
        sql += QStringLiteral(" AND %1 >= :cfirst AND %1 <= :clast").arg(column);
        binds.insert(QStringLiteral("cfirst"), scope.first);
        binds.insert(QStringLiteral("clast"), scope.last);
    }
    return sql;
}

// " ORDER BY <columns>" on SQLite, where the card reads below come in that order from the index
// or the grouping they use anyway; nothing on PostgreSQL, whose sort by the collation costs
// more than the lookups it would save.
QString inCardOrder(const QString& columns) {
    return db::Database::dialect().isSqlite() ? QStringLiteral(" ORDER BY ") + columns : QString();
}

// Reads the rows of `sql` (card code first, in card order where the engine gives it cheaply) and
// hands each listed card's row to `take` with the card's place. The rows come in the listed
// cards' order, so a row usually belongs to the card after the last one found.
template <class Take>
void readListed(const QString& sql, const QVariantMap& binds, ListedCards& cards, Take take) {
    SnapshotRows q(sql, binds);
    size_t next = 0;
    while (q.next()) {
        const std::int64_t card = findCard(cards.codes, q.value(0), next);
        if (card < 0)
            continue;
        next = size_t(card) + 1;
        take(q, size_t(card));
    }
}

// The figures of `fields` from the columns starting at `first`.
CardMovementSums sumsAt(const SnapshotRows& q, int first, const Fields& fields) {
    CardMovementSums s;
    for (size_t i = 0; i < fields.size(); ++i)
        s.v[size_t(fields[i])] = q.value(first + int(i)).toDouble();
    return s;
}

// Each listed card's latest month with all its figures of `fields`.
LatestMonths readLatestMonths(ListedCards& cards, const CardScope& scope, const Fields& fields) {
    const QStringList columns = monthColumns(fields, QString());
    const QStringList before = monthColumns(fields, QStringLiteral("Before"));
    QStringList totals;
    for (int i = 0; i < columns.size(); ++i)
        totals << columns[i] + QStringLiteral(" + ") + before[i];
    QVariantMap binds;
    const QString oneCard = scopeCondition(QStringLiteral("CardCode"), scope, binds);
    LatestMonths latest;
    latest.month.resize(cards.cards.size());
    latest.all.resize(cards.cards.size());
    readListed(QStringLiteral("SELECT CardCode, Month, %1 FROM HY_CardioMonth WHERE isLast = "
                              "'y'%2%3")
                   .arg(totals.join(QStringLiteral(", ")), oneCard,
                        inCardOrder(QStringLiteral("CardCode"))),
               binds, cards,
               [&latest, &fields, lastText = QVariant(), last = QDate()](const SnapshotRows& q,
                                                                         size_t c) mutable {
                   // Few months occur: a month read again is not parsed again.
                   const QVariant month = q.value(1);
                   if (month != lastText) {
                       lastText = month;
                       last = db::readDate(month);
                   }
                   latest.month[c] = last;
                   latest.all[c] = sumsAt(q, 2, fields);
               });
    return latest;
}

// Each listed card's row of `month`: its `columns` (from the second column on).
template <class Take>
void readMonthRows(ListedCards& cards, const CardScope& scope, const QDate& month,
                   const QStringList& columns, Take take) {
    QVariantMap binds{{QStringLiteral("m"), db::toDbDate(month)}};
    const QString oneCard = scopeCondition(QStringLiteral("CardCode"), scope, binds);
    readListed(QStringLiteral("SELECT CardCode, %1 FROM HY_CardioMonth WHERE Month = :m%2%3")
                   .arg(columns.join(QStringLiteral(", ")), oneCard,
                        inCardOrder(QStringLiteral("CardCode"))),
               binds, cards, take);
}

// Each listed card's row of `month`, with its figures of `fields` before the month.
MonthRows readMonthStarts(ListedCards& cards, const CardScope& scope, const QDate& month,
                          const Fields& fields) {
    MonthRows rows;
    rows.has.resize(cards.cards.size());
    rows.before.resize(cards.cards.size());
    readMonthRows(cards, scope, month, monthColumns(fields, QStringLiteral("Before")),
                  [&rows, &fields](const SnapshotRows& q, size_t c) {
                      rows.has[c] = 1;
                      rows.before[c] = sumsAt(q, 1, fields);
                  });
    return rows;
}

// Each listed card's ledger rows from `from` up to the day before `to`, summed into `fields`.
std::vector<CardMovementSums> readLedgerRows(ListedCards& cards, const CardScope& scope,
                                             const QDate& from, const QDate& to,
                                             const Fields& fields) {
    std::vector<CardMovementSums> sums(cards.cards.size());
    if (from >= to)
        return sums;
    QVariantMap binds{{QStringLiteral("f"), db::toDbDate(from)},
                      {QStringLiteral("t"), db::toDbDate(to)}};
    const QString oneCard = scopeCondition(QStringLiteral("a.CardCode"), scope, binds);
    const QStringList all = cardMovementSumsSql(QStringLiteral("a."));
    QStringList columns;
    for (Field f : fields)
        columns << all[int(f)];
    // SQLite would rather skip through the card index than read the days' rows, which lie
    // together as the desks appended them.
    // A part of the cards reads its own cards' rows (the engine chooses).
    readListed(QStringLiteral("SELECT a.CardCode, %1 FROM HY_Cardio a%2 WHERE a.vouDate >= :f "
                              "AND a.vouDate < :t%3 GROUP BY a.CardCode%4")
                   .arg(columns.join(QStringLiteral(", ")),
                        scope.first.isEmpty()
                            ? db::Database::dialect().indexedBy(QStringLiteral("IX_HY_Cardio_Date"))
                            : QString(),
                        oneCard, inCardOrder(QStringLiteral("a.CardCode"))),
               binds, cards, [&sums, &fields](const SnapshotRows& q, size_t c) {
                   sums[c] = sumsAt(q, 1, fields);
               });
    return sums;
}

// 卡类型充值消费's figures per card type, new cards [0] and old ones [1]: count, Ss, Zs, Sc,
// Xf, YuE, LastYuE, summed over the cards unrounded.
using CzXfSums = std::array<double, 7>;
using CzXfTotals = QHash<QString, std::array<CzXfSums, 2>>;

// The ledger rows from the begin date on are read alone when there are at most
// kLaterRowsPerMember of them per listed member; with more, each member's month figures cost
// less. With at most one such row for every kFewCardsShare members, the members of their
// cards are looked up one by one.
constexpr double kLaterRowsPerMember = 2;
constexpr double kFewCardsShare = 20;

// Every listed member's figures in one statement, from its card's month figures and the ledger
// rows at the range's edges: a few rows per card whatever the range.
CzXfTotals czXfPerMember(const QDate& begin, const QDate& end, const MemberFilter& filter,
                         const Members& members) {
    QVariantMap binds = members.binds;
    const CardPeriodsSql p =
        cardPeriodsSql(QStringLiteral("m.CardCode"), begin, end,
                       {Field::CzMoney, Field::CzGift, Field::XfMoney}, filter.cardCode, binds);
    db::Sql q(QStringLiteral("SELECT m.CardTypeCode, CASE WHEN %1 THEN 1 ELSE 0 END AS isOld, "
                             "COUNT(*), SUM(%2 - %3), SUM(%3), SUM(%2), -SUM(%4), "
                             "SUM(COALESCE(m.CardYuE, 0) - %5), SUM(COALESCE(m.CardYuE, 0) - %6) "
                             "FROM HY_Member m%7 WHERE %8 GROUP BY 1, 2")
                  .arg(QString::fromLatin1(kOldCard), p.moved.at(Field::CzMoney),
                       p.moved.at(Field::CzGift), p.moved.at(Field::XfMoney), p.afterEnd,
                       p.fromBegin, p.joins, members.where));
    q.bind(binds).exec();
    CzXfTotals sums;
    while (q.next()) {
        CzXfSums& s = sums[q.value(0).toString()][q.value(1).toInt() == 1 ? 1 : 0];
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = q.value(2 + int(i)).toDouble();
    }
    return sums;
}

// The figures from the listed members' counts and present balances (`listed`) and the ledger
// rows from the begin date on, summed per card (in the range and after it) before their
// members are joined: the balances are sums, so a type's balance at a day is its members'
// present balances less the amounts of its cards after that day. Only the cards with rows
// from the begin date on are read of the members (looked up one by one when `fewCards`).
CzXfTotals czXfFromLaterRows(const TypeTotals& listed, const QString& where, const QString& oneCard,
                             bool fewCards, const QVariantMap& binds) {
    CzXfTotals sums;
    for (auto it = listed.begin(); it != listed.end(); ++it)
        for (size_t side = 0; side < 2; ++side) {
            CzXfSums& s = sums[it.key()][side];
            s[0] = it.value()[side][0];
            s[5] = s[6] = it.value()[side][1];
        }
    const QStringList all = cardMovementSumsSql(QStringLiteral("a."));
    const QString byDay =
        oneCard.isEmpty() ? db::Database::dialect().indexedBy(QStringLiteral("IX_HY_Cardio_Date"))
                          : QString();
    const QString perCard =
        QStringLiteral("SELECT a.CardCode, CASE WHEN a.vouDate <= :ed THEN 1 ELSE 0 END AS "
                       "inRange, %1, %2, %3, %4 FROM HY_Cardio a%5 WHERE a.vouDate >= :bd%6 "
                       "GROUP BY 1, 2")
            .arg(all[Field::CzMoney], all[Field::CzGift], all[Field::XfMoney], all[Field::AllMoney],
                 byDay, oneCard);
    db::Sql q(QStringLiteral("SELECT m.CardTypeCode, CASE WHEN %1 THEN 1 ELSE 0 END, x.inRange, "
                             "SUM(x.CzMoney), SUM(x.CzGift), SUM(x.XfMoney), SUM(x.AllMoney)%2 "
                             "GROUP BY 1, 2, 3")
                  .arg(QString::fromLatin1(kOldCard), perCardMembers(perCard, where, fewCards)));
    q.bind(binds).exec();
    while (q.next()) {
        CzXfSums& s = sums[q.value(0).toString()][q.value(1).toInt() == 1 ? 1 : 0];
        const double allMoney = q.value(6).toDouble();
        if (q.value(2).toInt() == 1) {
            const double cz = q.value(3).toDouble(), gift = q.value(4).toDouble();
            s[1] += cz - gift;
            s[2] += gift;
            s[3] += cz;
            s[4] -= q.value(5).toDouble();
        } else {
            s[5] -= allMoney;
        }
        s[6] -= allMoney;
    }
    return sums;
}

// 卡类型三率报表's counts of a card type.
struct SanLvCounts {
    double qm = 0, qc = 0, xk = 0, xm = 0, ls = 0;
};

// The counts of a range of a week and more, every listed member's flags read in one statement.
QHash<QString, SanLvCounts> sanLvPerMember(const QDate& begin, const QDate& end,
                                           const MemberFilter& filter, const Members& members) {
    // Each member's flags once: registered before the range, lost, expiring before the end
    // date, recharged and spent (from its card's month figures: its count of such rows before
    // the range and after it). Whether a member visited matters only for members neither lost
    // nor spending: a range of up to a month reads the cards that visited in it once; over a
    // longer one most cards spent, and the few others are asked one by one.
    QVariantMap binds = members.binds;
    const CardPeriodsSql p = cardPeriodsSql(QStringLiteral("m.CardCode"), begin, end,
                                            {Field::CzRows, Field::XfRows}, filter.cardCode, binds);
    const QString& flagJoins = p.joins;
    const QString recharged = p.moved.at(Field::CzRows) + QStringLiteral(" > 0");
    const QString spent = p.moved.at(Field::XfRows) + QStringLiteral(" > 0");
    const bool shortRange = begin.daysTo(end) <= 31;
    const QString visitsOf =
        QStringLiteral("SY_OpenOrder o WHERE %1o.vouDate >= :bt AND o.vouDate < :et AND "
                       "COALESCE(o.isCancel, 'n') = 'n'");
    QString visitJoin, visited;
    if (shortRange) {
        const QString visitCard = exactCode(QStringLiteral("o.CardCode"), filter.cardCode,
                                            QStringLiteral("vcard"), binds);
        visitJoin = QStringLiteral(" LEFT JOIN (SELECT DISTINCT o.CardCode FROM %1%2) v ON "
                                   "v.CardCode = m.CardCode")
                        .arg(visitsOf.arg(QString()), visitCard);
        visited = QStringLiteral("f.visited = 1");
    } else {
        visited = QStringLiteral("EXISTS (SELECT 1 FROM %1)")
                      .arg(visitsOf.arg(QStringLiteral("o.CardCode = f.CardCode AND ")));
    }
    db::Sql q(QStringLiteral(
                  "WITH f AS (SELECT m.CardCode, m.CardTypeCode, CASE WHEN %1 THEN 1 "
                  "ELSE 0 END AS isOld, CASE WHEN COALESCE(m.CardStatus, '') = '3' THEN 1 ELSE 0 "
                  "END AS isLost, CASE WHEN m.CardEndDate < :ed THEN 1 ELSE 0 END AS ending, CASE "
                  "WHEN %2 THEN 1 ELSE 0 END AS recharged, CASE WHEN %3 THEN 1 ELSE 0 END AS "
                  "spent%4 FROM HY_Member m%5%6 WHERE %7) "
                  "SELECT f.CardTypeCode, COUNT(*), SUM(f.isOld), SUM(f.isOld * f.recharged), "
                  "SUM(CASE WHEN f.isLost = 1 THEN 0 WHEN f.spent = 1 THEN 0 WHEN %8 THEN 0 ELSE "
                  "1 END), SUM(CASE WHEN f.isLost = 1 OR (f.ending = 1 AND f.recharged = 0) THEN "
                  "1 ELSE 0 END) FROM f GROUP BY f.CardTypeCode")
                  .arg(QString::fromLatin1(kOldCard), recharged, spent,
                       shortRange ? QStringLiteral(", CASE WHEN v.CardCode IS NULL THEN 0 ELSE 1 "
                                                   "END AS visited")
                                  : QString(),
                       flagJoins, visitJoin, members.where, visited));
    q.bind(binds).exec();
    QHash<QString, SanLvCounts> counts;
    while (q.next())
        counts.insert(q.value(0).toString(),
                      {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                       q.value(4).toDouble(), q.value(5).toDouble()});
    return counts;
}

// The counts of a range under a week, from the members' counts by type and the few cards that
// recharged, spent or visited in the range. Counted over the members alone: registered before
// the range, lost, and lost or expiring before the end date; what the active cards change of
// that is counted over them with their members: the old ones recharged (xk), the ones not lost
// that spent or visited (not idle: xm is the members not lost less them), and the ones not lost
// expiring that recharged (not lapsed: ls is the lost or expiring less them).
QHash<QString, SanLvCounts> sanLvFromActiveCards(const MemberFilter& filter,
                                                 const Members& members) {
    QVariantMap binds = members.binds;
    const QString lost = QStringLiteral("COALESCE(m.CardStatus, '') = '3'");
    const QString ending = QStringLiteral("m.CardEndDate < :ed");
    const TypeTotals listed =
        memberTypeTotals({QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(lost),
                          QStringLiteral("CASE WHEN %1 OR %2 THEN 1 ELSE 0 END").arg(lost, ending)},
                         members.conditions, binds);
    QHash<QString, SanLvCounts> counts;
    for (auto it = listed.begin(); it != listed.end(); ++it) {
        const auto& [isNew, old] = it.value();
        SanLvCounts& c = counts[it.key()];
        c.qm = isNew[0] + old[0];
        c.qc = old[0];
        c.xm = c.qm - (isNew[1] + old[1]);
        c.ls = isNew[2] + old[2];
    }
    const double count = memberCount(listed);
    if (count == 0)
        return counts;
    const QString ledgerCard =
        exactCode(QStringLiteral("z.CardCode"), filter.cardCode, QStringLiteral("lcard"), binds);
    const QString visitCard =
        exactCode(QStringLiteral("o.CardCode"), filter.cardCode, QStringLiteral("vcard"), binds);
    const QString cardsOfKind =
        QStringLiteral("SELECT z.CardCode, %1 AS recharged, %2 AS spent, 0 AS visited FROM "
                       "HY_Cardio z WHERE z.bill_no = '%3' AND z.vouDate >= :bd AND z.vouDate "
                       "<= :ed%4");
    const QString active =
        QStringLiteral("SELECT u.CardCode, MAX(u.recharged) AS recharged, MAX(u.spent) AS spent, "
                       "MAX(u.visited) AS visited FROM (%1 UNION ALL %2 UNION ALL SELECT "
                       "o.CardCode, 0, 0, 1 FROM SY_OpenOrder o WHERE o.vouDate >= :bt AND "
                       "o.vouDate < :et AND COALESCE(o.isCancel, 'n') = 'n'%3) u GROUP BY "
                       "u.CardCode")
            .arg(cardsOfKind.arg(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("CZ"),
                                 ledgerCard),
                 cardsOfKind.arg(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("XF"),
                                 ledgerCard),
                 visitCard);
    // The range's ledger rows stand for its active cards in the choice of the lookup.
    const QString oneCard =
        exactCode(QStringLiteral("a.CardCode"), filter.cardCode, QStringLiteral("lcard"), binds);
    const bool fewCards = ledgerRowsAtMost(qint64(count / kFewCardsShare), QStringLiteral("bd"),
                                           QStringLiteral("ed"), oneCard, binds);
    db::Sql q(QStringLiteral("SELECT m.CardTypeCode, SUM(CASE WHEN %1 AND x.recharged = 1 THEN 1 "
                             "ELSE 0 END), SUM(CASE WHEN NOT (%2) AND (x.spent = 1 OR x.visited = "
                             "1) THEN 1 ELSE 0 END), SUM(CASE WHEN NOT (%2) AND %3 AND "
                             "x.recharged = 1 THEN 1 ELSE 0 END)%4 GROUP BY 1")
                  .arg(QString::fromLatin1(kOldCard), lost, ending,
                       perCardMembers(active, members.where, fewCards)));
    q.bind(binds).exec();
    while (q.next()) {
        SanLvCounts& c = counts[q.value(0).toString()];
        c.xk += q.value(1).toDouble();
        c.xm -= q.value(2).toDouble();
        c.ls -= q.value(3).toDouble();
    }
    return counts;
}
} // namespace

ReportTable pro_MemberMonthXF(const QDate& begin, const QDate& end, const MemberFilter& filter,
                              const CardSpan& span) {
    ReportTable table;
    table.columns = QStringList{QStringLiteral("CardCode"),     QStringLiteral("MemberName"),
                                QStringLiteral("CardTypeName"), QStringLiteral("LastYuE"),
                                QStringLiteral("CzMoney"),      QStringLiteral("ZsMoney"),
                                QStringLiteral("ZzMoney")};
    if (begin > end)
        return table;
    const int days = int(begin.daysTo(end)) + 1;
    for (int n = 1; n <= days; ++n)
        table.columns << QStringLiteral("XFMoney%1").arg(n);
    table.columns << QStringLiteral("XFMoneyTotal") << QStringLiteral("YuE");

    ReadSnapshot snapshot;
    const Members members = membersOf(begin, end, filter);
    QHash<QString, QString> typeNames;
    for (const CardType& t : cardTypes(MemberFilter{}))
        typeNames.insert(t.code, t.name);
    // The members in card order with their balance now; each card's figures at the begin date
    // and at the day after the end date are read below. The balance before the begin date is
    // CardYuE less the amounts from it on, the one at the end CardYuE less those after it.
    // Each card's row is set aside here, while the heap is not yet cut up by the reads below,
    // and filled in once everything is read, one row after the other: the month's 75,000 rows
    // of 40 values, filled in as the reads come, were written all over memory.
    ListedCards cards;
    {
        QString spanSql;
        QVariantMap binds = members.binds;
        if (!span.afterCard.isEmpty()) {
            spanSql = QStringLiteral(" AND m.CardCode > :after");
            binds.insert(QStringLiteral("after"), span.afterCard);
        }
        SnapshotRows q(
            QStringLiteral("SELECT m.CardCode, m.MemberName, m.CardTypeCode, "
                           "COALESCE(m.CardYuE, 0) FROM HY_Member m WHERE %1%2 ORDER "
                           "BY m.CardCode%3")
                .arg(members.where, spanSql,
                     span.limit > 0 ? QStringLiteral(" LIMIT %1").arg(span.limit) : QString()),
            binds);
        while (q.next()) {
            ListedCard& c = cards.cards.emplace_back();
            c.code = q.value(0).toString();
            cards.codes.add(c.code);
            c.name = q.value(1).toString();
            c.typeName = typeNames.value(q.value(2).toString());
            c.balance = q.value(3).toDouble();
            table.rows.emplace_back().reserve(9 + days);
        }
    }
    const size_t listed = cards.cards.size();
    if (listed == 0)
        return table;

    // A part limited to a few cards reads only theirs; the rest of the report reads every
    // card's rows (as the whole report does) and passes over those it did not list.
    CardScope one{filter.cardCode, {}, {}};
    if (span.limit > 0) {
        one.first = cards.cards.front().code;
        one.last = cards.cards.back().code;
    }
    const QDate after = end.addDays(1);
    const QDate beginMonth = monthOf(begin);
    const QDate afterMonth = monthOf(after);
    // Each card's movements in the range and its AllMoney figure before the begin date and
    // before the day after the end date. What is read depends on where the range lies:
    // - inside one month (a day, part of a month): the movements are the ledger rows of the
    //   range; the figures before the begin date need only their AllMoney;
    // - a whole calendar month: the movements are the card's row of that month;
    // - across a month's end: both days' month rows and the ledger rows before the days.
    const bool insideOneMonth = afterMonth == beginMonth;
    const bool wholeMonth =
        begin == beginMonth && after == afterMonth && afterMonth == beginMonth.addMonths(1);
    const bool fewFigures = insideOneMonth || wholeMonth;
    const LatestMonths latest =
        readLatestMonths(cards, one, fewFigures ? kTotalOnly : kMoneyFields);
    std::vector<CardMovementSums> moved(listed);
    std::vector<double> allBefore(listed), allAfter(listed);
    if (fewFigures) {
        MonthRows beginRow;
        if (wholeMonth) {
            beginRow.has.resize(listed);
            beginRow.before.resize(listed);
            readMonthRows(cards, one, beginMonth,
                          monthColumns(kMoneyFields, QString()) +
                              monthColumns(kTotalOnly, QStringLiteral("Before")),
                          [&beginRow, &moved](const SnapshotRows& q, size_t c) {
                              beginRow.has[c] = 1;
                              moved[c] = sumsAt(q, 1, kMoneyFields);
                              beginRow.before[c] =
                                  sumsAt(q, 1 + int(kMoneyFields.size()), kTotalOnly);
                          });
        } else {
            beginRow = readMonthStarts(cards, one, beginMonth, kTotalOnly);
        }
        const std::vector<CardMovementSums> beginRows =
            readLedgerRows(cards, one, beginMonth, begin, kTotalOnly);
        if (insideOneMonth)
            moved = readLedgerRows(cards, one, begin, after, kMoneyFields);
        for (size_t i = 0; i < listed; ++i) {
            allBefore[i] = monthStart(latest, beginRow, i, beginMonth)[Field::AllMoney] +
                           beginRows[i][Field::AllMoney];
            allAfter[i] = allBefore[i] + moved[i][Field::AllMoney];
        }
    } else {
        const MonthRows beginRow = readMonthStarts(cards, one, beginMonth, kMoneyFields);
        const std::vector<CardMovementSums> beginRows =
            readLedgerRows(cards, one, beginMonth, begin, kMoneyFields);
        const MonthRows afterRow = readMonthStarts(cards, one, afterMonth, kMoneyFields);
        const std::vector<CardMovementSums> afterRows =
            readLedgerRows(cards, one, afterMonth, after, kMoneyFields);
        for (size_t i = 0; i < listed; ++i) {
            CardMovementSums atBegin = monthStart(latest, beginRow, i, beginMonth);
            atBegin += beginRows[i];
            CardMovementSums atAfter = monthStart(latest, afterRow, i, afterMonth);
            atAfter += afterRows[i];
            for (size_t f = 0; f < moved[i].v.size(); ++f)
                moved[i].v[f] = atAfter.v[f] - atBegin.v[f];
            allBefore[i] = atBegin[Field::AllMoney];
            allAfter[i] = atAfter[Field::AllMoney];
        }
    }

    // The spending of each day, summed here from the month's spending rows. The ledger is read
    // without the members: a card that is not listed above is passed over here, which leaves
    // the same figures as joining the members of the filter and saves a member lookup per
    // ledger row. A filter on one card reads that card's rows only. The rows come by day and
    // then card, the order of the ledger's (kind, day, card) index, so neither engine sorts
    // them, and within a day the cards come in the listed order. They are not grouped in SQL:
    // a card spends about once a day, and grouping (day, card) pairs of one row each took
    // PostgreSQL longer than handing the rows over.
    QVariantMap dayBinds{{QStringLiteral("bd"), members.binds.value(QStringLiteral("bd"))},
                         {QStringLiteral("ed"), members.binds.value(QStringLiteral("ed"))}};
    const QString oneCard = scopeCondition(QStringLiteral("a.CardCode"), one, dayBinds);
    // The day comes as its place in the range (0 for the begin date): a number costs the
    // PostgreSQL driver less to hand over than a date.
    SnapshotRows daily(
        QStringLiteral("SELECT a.CardCode, %1, a.AddMoney FROM HY_Cardio a WHERE "
                       "a.bill_no = 'XF' AND a.vouDate >= :bd AND a.vouDate <= :ed%2 "
                       "ORDER BY a.vouDate, a.CardCode")
            .arg(db::Database::dialect().daysAfter(QStringLiteral(":bd"),
                                                   QStringLiteral("a.vouDate")),
                 oneCard),
        dayBinds);
    // Each card's spending by day, its days side by side as they go into its row.
    std::vector<double> spent(size_t(days) * listed);
    qint64 offset = -1;
    size_t next = 0;
    while (daily.next()) {
        const qint64 day = daily.value(1).toLongLong();
        if (day != offset) {
            offset = day;
            next = 0;
        }
        if (offset < 0 || offset >= days)
            continue;
        const std::int64_t card = findCard(cards.codes, daily.value(0), next);
        if (card < 0)
            continue;
        next = size_t(card) + 1;
        spent[size_t(card) * size_t(days) + size_t(offset)] -= daily.value(2).toDouble();
    }
    for (size_t i = 0; i < listed; ++i) {
        ListedCard& c = cards.cards[i];
        const CardMovementSums& m = moved[i];
        const double all = latest.all[i][Field::AllMoney];
        QVariantList& row = table.rows[i];
        row << std::move(c.code) << std::move(c.name) << std::move(c.typeName)
            << stock::roundCents(c.balance - (all - allBefore[i]))
            << stock::roundCents(m[Field::CzMoney] - m[Field::CzGift])
            << stock::roundCents(m[Field::CzGift]) << stock::roundCents(m[Field::ZzMoney]);
        for (int d = 0; d < days; ++d) {
            const double day = spent[i * size_t(days) + size_t(d)];
            row.emplace_back(day == 0 ? 0.0 : stock::roundCents(day));
        }
        row << stock::roundCents(-m[Field::XfMoney])
            << stock::roundCents(c.balance - (all - allAfter[i]));
    }
    return table;
}

ReportTable pro_CardTypeSanLv(const QDate& begin, const QDate& end, const MemberFilter& filter) {
    ReportTable table;
    table.columns = QStringList{
        QStringLiteral("OrderID"),  QStringLiteral("CardTypeCode"), QStringLiteral("CardTypeName"),
        QStringLiteral("qcNumber"), QStringLiteral("addNumber"),    QStringLiteral("qmNumber"),
        QStringLiteral("xkNumber"), QStringLiteral("xkRate"),       QStringLiteral("xmNumber"),
        QStringLiteral("xmRate"),   QStringLiteral("lsNumber"),     QStringLiteral("lsRate")};
    if (begin > end)
        return table;

    ReadSnapshot snapshot;
    planWithoutWorkers();
    const Members members = membersOf(begin, end, filter);
    const QHash<QString, SanLvCounts> counts = begin.daysTo(end) < 7
                                                   ? sanLvFromActiveCards(filter, members)
                                                   : sanLvPerMember(begin, end, filter, members);
    for (const CardType& t : cardTypes(filter)) {
        const SanLvCounts c = counts.value(t.code);
        table.rows.push_back(QVariantList{t.orderId, t.code, t.name, c.qc, c.qm - c.qc, c.qm, c.xk,
                                          rate(c.xk, c.qc), c.xm, rate(c.xm, c.qm), c.ls,
                                          rate(c.ls, c.qm)});
    }
    return table;
}

ReportTable pro_CardTypeCzXf(const QDate& begin, const QDate& end, const MemberFilter& filter) {
    ReportTable table;
    table.columns =
        QStringList{QStringLiteral("OrderID"),          QStringLiteral("CardTypeCode"),
                    QStringLiteral("CardTypeName"),     QStringLiteral("NewCardNumber"),
                    QStringLiteral("NewCardSsMoney"),   QStringLiteral("NewCardZsMoney"),
                    QStringLiteral("NewCardScMoney"),   QStringLiteral("NewCardXfMoney"),
                    QStringLiteral("NewCardYuE"),       QStringLiteral("OldCardLastYuE"),
                    QStringLiteral("OldCardSsMoney"),   QStringLiteral("OldCardZsMoney"),
                    QStringLiteral("OldCardScMoney"),   QStringLiteral("OldCardXfMoney"),
                    QStringLiteral("OldCardYuE"),       QStringLiteral("CardSsMoneyTotal"),
                    QStringLiteral("CardZsMoneyTotal"), QStringLiteral("CardScMoneyTotal"),
                    QStringLiteral("CardXfMoneyTotal"), QStringLiteral("CardYueETotal")};
    if (begin > end)
        return table;

    ReadSnapshot snapshot;
    planWithoutWorkers();
    const Members members = membersOf(begin, end, filter);
    QVariantMap binds = members.binds;
    const QString oneCard =
        exactCode(QStringLiteral("a.CardCode"), filter.cardCode, QStringLiteral("lcard"), binds);
    // The members' counts and present balances by type; the ledger is read for the movements
    // and the balances before and after the range. Where the ledger has few rows from the
    // begin date on (a recent range), those rows alone are read, each card's summed and joined
    // to its member; otherwise every member's figures come from its card's month figures.
    const TypeTotals listed =
        memberTypeTotals({QStringLiteral("COALESCE(m.CardYuE, 0)")}, members.conditions, binds);
    const double count = memberCount(listed);
    CzXfTotals sums;
    if (count == 0) {
        // no member listed: every figure is 0
    } else if (ledgerRowsAtMost(qint64(count / kFewCardsShare), QStringLiteral("bd"), {}, oneCard,
                                binds)) {
        sums = czXfFromLaterRows(listed, members.where, oneCard, true, binds);
    } else if (ledgerRowsAtMost(qint64(count * kLaterRowsPerMember), QStringLiteral("bd"), {},
                                oneCard, binds)) {
        sums = czXfFromLaterRows(listed, members.where, oneCard, false, binds);
    } else {
        sums = czXfPerMember(begin, end, filter, members);
    }
    for (auto& both : sums)
        for (CzXfSums& s : both)
            for (size_t i = 1; i < s.size(); ++i)
                s[i] = stock::roundCents(s[i]);
    for (const CardType& t : cardTypes(filter)) {
        const auto both = sums.value(t.code);
        const CzXfSums& n = both[0];
        const CzXfSums& o = both[1];
        QVariantList row{t.orderId, t.code, t.name, n[0], n[1], n[2], n[3], n[4],
                         n[5],      o[6],   o[1],   o[2], o[3], o[4], o[5]};
        for (int i = 1; i < 6; ++i)
            row << stock::roundCents(n[size_t(i)] + o[size_t(i)]);
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vadu::reports
