#include "db/procedures/BillNo.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::db {

QString billPeriod(const QString& rule, const QDate& date) {
    if (rule == QLatin1String("1"))
        return QString::fromLatin1(""); // empty, not NULL: it is part of the counter's key
    if (rule == QLatin1String("13"))
        return date.toString(QStringLiteral("yyMM"));
    return date.toString(QStringLiteral("yyMMdd"));
}

QString composeBillNo(const QString& code, const QString& period, int digits, qint64 serial) {
    return code + period +
           QStringLiteral("%1").arg(serial, qBound(1, digits, 6), 10, QLatin1Char('0'));
}

namespace {

QDate serverDate() {
    return readDateTime(scalar(QStringLiteral("SELECT ") + Database::dialect().currentTimestamp()))
        .date();
}

} // namespace

QString Pro_Sys_GetBillNo(const QString& code) {
    return Pro_Sys_GetBillNo(code, QDate());
}

QString Pro_Sys_GetBillNo(const QString& rawCode, const QDate& date) {
    const QString code = rawCode.trimmed();
    Transaction tx;
    const auto rule = firstRow(
        QStringLiteral("SELECT bill_l, bill_r FROM Sys_bill WHERE bill_no = :c"), {{"c", code}});
    if (!rule)
        throw DbError(QStringLiteral("单据编号[%1]没有编号规则,请在单据规则中设置!").arg(code));
    const QString ruleText = rule->value(QStringLiteral("bill_r")).toString().trimmed();
    const int digits = rule->value(QStringLiteral("bill_l")).toInt();
    const QString period = billPeriod(ruleText, date.isValid() ? date : serverDate());

    // A relative update takes the row lock first, so concurrent callers queue on the row and
    // each reads back its own serial.
    const QVariantMap key{{"c", code}, {"p", period}};
    const QString bump = QStringLiteral("UPDATE Sys_BillCounter SET LastSerial = LastSerial + 1 "
                                        "WHERE bill_no = :c AND Period = :p");
    if (execute(bump, key) == 0) {
        execute(Database::dialect().insertIgnore(QStringLiteral("Sys_BillCounter"),
                                                 QStringLiteral("bill_no, Period, LastSerial"),
                                                 QStringLiteral(":c, :p, 0"),
                                                 QStringLiteral("bill_no, Period")),
                key);
        if (execute(bump, key) != 1)
            throw DbError(QStringLiteral("单据编号[%1]取号失败").arg(code));
    }
    const qint64 serial =
        scalar(QStringLiteral("SELECT LastSerial FROM Sys_BillCounter WHERE bill_no = :c AND "
                              "Period = :p"),
               key)
            .toLongLong();
    const QString number = composeBillNo(code, period, digits, serial);
    if (number.size() > kMaxBillNoLength)
        throw DbError(QStringLiteral("单据编号[%1]的流水号已用完,请在单据规则中调整!").arg(code));
    tx.commit();
    return number;
}

} // namespace vadu::db
