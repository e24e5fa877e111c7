#include "reports/analysis/CardTypeAnalysis.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "members/rules/PointsRounding.h"

namespace vadu::reports {

CardMeasure measureOf(int item) {
    switch (item / 2) {
    case 1:
        return CardMeasure::Recharges;
    case 2:
        return CardMeasure::Spending;
    default:
        return CardMeasure::Cards;
    }
}

bool chartsNumber(int item) {
    return item % 2 == 1;
}

QString numberCaption(int item) {
    switch (measureOf(item)) {
    case CardMeasure::Cards:
        return QStringLiteral("现卡张数");
    case CardMeasure::Recharges:
        return QStringLiteral("充值次数");
    case CardMeasure::Spending:
        return QStringLiteral("消费次数");
    }
    return {};
}

QString moneyCaption(int item) {
    switch (measureOf(item)) {
    case CardMeasure::Cards:
        return QStringLiteral("现卡金额");
    case CardMeasure::Recharges:
        return QStringLiteral("充值金额");
    case CardMeasure::Spending:
        return QStringLiteral("消费金额");
    }
    return {};
}

WhereText cardTypeConditions(const CardTypeRun& run) {
    WhereText w;
    if (run.memberKind >= 1 && run.memberKind <= 3)
        w.add(QStringLiteral(" and a.MemberType = ?"), {QString::number(run.memberKind)});
    const QString type = run.cardType.trimmed();
    if (!type.isEmpty())
        w.add(QStringLiteral(" and a.CardTypeCode = ?"), {type});
    return w;
}

namespace {

// The date range of the counted table: registration time of a card, document date of a
// ledger row, both as whole days.
QString dateRange(const CardTypeRun& run, QVariantMap& binds) {
    binds.insert(QStringLiteral("dFrom"), db::toDbDate(run.from));
    binds.insert(QStringLiteral("dTo"), db::toDbDate(run.to.addDays(1)));
    return measureOf(run.item) == CardMeasure::Cards
               ? QStringLiteral(" AND a.CreateDateTime >= :dFrom AND a.CreateDateTime < :dTo")
               : QStringLiteral(" AND a.vouDate >= :dFrom AND a.vouDate < :dTo");
}

QString billNo(const CardTypeRun& run) {
    return measureOf(run.item) == CardMeasure::Recharges ? QStringLiteral("CZ")
                                                         : QStringLiteral("XF");
}

} // namespace

BoundSql cardTypeGroupingQuery(const CardTypeRun& run, const WhereText& where) {
    // The counted rows are grouped by card type on their own table and the names are looked
    // up for the groups only: a card type code has one name (the key of HY_CardType), so the
    // groups are those of grouping by code and name, without a lookup for every counted row.
    BoundSql q;
    QString inner;
    if (measureOf(run.item) == CardMeasure::Cards) {
        inner = QStringLiteral("SELECT a.CardTypeCode AS CardTypeCode, COUNT(*) AS Number, "
                               "COALESCE(SUM(a.CardYuE), 0) AS Money FROM HY_Member a WHERE 1=1");
    } else {
        // Spending rows carry negative amounts: the negated sum is the amount spent. The
        // ledger's day sums hold the count and amount of its rows per day, kind, card type and
        // member kind: the same groups from a few rows per day.
        const QString money = measureOf(run.item) == CardMeasure::Recharges
                                  ? QStringLiteral("COALESCE(SUM(a.AddMoney), 0)")
                                  : QStringLiteral("COALESCE(-SUM(a.AddMoney), 0)");
        inner = QStringLiteral("SELECT a.CardTypeCode AS CardTypeCode, SUM(a.RowCount) AS "
                               "Number, %1 AS Money FROM HY_CardioDaySum a WHERE 1=1 AND "
                               "a.bill_no = :bill")
                    .arg(money);
        q.binds.insert(QStringLiteral("bill"), billNo(run));
    }
    inner += dateRange(run, q.binds);
    inner += where.render(q.binds);
    inner += QStringLiteral(" GROUP BY a.CardTypeCode");
    q.sql = QStringLiteral("SELECT g.CardTypeCode AS CardTypeCode, b.CardTypeName AS "
                           "CardTypeName, g.Number AS Number, g.Money AS Money FROM (") +
            inner +
            QStringLiteral(") g LEFT JOIN HY_CardType b ON b.CardTypeCode = g.CardTypeCode "
                           "ORDER BY g.CardTypeCode NULLS FIRST, b.CardTypeName NULLS FIRST");
    return q;
}

BoundSql cardTypeDrillDownQuery(const CardTypeRun& run, const WhereText& where,
                                const QString& cardTypeCode) {
    BoundSql q;
    if (measureOf(run.item) == CardMeasure::Cards) {
        q.sql = QStringLiteral("SELECT a.CardCode AS CardCode, a.MemberName AS MemberName, "
                               "COALESCE(a.CardYuE, 0) AS Money FROM HY_MemberView a "
                               "WHERE a.CardTypeCode = :type");
    } else {
        const QString money = measureOf(run.item) == CardMeasure::Recharges
                                  ? QStringLiteral("COALESCE(a.AddMoney, 0)")
                                  : QStringLiteral("COALESCE(-a.AddMoney, 0)");
        // A ledger row whose card no longer exists is listed without a name. SQLite is told to
        // read the range through the index that holds the card type (and member kind): it then
        // looks up only the rows of the type; left to itself it takes the index on kind, day
        // and card, which looks the same to it, and looks up every row of the range.
        q.sql =
            QStringLiteral("SELECT a.CardCode AS CardCode, b.MemberName AS MemberName, "
                           "%1 AS Money FROM HY_Cardio a%2 "
                           "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
                           "WHERE a.bill_no = :bill AND a.CardTypeCode = :type")
                .arg(money,
                     db::Database::dialect().indexedBy(QStringLiteral("ix_HY_Cardio_KindCover")));
        q.binds.insert(QStringLiteral("bill"), billNo(run));
    }
    q.binds.insert(QStringLiteral("type"), cardTypeCode);
    q.sql += dateRange(run, q.binds);
    q.sql += where.render(q.binds);
    return q;
}

BoundSql cardTypeEmptyDetailQuery() {
    return {QStringLiteral("SELECT CardCode, MemberName, CardYuE AS Money FROM HY_MemberView "
                           "WHERE 1=2"),
            {}};
}

CardTypeResult runCardTypeAnalysis(const CardTypeRun& run, const WhereText& where) {
    const BoundSql q = cardTypeGroupingQuery(run, where);
    db::Sql sql(q.sql);
    sql.bind(q.binds).exec();
    CardTypeResult result;
    while (sql.next()) {
        CardTypeRow row;
        row.cardTypeCode = sql.value(0).toString();
        row.cardTypeName = sql.value(1).toString();
        row.number = sql.value(2).toDouble();
        row.money = sql.value(3).toDouble();
        result.chartTotal += chartsNumber(run.item) ? row.number : row.money;
        result.rows.push_back(row);
    }
    for (CardTypeRow& row : result.rows) {
        row.avg = averageOf(row.money, row.number);
        row.rate = rateOf(chartsNumber(run.item) ? row.number : row.money, result.chartTotal);
    }
    return result;
}

std::optional<double> averageOf(double money, double number) {
    if (!(number > 0))
        return std::nullopt;
    return members::roundSnappedHalfEven(money / number);
}

std::optional<double> rateOf(double value, double chartTotal) {
    if (!(chartTotal > 0))
        return std::nullopt;
    return members::roundSnappedHalfEven(value / chartTotal * 100);
}

} // namespace vadu::reports
