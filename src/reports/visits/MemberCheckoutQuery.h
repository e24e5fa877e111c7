#pragma once

#include "reports/visits/MemberVisitQuery.h"

namespace vadu::reports {

// The filters of the member checkout list (会员结账单据). The first four test the stored-value
// card payment row (the paying card as recorded there); the others the checkout and the bill
// it closed. Empty texts, absent dates and member kind 0 take no part.
struct MemberCheckoutFilter {
    // the paying card
    int memberKind = 0;
    QString cardType;
    QString cardCode;
    QString memberName; // prefix of the paying card's member name
    // the checkout and its bill
    std::optional<QDate> begin; // whole days of the checkout time
    std::optional<QDate> end;
    ResourceCodes resources;
};

// Completed checkouts paid at least in part from a stored-value card with a card number,
// newest checkout number first. 会员卡号 is the checkout's own card, or else the paying card.
ReportStatement memberCheckoutStatement(const MemberCheckoutFilter& filter);

// The following lists of a checkout, each with the parameter :vouCode: the bill's lines not
// cancelled (the bill number), the checkout's payment rows (the checkout number) and the
// deposit payment rows taken on the bill (the bill number).
const QString& checkoutLinesSql();
const QString& checkoutPaymentsSql();
const QString& checkoutDepositsSql();

// The value that finds no row in the following lists: longer than any document number.
inline QString noDocument() {
    return QStringLiteral("XXXXXXXXXXXXXXXXXX");
}

} // namespace vadu::reports
