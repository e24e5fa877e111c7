#pragma once

#include <QString>

namespace vadu::devices {

// The sequences by which screens read a member card number and write a new member's card
// with the reader routines. Messages go through the information box ("提示信息"); the reader
// routines show their own plain boxes.

// Stripe: open ("1,9600,n,8,1", its result not tested), read, close. The text read; empty
// when a step raised an error.
QString ReadMagneticCard();

// IC card of the given kind (system parameter 200110): "1" SLE4442, reading the "CardCode"
// area; "2" Mifare, the serial as signed decimal text. "0" asks for the parameter to be set;
// any other kind reads nothing and says nothing. The reader is always released. Empty when
// nothing was read; a card that stops answering counts as no card.
QString ReadICCard(const QString& icKind);

enum class CardWriteResult {
    Written,
    NotWritten, // refused or failed, already reported
    Failed,     // a device error broke the sequence
};

// Stripe card issue: open, write the chip number, close.
CardWriteResult WriteStripeCard(const QString& chipCode);

struct IcIssueResult {
    CardWriteResult result = CardWriteResult::NotWritten;
    // Mifare: the card number read from the new card (its serial as signed decimal text).
    QString cardCode;
};

// IC card issue for kind "1" (writes `cardCode` into the SLE4442 "CardCode" area) or "2"
// (takes the Mifare card's serial as the card number). Reports "发卡成功!" or the reason; a
// device error shows the plain box "发卡失败!". An SLE4442 card counts as written only when its
// area reads back as written; a refused security code is reported with the attempts left, a
// locked card as locked. A card number too long for the card's area is refused before the
// reader is opened. Other kinds do nothing.
IcIssueResult IssueIcCardOnReader(const QString& icKind, const QString& cardCode);

} // namespace vadu::devices
