#include "framework/services/CardLedgerDaySums.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/TransactionState.h"

#include <map>
#include <tuple>

namespace vadu {

namespace {

using Key = std::tuple<QDate, QString, QString, QString>;

struct Sum {
    int rows = 0;
    double money = 0;
};

// The sums added in the open transaction, and which transaction that is: sums left from one
// that rolled back are dropped when the next one adds its first.
struct Pending {
    quint64 transaction = 0;
    std::map<Key, Sum> sums;
};

Pending& pending() {
    static Pending p;
    return p;
}

void writePending() {
    std::map<Key, Sum> sums;
    std::swap(sums, pending().sums);
    for (const auto& [key, sum] : sums)
        db::execute(QStringLiteral(
                        "INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, MemberType, "
                        "RowCount, AddMoney) VALUES (:d, :b, :t, :k, :n, :m) ON CONFLICT (vouDate, "
                        "bill_no, CardTypeCode, MemberType) DO UPDATE SET RowCount = "
                        "HY_CardioDaySum.RowCount + excluded.RowCount, AddMoney = "
                        "HY_CardioDaySum.AddMoney + excluded.AddMoney"),
                    {{QStringLiteral("d"), db::toDbDate(std::get<0>(key))},
                     {QStringLiteral("b"), std::get<1>(key)},
                     {QStringLiteral("t"), std::get<2>(key)},
                     {QStringLiteral("k"), std::get<3>(key)},
                     {QStringLiteral("n"), sum.rows},
                     {QStringLiteral("m"), sum.money}});
}

} // namespace

void addToCardLedgerDaySums(const QDate& day, const QString& billNo, const QString& cardTypeCode,
                            const QString& memberType, double addMoney) {
    Pending& p = pending();
    const quint64 transaction = db::TransactionState::serial();
    if (p.transaction != transaction || db::TransactionState::depth() == 0) {
        p.sums.clear();
        p.transaction = transaction;
    }
    const bool first = p.sums.empty();
    Sum& sum = p.sums[Key{day, billNo, cardTypeCode, memberType}];
    ++sum.rows;
    sum.money += addMoney;
    if (first)
        db::Transaction::beforeCommit(writePending);
}

void rebuildCardLedgerDaySums() {
    db::execute(QStringLiteral("DELETE FROM HY_CardioDaySum"));
    db::execute(QStringLiteral(
        "INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, MemberType, RowCount, "
        "AddMoney) SELECT vouDate, bill_no, CardTypeCode, MemberType, COUNT(*), "
        "COALESCE(SUM(AddMoney), 0) FROM HY_Cardio GROUP BY vouDate, bill_no, CardTypeCode, "
        "MemberType"));
}

} // namespace vadu
