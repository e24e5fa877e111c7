#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace vadu::reports {

// A statement with its bound values.
struct BoundQuery {
    QString sql;
    QVariantMap binds;
};

// The money taken per payment type on a day (CheckoutTypeCode, CheckoutTypeName,
// CheckOutMoney), over the checkouts checked out that day, narrowed to the checkout shift and
// checkout user exactly when given (an empty code sets no condition, so checkouts without a
// shift or user count too).
BoundQuery shiftPaymentsQuery(const QDate& date, const QString& shiftCode, const QString& userId);

} // namespace vadu::reports
