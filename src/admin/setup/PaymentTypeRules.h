#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::admin {

// Longest code of a payment type created on the payment-type page (the built-in codes such
// as "CzCard" come with the database).
inline constexpr int kPaymentTypeCodeLength = 2;

struct PaymentTypeSaveInput {
    bool inserting = true;
    QString previousCode;
    QString code; // trimmed before it is checked and stored
    QString name; // as typed
};

// Required code and name, then a duplicate code.
framework::Check checkPaymentTypeSave(const PaymentTypeSaveInput& input);
// A built-in type ("isDefault" 'y') is never deleted.
framework::Check checkPaymentTypeDelete(bool hasRow, bool isBuiltIn);

} // namespace vadu::admin
