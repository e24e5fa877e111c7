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

// Ledger amounts per card from the begin date on: received (recharge less gift), gifts,
// credited (whole recharge), transfers and spending within the range, all movements after
// the end date, all movements from the begin date on.
const char* const kLedgerPerCard =
    "SELECT a.CardCode, "
    "SUM(CASE WHEN a.bill_no = 'CZ' AND a.vouDate <= :ed THEN COALESCE(a.AddMoney, 0) - "
    "COALESCE(a.ZsMoney, 0) ELSE 0 END) AS Ss, "
    "SUM(CASE WHEN a.bill_no = 'CZ' AND a.vouDate <= :ed THEN COALESCE(a.ZsMoney, 0) ELSE 0 "
    "END) AS Zs, "
    "SUM(CASE WHEN a.bill_no = 'CZ' AND a.vouDate <= :ed THEN COALESCE(a.AddMoney, 0) ELSE 0 "
    "END) AS Sc, "
    "SUM(CASE WHEN a.bill_no = 'ZZ' AND a.vouDate <= :ed THEN COALESCE(a.AddMoney, 0) ELSE 0 "
    "END) AS Zz, "
    "-SUM(CASE WHEN a.bill_no = 'XF' AND a.vouDate <= :ed THEN COALESCE(a.AddMoney, 0) ELSE 0 "
    "END) AS Xf, "
    "SUM(CASE WHEN a.vouDate > :ed THEN COALESCE(a.AddMoney, 0) ELSE 0 END) AS AfterEnd, "
    "SUM(COALESCE(a.AddMoney, 0)) AS FromBegin "
    "FROM HY_Cardio a WHERE a.vouDate >= :bd GROUP BY a.CardCode";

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
    db::Sql q(QStringLiteral("SELECT m.CardCode, m.MemberName, ct.CardTypeName, m.CardYuE, "
                             "l.Ss, l.Zs, l.Zz, l.Xf, l.AfterEnd, l.FromBegin FROM HY_Member m "
                             "LEFT JOIN HY_CardType ct ON ct.CardTypeCode = m.CardTypeCode LEFT "
                             "JOIN (%1) l ON l.CardCode = m.CardCode WHERE %2 ORDER BY m.CardCode")
                  .arg(QString::fromLatin1(kLedgerPerCard), members.where));
    q.bind(members.binds).exec();
    QHash<QString, int> rowOf;
    const int width = 9 + days;
    while (q.next()) {
        const QString card = q.value(0).toString();
        const double yuE = q.value(3).toDouble();
        QVariantList row;
        row.reserve(width);
        row << card << q.value(1).toString() << q.value(2).toString()
            << cents(yuE - q.value(9).toDouble()) << moneyOf(q.value(4)) << moneyOf(q.value(5))
            << moneyOf(q.value(6));
        for (int n = 0; n < days; ++n)
            row << 0.0;
        row << moneyOf(q.value(7)) << cents(yuE - q.value(8).toDouble());
        rowOf.insert(card, int(table.rows.size()));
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
    while (daily.next()) {
        const auto it = rowOf.constFind(daily.value(0).toString());
        if (it == rowOf.constEnd())
            continue;
        const qint64 offset = begin.daysTo(db::readDate(daily.value(1)));
        if (offset < 0 || offset >= days)
            continue;
        table.rows[size_t(*it)][7 + int(offset)] = moneyOf(daily.value(2));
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
    const QString recharged =
        QStringLiteral("EXISTS (SELECT 1 FROM HY_Cardio z WHERE z.CardCode = m.CardCode AND "
                       "z.vouDate >= :bd AND z.vouDate <= :ed AND z.bill_no = 'CZ')");
    const QString spent =
        QStringLiteral("EXISTS (SELECT 1 FROM HY_Cardio x WHERE x.CardCode = m.CardCode AND "
                       "x.vouDate >= :bd AND x.vouDate <= :ed AND x.bill_no = 'XF')");
    const QString visited =
        QStringLiteral("EXISTS (SELECT 1 FROM SY_OpenOrder o WHERE o.CardCode = m.CardCode AND "
                       "o.vouDate >= :bt AND o.vouDate < :et AND COALESCE(o.isCancel, 'n') = "
                       "'n')");
    const QString lost = QStringLiteral("COALESCE(m.CardStatus, '') = '3'");
    db::Sql q(
        QStringLiteral("SELECT m.CardTypeCode, COUNT(*), SUM(CASE WHEN %1 THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN %1 AND %2 THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN NOT %3 AND NOT %4 AND NOT %5 THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN %3 OR (m.CardEndDate < :ed AND NOT %2) THEN 1 ELSE 0 END) "
                       "FROM HY_Member m WHERE %6 GROUP BY m.CardTypeCode")
            .arg(QString::fromLatin1(kOldCard), recharged, lost, visited, spent, members.where));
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
    db::Sql q(QStringLiteral(
                  "SELECT t.CardTypeCode, t.isOld, COUNT(*), SUM(t.Ss), SUM(t.Zs), SUM(t.Sc), "
                  "SUM(t.Xf), SUM(t.YuE), SUM(t.LastYuE) FROM (SELECT m.CardTypeCode, CASE WHEN "
                  "%1 THEN 1 ELSE 0 END AS isOld, COALESCE(l.Ss, 0) AS Ss, COALESCE(l.Zs, 0) AS "
                  "Zs, COALESCE(l.Sc, 0) AS Sc, COALESCE(l.Xf, 0) AS Xf, COALESCE(m.CardYuE, 0) - "
                  "COALESCE(l.AfterEnd, 0) AS YuE, COALESCE(m.CardYuE, 0) - COALESCE(l.FromBegin, "
                  "0) AS LastYuE FROM HY_Member m LEFT JOIN (%2) l ON l.CardCode = m.CardCode "
                  "WHERE %3) t GROUP BY t.CardTypeCode, t.isOld")
                  .arg(QString::fromLatin1(kOldCard), QString::fromLatin1(kLedgerPerCard),
                       members.where));
    q.bind(members.binds).exec();
    // Per type: [0] new cards, [1] old cards: count, Ss, Zs, Sc, Xf, YuE, LastYuE.
    using Sums = std::array<double, 7>;
    QHash<QString, std::array<Sums, 2>> sums;
    while (q.next()) {
        Sums& s = sums[q.value(0).toString()][q.value(1).toInt() == 1 ? 1 : 0];
        s[0] = q.value(2).toDouble();
        for (int i = 1; i < 7; ++i)
            s[size_t(i)] = moneyOf(q.value(2 + i));
    }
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
