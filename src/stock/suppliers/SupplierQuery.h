#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::stock {

// The filters of the supplier list. Texts match the start of their column, as typed ("%"
// and "_" are plain characters); a text that is empty once trimmed adds nothing. The dates
// count only when set (their box ticked) and take whole days.
struct SupplierFilter {
    std::optional<QDate> createdFrom;
    std::optional<QDate> createdTo;
    QString contact;         // supLLR
    QString address;         // supAddress
    QString phone;           // DianHua
    QString mobile;          // Mobile
    QString email;           // Email
    QString url;             // URL
    QString bank;            // BankName
    QString bankAccountName; // BankCardName
    QString bankAccount;     // BankCardCode
    QString name;            // supName
    QString createUser;      // CreateUser, exact
    QString supplierType;    // supTypeCode, exact
};

struct SupplierQuery {
    QString sql;
    QVariantMap binds;
};

// The list's statement for the filters, ordered by OrderID.
SupplierQuery supplierQuery(const SupplierFilter& filter);

// A LIKE pattern that matches values starting with `text` taken literally (escape "\").
QString startsWithPattern(const QString& text);

} // namespace vadu::stock
