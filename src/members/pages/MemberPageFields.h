#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace vadu::members {

// The member list's columns, in the order the list shows them.
const QStringList& memberListColumns();

// The money and points columns: shown with two decimals and summed under the list.
const QStringList& memberAmountColumns();

// The field labels of a kind's page ("1" stored value, "2" count, "3" period): count and
// period pages leave some fields unlabelled and name the totals their own way.
std::vector<std::pair<QString, QString>> memberFieldLabels(const QString& kind);

// The values a new member of `kind` starts with, registered by `user` at `now`: a resident
// identity card, a normal card, Chinese nationality and residence, Han ethnic group, no
// overdraft, issued today.
std::vector<std::pair<QString, QVariant>> newMemberValues(const QString& kind, const QString& user,
                                                          const QDateTime& now);

// The values a resident identity-card number fills in, in the order they are set: birthday
// and sex, the home province, city and district it names (each code and name twice, for the
// household and the current address; a place not found is left out), both addresses made of
// the places found, zodiac and star sign. Nothing when the document type is not "1" or the
// number does not decode (framework::decodeResidentId).
std::optional<std::vector<std::pair<QString, QVariant>>>
idNumberValues(const QString& certificateId, const QString& number);

} // namespace vadu::members
