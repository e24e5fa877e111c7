#include "reports/procedures/MemberCardReports.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/ReportConditions.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ReadSnapshot.h"

#include <QDateTime>
#include <QHash>
#include <array>
#include <cmath>

namespace vadu::reports {

namespace {

// The members of the filter registered by the end date (alias `m` for HY_Member), with the
// bound dates of the range: :bd / :ed the begin and end day (DATE columns), :bt / :et the
// start of the begin day and of the day after the end (date-time columns).
struct Members {
    QString where;
    QVariantMap binds;
};

Members membersOf(const QDate& begin, const QDate& end, const MemberFilter& filter) {
    ReportConditions c;
    c.exact(QStringLiteral("m.CardCode"), filter.cardCode)
        .prefix(QStringLiteral("m.MemberName"), filter.memberNamePrefix)
        .memberType(QStringLiteral("m.MemberType"), filter.memberType)
        .exact(QStringLiteral("m.CardTypeCode"), filter.cardTypeCode);
    Members m;
    m.where = QStringLiteral("(m.CreateDateTime IS NULL OR m.CreateDateTime < :et)") + c.text();
    m.binds = c.binds();
    m.binds.insert(QStringLiteral("bd"), db::toDbDate(begin));
    m.binds.insert(QStringLiteral("ed"), db::toDbDate(end));
    m.binds.insert(QStringLiteral("bt"), db::toDbDateTime(QDateTime(begin, QTime(0, 0))));
    m.binds.insert(QStringLiteral("et"), db::toDbDateTime(QDateTime(end.addDays(1), QTime(0, 0))));
    return m;
}

// A member registered before the begin date (old card).
const char* const kOldCard = "(m.CreateDateTime IS NULL OR m.CreateDateTime < :bt)";

// Ledger amounts of one card from the begin date on: within the range its gifts (Zs), whole
// recharges (Sc), transfers (Zz) and spending (Xf, positive); all its movements after the end
// date, and all from the begin date on. The money received is Sc − Zs.
struct CardLedger {
    double zs = 0, sc = 0, zz = 0, xf = 0, afterEnd = 0, fromBegin = 0;
    int row = -1; // the card's row of a report listing cards, when listed
};

// Reads the ledger amounts of every card (only the filter's card when it names one) in one
// grouped read of the ledger alone. The members are read apart and matched here by card:
// joined in SQL, the grouped rows would cost a member lookup each, and the amounts summed
// under aggregate filters cost less than a CASE per amount and row.
QHash<QString, CardLedger> ledgerPerCard(const Members& members, const MemberFilter& filter) {
    QVariantMap binds{{QStringLiteral("bd"), members.binds.value(QStringLiteral("bd"))},
                      {QStringLiteral("ed"), members.binds.value(QStringLiteral("ed"))}};
    const QString oneCard =
        exactCode(QStringLiteral("a.CardCode"), filter.cardCode, QStringLiteral("card"), binds);
    db::Sql q(
        QStringLiteral("SELECT a.CardCode, "
                       "SUM(a.ZsMoney) FILTER (WHERE a.bill_no = 'CZ' AND a.vouDate <= :ed), "
                       "SUM(a.AddMoney) FILTER (WHERE a.bill_no = 'CZ' AND a.vouDate <= :ed), "
                       "SUM(a.AddMoney) FILTER (WHERE a.bill_no = 'ZZ' AND a.vouDate <= :ed), "
                       "SUM(a.AddMoney) FILTER (WHERE a.bill_no = 'XF' AND a.vouDate <= :ed), "
                       "SUM(a.AddMoney) FILTER (WHERE a.vouDate > :ed), SUM(a.AddMoney) "
                       "FROM HY_Cardio a WHERE a.vouDate >= :bd%1 GROUP BY a.CardCode")
            .arg(oneCard));
    q.bind(binds).exec();
    QHash<QString, CardLedger> perCard;
    perCard.reserve(1024);
    while (q.next())
        perCard.insert(q.value(0).toString(),
                       {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                        -q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(), -1});
    return perCard;
}

double rate(double part, double whole) {
    return whole == 0 ? 0.0 : std::round(10000.0 * part / whole) / 100.0;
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
                             "1 = 1%1 ORDER BY OrderID, CardTypeCode")
                  .arg(where));
    q.bind(binds).exec();
    std::vector<CardType> types;
    while (q.next())
        types.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return types;
}

} // namespace

ReportTable pro_MemberMonthXF(const QDate& begin, const QDate& end, const MemberFilter& filter) {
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
    QHash<QString, CardLedger> ledger = ledgerPerCard(members, filter);
    db::Sql q(QStringLiteral("SELECT m.CardCode, m.MemberName, m.CardTypeCode, m.CardYuE FROM "
                             "HY_Member m WHERE %1 ORDER BY m.CardCode")
                  .arg(members.where));
    q.bind(members.binds).exec();
    const int width = 9 + days;
    table.rows.reserve(size_t(ledger.size()));
    CardLedger none;
    while (q.next()) {
        const QString card = q.value(0).toString();
        const double yuE = q.value(3).toDouble();
        const auto found = ledger.find(card);
        CardLedger& l = found == ledger.end() ? none : *found;
        l.row = int(table.rows.size());
        // The day columns start at 0; the spending of each day is set below.
        QVariantList row(width, QVariant(0.0));
        row[0] = card;
        row[1] = q.value(1).toString();
        row[2] = typeNames.value(q.value(2).toString());
        row[3] = cents(yuE - l.fromBegin);
        row[4] = cents(l.sc - l.zs);
        row[5] = cents(l.zs);
        row[6] = cents(l.zz);
        row[7 + days] = cents(l.xf);
        row[8 + days] = cents(yuE - l.afterEnd);
        table.rows.push_back(std::move(row));
    }
    if (table.rows.empty())
        return table;

    // The spending of each day. The ledger is read without the members: a card that is not
    // listed above is passed over here, which leaves the same rows as joining the members of
    // the filter and saves a member lookup per ledger row. A filter on one card reads that
    // card's rows only.
    QVariantMap dayBinds{{QStringLiteral("bd"), members.binds.value(QStringLiteral("bd"))},
                         {QStringLiteral("ed"), members.binds.value(QStringLiteral("ed"))}};
    const QString oneCard =
        exactCode(QStringLiteral("a.CardCode"), filter.cardCode, QStringLiteral("card"), dayBinds);
    db::Sql daily(QStringLiteral("SELECT a.CardCode, a.vouDate, -SUM(COALESCE(a.AddMoney, 0)) "
                                 "FROM HY_Cardio a WHERE a.bill_no = 'XF' AND a.vouDate >= :bd "
                                 "AND a.vouDate <= :ed%1 GROUP BY a.CardCode, a.vouDate")
                      .arg(oneCard));
    daily.bind(dayBinds).exec();
    // A day read as text (SQLite) is parsed once per distinct day.
    QHash<QString, qint64> offsetOf;
    while (daily.next()) {
        // A card with spending in the range has ledger rows from the begin date on.
        const auto it = ledger.constFind(daily.value(0).toString());
        if (it == ledger.constEnd() || it->row < 0)
            continue;
        const QVariant day = daily.value(1);
        qint64 offset = 0;
        if (day.typeId() == QMetaType::QString) {
            const QString text = day.toString();
            auto known = offsetOf.constFind(text);
            if (known == offsetOf.constEnd())
                known = offsetOf.insert(text, begin.daysTo(db::readDate(day)));
            offset = *known;
        } else {
            offset = begin.daysTo(db::readDate(day));
        }
        if (offset < 0 || offset >= days)
            continue;
        table.rows[size_t(it->row)][7 + int(offset)] = moneyOf(daily.value(2));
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
    const Members members = membersOf(begin, end, filter);
    // Each member's flags once: registered before the range, lost, expiring before the end
    // date and recharged in the range (asked of two counts, so worked out once per member in
    // a materialised step).
    //
    // A range of up to a month holds few ledger rows and visits: the cards that recharged,
    // spent and visited in it are read once each and joined to the members. Over a longer
    // range that costs more than asking each member: there visits and spending are asked only
    // of members not lost, spending first (one ledger index probe, found at the first row for
    // most cards).
    const bool shortRange = begin.daysTo(end) <= 31;
    const QString cardsOfKind = QStringLiteral(
        "SELECT DISTINCT z.CardCode FROM HY_Cardio z WHERE z.bill_no = '%1' AND z.vouDate >= :bd "
        "AND z.vouDate <= :ed");
    const QString visits =
        QStringLiteral("SY_OpenOrder o WHERE o.CardCode = %1 AND o.vouDate >= :bt AND o.vouDate "
                       "< :et AND COALESCE(o.isCancel, 'n') = 'n'");
    QString joins, recharged, spentColumns, spent, visited;
    if (shortRange) {
        joins =
            QStringLiteral(" LEFT JOIN (%1) rz ON rz.CardCode = m.CardCode LEFT JOIN (%2) rx "
                           "ON rx.CardCode = m.CardCode LEFT JOIN (SELECT DISTINCT o.CardCode "
                           "FROM SY_OpenOrder o WHERE o.vouDate >= :bt AND o.vouDate < :et "
                           "AND COALESCE(o.isCancel, 'n') = 'n') rv ON rv.CardCode = "
                           "m.CardCode")
                .arg(cardsOfKind.arg(QStringLiteral("CZ")), cardsOfKind.arg(QStringLiteral("XF")));
        recharged = QStringLiteral("rz.CardCode IS NOT NULL");
        spentColumns = QStringLiteral(", CASE WHEN rx.CardCode IS NULL THEN 0 ELSE 1 END AS spent, "
                                      "CASE WHEN rv.CardCode IS NULL THEN 0 ELSE 1 END AS visited");
        spent = QStringLiteral("f.spent = 1");
        visited = QStringLiteral("f.visited = 1");
    } else {
        recharged = QStringLiteral("EXISTS (SELECT 1 FROM HY_Cardio z WHERE z.CardCode = "
                                   "m.CardCode AND z.vouDate >= :bd AND z.vouDate <= :ed AND "
                                   "z.bill_no = 'CZ')");
        spent = QStringLiteral("EXISTS (SELECT 1 FROM HY_Cardio x WHERE x.CardCode = f.CardCode "
                               "AND x.vouDate >= :bd AND x.vouDate <= :ed AND x.bill_no = 'XF')");
        visited = QStringLiteral("EXISTS (SELECT 1 FROM %1)")
                      .arg(visits.arg(QStringLiteral("f.CardCode")));
    }
    db::Sql q(QStringLiteral(
                  "WITH f AS MATERIALIZED (SELECT m.CardCode, m.CardTypeCode, CASE WHEN %1 THEN 1 "
                  "ELSE 0 END AS isOld, CASE WHEN COALESCE(m.CardStatus, '') = '3' THEN 1 ELSE 0 "
                  "END AS isLost, CASE WHEN m.CardEndDate < :ed THEN 1 ELSE 0 END AS ending, CASE "
                  "WHEN %2 THEN 1 ELSE 0 END AS recharged%6 FROM HY_Member m%7 WHERE %3) "
                  "SELECT f.CardTypeCode, COUNT(*), SUM(f.isOld), SUM(f.isOld * f.recharged), "
                  "SUM(CASE WHEN f.isLost = 1 THEN 0 WHEN %4 THEN 0 WHEN %5 THEN 0 ELSE 1 END), "
                  "SUM(CASE WHEN f.isLost = 1 OR (f.ending = 1 AND f.recharged = 0) THEN 1 ELSE 0 "
                  "END) FROM f GROUP BY f.CardTypeCode")
                  .arg(QString::fromLatin1(kOldCard), recharged, members.where, spent, visited,
                       spentColumns, joins));
    q.bind(members.binds).exec();
    struct Counts {
        double qm = 0, qc = 0, xk = 0, xm = 0, ls = 0;
    };
    QHash<QString, Counts> counts;
    while (q.next())
        counts.insert(q.value(0).toString(),
                      {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                       q.value(4).toDouble(), q.value(5).toDouble()});
    for (const CardType& t : cardTypes(filter)) {
        const Counts c = counts.value(t.code);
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
    const Members members = membersOf(begin, end, filter);
    const QHash<QString, CardLedger> ledger = ledgerPerCard(members, filter);
    db::Sql q(QStringLiteral("SELECT m.CardCode, m.CardTypeCode, CASE WHEN %1 THEN 1 ELSE 0 END, "
                             "m.CardYuE FROM HY_Member m WHERE %2")
                  .arg(QString::fromLatin1(kOldCard), members.where));
    q.bind(members.binds).exec();
    // Per type: [0] new cards, [1] old cards: count, Ss, Zs, Sc, Xf, YuE, LastYuE, summed
    // over the cards unrounded and rounded to cents once.
    using Sums = std::array<double, 7>;
    QHash<QString, std::array<Sums, 2>> sums;
    const CardLedger none;
    while (q.next()) {
        const auto found = ledger.constFind(q.value(0).toString());
        const CardLedger& l = found == ledger.constEnd() ? none : *found;
        const double yuE = q.value(3).toDouble();
        Sums& s = sums[q.value(1).toString()][q.value(2).toInt() == 1 ? 1 : 0];
        s[0] += 1;
        s[1] += l.sc - l.zs;
        s[2] += l.zs;
        s[3] += l.sc;
        s[4] += l.xf;
        s[5] += yuE - l.afterEnd;
        s[6] += yuE - l.fromBegin;
    }
    for (auto& both : sums)
        for (Sums& s : both)
            for (size_t i = 1; i < s.size(); ++i)
                s[i] = cents(s[i]);
    for (const CardType& t : cardTypes(filter)) {
        const auto both = sums.value(t.code);
        const Sums& n = both[0];
        const Sums& o = both[1];
        QVariantList row{t.orderId, t.code, t.name, n[0], n[1], n[2], n[3], n[4],
                         n[5],      o[6],   o[1],   o[2], o[3], o[4], o[5]};
        for (int i = 1; i < 6; ++i)
            row << cents(n[size_t(i)] + o[size_t(i)]);
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vadu::reports
