/*
 * Creates the recharge payment gatherer and converts its taken lines for the card ledger. The
 * picker lambda shows the owner's pick list and passes the chosen code and name to choose.
 */
#include "members/cards/PaymentLines.h"

#include "framework/screens/TBase_frm.h"

namespace vadu::members {

framework::LineGatherer* makeRechargePaymentLines(TBase_frm* owner, QWidget* parent,
                                                  const QString& prefix) {
    auto* lines =
        new framework::LineGatherer(framework::LineGatherer::paymentSetup(prefix), parent);
    lines->setPicker([owner, lines] {
        // choose runs only when the pick is confirmed. PickValues holds the code and name at
        // positions 0 and 1, matching the column list passed.
        if (owner->PickFromSql(
                QStringLiteral("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType "
                               "WHERE CheckoutTypeCode <> 'CzCard' ORDER BY OrderID NULLS FIRST, "
                               "CheckoutTypeCode"),
                {QStringLiteral("结账方式编码"), QStringLiteral("结账方式名称")}, {0, 1}))
            lines->choose(owner->PickValues.value(0).toString(),
                          owner->PickValues.value(1).toString());
    });
    return lines;
}

std::vector<PaymentLine> paymentLinesOf(const std::vector<framework::GatheredLine>& lines) {
    std::vector<PaymentLine> out;
    out.reserve(lines.size());
    // Each gathered line maps one to one, in order, to a PaymentLine of code, name and amount.
    for (const framework::GatheredLine& l : lines)
        out.push_back({l.code, l.name, l.amount});
    return out;
}

} // namespace vadu::members
