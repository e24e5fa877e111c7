#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace vadu::members {

// What the member page shows of the card being issued (the edits' texts as displayed).
struct ShownCard {
    QString chipCode;
    QString memberName;
    QString cardCode;
    QString cardTypeCode;
    QString cardTypeName;
    QString points;      // CardJiFen
    QString pointsTotal; // JiFenTotal
    QString balance;     // CardYuE
    QString endDate;     // CardEndDate
};

// Writes a member's card on the workstation's card medium (Sys_iniSet 200100: "1" stripe,
// "2" IC card of the kind in 200110, "3" visual card). One issuer lives as long as its page and
// writes one card: after a successful write every further write is refused.
class MemberCardIssue {
public:
    explicit MemberCardIssue(QString medium) : medium_(std::move(medium)) {}

    const QString& medium() const { return medium_; }
    // The write-card button: disabled for "0"; its hint by the medium.
    bool buttonEnabled() const { return medium_ != QLatin1String("0"); }
    QString buttonHint() const;
    // "" before any write, "y" after a successful one, "n" after a device failure.
    const QString& issued() const { return issued_; }

    // Writes the card. Returns the text the card-number edit is to take (the Mifare serial, or
    // the chip number for a visual card); nothing when it stays as it is.
    std::optional<QString> write(const ShownCard& card);

private:
    bool refusedAgain() const;
    std::optional<QString> issueStripeCard(const ShownCard& card);
    std::optional<QString> issueIcCard(const ShownCard& card);
    std::optional<QString> issueVisualCard(const ShownCard& card);

    QString medium_;
    QString issued_;
};

} // namespace vadu::members
