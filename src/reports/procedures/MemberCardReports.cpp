#include "reports/procedures/MemberCardReports.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/ReportConditions.h"
#include "reports/procedures/CardPeriods.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ReadSnapshot.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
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

// The ledger amounts of every card (only the filter's card when it names one). The members are
// read apart and matched here by card.
QHash<QString, CardLedger> ledgerPerCard(const QDate& begin, const QDate& end,
                                         const MemberFilter& filter) {
    const QHash<QString, CardPeriod> periods = cardPeriods(begin, end, filter.cardCode);
    QHash<QString, CardLedger> perCard;
    perCard.reserve(periods.size());
    for (auto it = periods.constBegin(); it != periods.constEnd(); ++it) {
        const CardMovementSums& in = it->inRange;
        perCard.insert(it.key(), {in[CardMovementSums::CzGift], in[CardMovementSums::CzMoney],
                                  in[CardMovementSums::ZzMoney], -in[CardMovementSums::XfMoney],
                                  it->afterEnd, it->fromBegin, -1});
    }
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
    QHash<QString, CardLedger> ledger = ledgerPerCard(begin, end, filter);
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
    // Which cards recharged and spent in the range comes from their ledger figures; which
    // visited, from the visits of the range (one row per card).
    const QHash<QString, CardPeriod> periods = cardPeriods(begin, end, filter.cardCode);
    QVariantMap visitBinds{{QStringLiteral("bt"), members.binds.value(QStringLiteral("bt"))},
                           {QStringLiteral("et"), members.binds.value(QStringLiteral("et"))}};
    const QString visitCard = exactCode(QStringLiteral("o.CardCode"), filter.cardCode,
                                        QStringLiteral("card"), visitBinds);
    db::Sql visits(QStringLiteral("SELECT DISTINCT o.CardCode FROM SY_OpenOrder o WHERE "
                                  "o.vouDate >= :bt AND o.vouDate < :et AND "
                                  "COALESCE(o.isCancel, 'n') = 'n'%1")
                       .arg(visitCard));
    visits.bind(visitBinds).exec();
    QSet<QString> visited;
    while (visits.next())
        visited.insert(visits.value(0).toString());

    // Per member: registered before the range, lost, expiring before the end date.
    db::Sql q(QStringLiteral("SELECT m.CardCode, m.CardTypeCode, CASE WHEN %1 THEN 1 ELSE 0 END, "
                             "CASE WHEN COALESCE(m.CardStatus, '') = '3' THEN 1 ELSE 0 END, CASE "
                             "WHEN m.CardEndDate < :ed THEN 1 ELSE 0 END FROM HY_Member m WHERE "
                             "%2")
                  .arg(QString::fromLatin1(kOldCard), members.where));
    q.bind(members.binds).exec();
    struct Counts {
        double qm = 0, qc = 0, xk = 0, xm = 0, ls = 0;
    };
    QHash<QString, Counts> counts;
    while (q.next()) {
        const QString card = q.value(0).toString();
        const auto period = periods.constFind(card);
        const bool recharged =
            period != periods.constEnd() && period->inRange[CardMovementSums::CzRows] > 0;
        const bool spent =
            period != periods.constEnd() && period->inRange[CardMovementSums::XfRows] > 0;
        const bool isOld = q.value(2).toInt() == 1;
        const bool isLost = q.value(3).toInt() == 1;
        const bool ending = q.value(4).toInt() == 1;
        Counts& c = counts[q.value(1).toString()];
        c.qm += 1;
        c.qc += isOld ? 1 : 0;
        c.xk += isOld && recharged ? 1 : 0;
        c.xm += !isLost && !spent && !visited.contains(card) ? 1 : 0;
        c.ls += isLost || (ending && !recharged) ? 1 : 0;
    }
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
    const QHash<QString, CardLedger> ledger = ledgerPerCard(begin, end, filter);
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
