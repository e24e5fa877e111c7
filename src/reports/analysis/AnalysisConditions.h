#pragma once

#include "reports/analysis/WhereText.h"

#include <QDate>
#include <optional>

namespace vadu::members {
struct MemberFilter;
}
namespace vadu::staff {
struct StaffListFilter;
}

namespace vadu::reports {

// Builds the conditions of the analysis pages from their query panels. Columns come from
// the panels' own lists; values are trimmed and bound. A text counts when not empty, a date
// when ticked, a number bound when above 0, a list item other than 全部.
//
// Dates of a range are whole days (on or after the first, before the day after the last).
// The birthday range is the query panels' own (framework::birthdayRange): it wraps round the
// year end when its start lies later in the year than its end. Zodiac and star sign match
// the stored code with or without its leading zero ('3' and '03' alike), so member and staff
// codes both match the lists.
WhereText memberConditions(const members::MemberFilter& filter);
// The staff page: the department first (empty for the company: every department), then the
// panel's criteria, employment and blacklist status included.
WhereText staffConditions(const staff::StaffListFilter& filter);
// The resignation page: the staff criteria without the two status lists, ending with the
// staff who have a leaving date.
WhereText resignationConditions(const staff::StaffListFilter& filter);

// Pieces shared with the other statements of the analysis pages.
namespace where {
// "MM-dd" text of a date column, alike on both engines.
QString monthDay(const QString& column);
void dateRange(WhereText& w, const QString& column, const std::optional<QDate>& from,
               const std::optional<QDate>& to);
void birthdayRange(WhereText& w, const QString& column, const std::optional<QDate>& from,
                   const std::optional<QDate>& to);
void equals(WhereText& w, const QString& column, const QString& text);
void prefix(WhereText& w, const QString& column, const QString& text);
void numberRange(WhereText& w, const QString& column, double lower, double upper);
// Zodiac and star sign: the code with and without its leading zero.
void twoDigitCode(WhereText& w, const QString& column, const QString& text);
} // namespace where

} // namespace vadu::reports
