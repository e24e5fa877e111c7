#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <vector>

namespace vadu::staff {

// The criteria of the staff list's query panel. Texts are trimmed and count when not empty,
// dates only when given, numbers when above 0.
struct StaffListFilter {
    enum class Employment { All, Employed, Dismissed };
    enum class Blacklist { All, NotListed, Listed };

    // The department selected in the tree; empty for the company (everybody).
    QString department;
    std::optional<QDate> createFrom, createTo;
    std::optional<QDate> entryFrom, entryTo;
    std::optional<QDate> dismissFrom, dismissTo;
    std::optional<QDate> contractFrom, contractTo;
    // Month and day only, any year.
    std::optional<QDate> birthdayFrom, birthdayTo;
    // (column, text): exact matches, and prefix matches.
    std::vector<std::pair<QString, QString>> equal;
    std::vector<std::pair<QString, QString>> prefix;
    double heightFrom = 0, heightTo = 0, weightFrom = 0, weightTo = 0;
    Employment employment = Employment::Employed;
    Blacklist blacklist = Blacklist::NotListed;
    bool consultantsOnly = false;
    bool trainersOnly = false;
};

struct StaffListQuery {
    QString sql;
    QVariantMap binds;
};

// The list query over HR_PersonnelView with the filter's conditions, ordered by pnl.
StaffListQuery staffListQuery(const StaffListFilter& filter);

} // namespace vadu::staff
