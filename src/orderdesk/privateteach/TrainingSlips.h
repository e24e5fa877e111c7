#pragma once

#include "frontdesk/tickets/TicketWriter.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"

#include <QList>
#include <QString>

namespace vadu::orderdesk {

// What the purchase ticket "私教购买单" shows, as the entry shows it.
struct PurchaseSlip {
    QString companyName;
    QString vouDate; // as the date box shows it
    QString CardCode;
    QString MemberName;
    double Number = 0; // bought hours (gift hours are not printed)
    QString Pname;
    QString CreateUser;
};

// What the consumption ticket "私教消费单" shows: the values of the booking transaction. Hours
// print as their column's kind shows them ("2.5", "10").
struct ConsumeSlip {
    QString companyName;
    QString CreateDateTime; // "yyyy-MM-dd HH:mm"
    QString CardCode;
    QString MemberName;
    double remainingBefore = 0;
    double hours = 0;
    double remainingAfter = 0;
    QString Pname;
    QString CreateUser;
};

// The tickets' lines, on even rows 0 to 18 (purchase) or 22 (consumption).
QList<frontdesk::TicketLine> purchaseSlipLines(const PurchaseSlip& slip);
QList<frontdesk::TicketLine> consumeSlipLines(const ConsumeSlip& slip);

// Hours as a ticket shows them: 10 → "10", 2.5 → "2.5".
QString hoursText(double hours);

// The ticket of a booked consumption: the values of its transaction, the company name and the
// logged-in user.
ConsumeSlip consumeSlipFor(const ConsumptionInput& input, const ConsumptionResult& booked);

// Print on the default printer after the commit; any failure is swallowed (false).
bool PrintPurchaseSlip(const PurchaseSlip& slip);
bool PrintConsumeSlip(const ConsumeSlip& slip);

} // namespace vadu::orderdesk
