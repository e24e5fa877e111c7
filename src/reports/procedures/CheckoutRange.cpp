/*
 * Builds SQL conditions for the report queries and adds their bound values to the caller's map, so
 * each condition and its binds travel together. The bind names are fixed for each helper, so a
 * second call into the same map overwrites the earlier values.
 */
#include "reports/procedures/CheckoutRange.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "reports/procedures/ReportTable.h"
#include "stock/rules/Cents.h"

#include <QDateTime>

namespace vadu::reports {

QString dayRange(const QString& column, const QDate& begin, const QDate& end, QVariantMap& binds,
                 const QString& prefix) {
    const QString b = prefix + QStringLiteral("Beg");
    const QString e = prefix + QStringLiteral("End");
    binds.insert(b, db::toDbDateTime(QDateTime(begin, QTime(0, 0))));
    // The end bound is midnight after the end date, compared with <, so a row at 23:59 on the end
    // date counts; 1 to 3 March binds 1 March 00:00 and 4 March 00:00.
    binds.insert(e, db::toDbDateTime(QDateTime(end.addDays(1), QTime(0, 0))));
    return QStringLiteral("%1 >= :%2 AND %1 < :%3").arg(column, b, e);
}

QString exactCode(const QString& column, const QString& code, const QString& name,
                  QVariantMap& binds) {
    const QString trimmed = code.trimmed();
    // A blank or all-space code adds neither a condition nor a bind.
    if (trimmed.isEmpty())
        return {};
    binds.insert(name, trimmed);
    return QStringLiteral(" AND %1 = :%2").arg(column, name);
}

QString checkoutsIn(const QDate& begin, const QDate& end, QVariantMap& binds) {
    return QStringLiteral("c.isCheckOut = 'y' AND ") +
           dayRange(QStringLiteral("c.CheckOutDateTime"), begin, end, binds);
}

QString checkoutTimeIndex() {
    return db::Database::dialect().indexedBy(QStringLiteral("ix_SY_CheckOrder_CheckOutCover"));
}

QString checkoutDays(const QDate& begin, const QDate& end, QVariantMap& binds) {
    binds.insert(QStringLiteral("sumBeg"), db::toDbDate(begin));
    binds.insert(QStringLiteral("sumEnd"), db::toDbDate(end));
    // CheckDate holds whole days, so unlike dayRange the end date itself is bound and compared
    // with <=.
    return QStringLiteral("s.CheckDate >= :sumBeg AND s.CheckDate <= :sumEnd");
}

QString countedLines() {
    return QStringLiteral("d.ckvouCode = c.vouCode AND d.isCancel = 'n'");
}

double moneyOf(const QVariant& value) {
    return stock::roundCents(value.toDouble());
}

} // namespace vadu::reports
