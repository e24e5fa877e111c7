/*
 * Turns the member query panel's conditions into extra SQL clauses with named binds.
 * memberFilterColumns fixes which member columns can be filtered, how each compares and the order
 * of the clauses. memberFilterClauses walks that list once, looks up each column by name in the
 * MemberFilter and feeds a Builder, which appends the clause and numbers its binds in the order
 * they are added. Birthday and prefix clauses come from the dialect, because their SQL differs
 * between engines. A column absent from the filter's maps adds nothing.
 */
#include "members/rules/MemberFilter.h"

#include "db/Dialect.h"
#include "framework/pages/BirthdayRange.h"

#include <vector>

namespace vadu::members {

const std::vector<FilterColumn>& memberFilterColumns() {
    // The order of this vector is the order of the clauses. A column not listed here is never
    // filtered, whatever the MemberFilter holds for it.
    static const std::vector<FilterColumn> columns = {
        {"CreateDateTime", FilterKind::Date},
        {"FkDate", FilterKind::Date},
        {"CardStartDate", FilterKind::Date},
        {"CardEndDate", FilterKind::Date},
        {"LastXFDateTime", FilterKind::Date},
        {"Birthday", FilterKind::Birthday},
        {"CardCode", FilterKind::Equal},
        {"MemberName", FilterKind::Prefix},
        {"IDNumber", FilterKind::Prefix},
        {"Mobile", FilterKind::Prefix},
        {"HealthCardNumber", FilterKind::Prefix},
        {"KQCardNumber", FilterKind::Prefix},
        {"JSRCardNumber", FilterKind::Prefix},
        {"ChePai", FilterKind::Prefix},
        {"DianHua", FilterKind::Prefix},
        {"DHFenJi", FilterKind::Equal},
        {"ChuanZhen", FilterKind::Prefix},
        {"CZFenJi", FilterKind::Equal},
        {"QQ", FilterKind::Prefix},
        {"Email", FilterKind::Prefix},
        {"WeiBo", FilterKind::Prefix},
        {"WeiXin", FilterKind::Prefix},
        {"CardYuE", FilterKind::Range},
        {"CardJiFen", FilterKind::Range},
        {"CZMoneyTotal", FilterKind::Range},
        {"XFMoneyTotal", FilterKind::Range},
        {"JiFenTotal", FilterKind::Range},
        {"SG", FilterKind::Range},
        {"TZ", FilterKind::Range},
        {"PoliticsStatus", FilterKind::Code},
        {"Sex", FilterKind::Code},
        {"MaritalStatus", FilterKind::Code},
        {"Education_ID", FilterKind::Code},
        {"SX", FilterKind::Code},
        {"XZ", FilterKind::Code},
        {"XX", FilterKind::Code},
        {"JJLLRXM", FilterKind::Equal},
        {"JJLLRDH", FilterKind::Equal},
        {"CreateUser", FilterKind::Code},
        {"CardTypeCode", FilterKind::Code},
        {"ConsultantPnl", FilterKind::Code},
        {"TrainerPnl", FilterKind::Code},
        {"Country_ID", FilterKind::Code},
        {"SF_Code", FilterKind::Code},
        {"CS_Code", FilterKind::Code},
        {"QY_Code", FilterKind::Code},
        {"MZ_Code", FilterKind::Code},
        {"XJSF_Code", FilterKind::Code},
        {"XJCS_Code", FilterKind::Code},
        {"XJQY_Code", FilterKind::Code},
        {"ZYCode", FilterKind::Code},
        {"ZWCode", FilterKind::Code},
        {"ZJXYCode", FilterKind::Code},
    };
    return columns;
}

namespace {

// Accumulates one FilterClauses. Each bind name comes from the number of binds already added, so
// names stay unique and ascending across both add methods.
class Builder {
public:
    void add(const QString& clause, const QVariant& value) {
        // With three binds already present, the next one is named f03.
        const QString bound = name(out_.binds.size());
        out_.sql += QStringLiteral(" and ") +
                    QString(clause).replace(QLatin1String("?"), QLatin1Char(':') + bound);
        out_.binds.insert(bound, value);
    }
    // A clause with the values ?1, ?2, … (at most nine).
    void addValues(const QString& clause, const QVariantList& values) {
        QString text = clause;
        const int first = out_.binds.size();
        for (int i = 0; i < values.size(); ++i) {
            const QString bound = name(first + i);
            // Placeholders are renamed from ?1 upward, so ?1 would also match the start of ?10;
            // hence the limit of nine. Example: with four binds present, ?1 becomes :f04 and ?2
            // becomes :f05.
            text.replace(QStringLiteral("?%1").arg(i + 1), QLatin1Char(':') + bound);
            out_.binds.insert(bound, values.at(i));
        }
        out_.sql += QStringLiteral(" and ") + text;
    }
    FilterClauses result() const { return out_; }

private:
    // Zero-padded to two digits: 0 gives f00 and 12 gives f12. From 100 on the name simply grows.
    static QString name(int n) { return QStringLiteral("f%1").arg(n, 2, 10, QLatin1Char('0')); }
    FilterClauses out_;
};

} // namespace

FilterClauses memberFilterClauses(const MemberFilter& filter, const db::Dialect& dialect) {
    Builder b;
    for (const FilterColumn& fc : memberFilterColumns()) {
        const QString col = QString::fromLatin1(fc.column);
        switch (fc.kind) {
        case FilterKind::Date: {
            // A column missing from dates yields a pair of empty optionals, so neither bound
            // applies.
            const auto range = filter.dates.value(col);
            if (range.first && range.first->isValid())
                b.add(col + QStringLiteral(" >= ?"), db::toDbDate(*range.first));
            if (range.second && range.second->isValid())
                b.add(col + QStringLiteral(" < ?"), db::toDbDate(range.second->addDays(1)));
            break;
        }
        case FilterKind::Birthday: {
            const db::SqlCondition range =
                framework::birthdayRange(dialect, col, filter.birthdayFrom, filter.birthdayTo);
            // When birthdayRange gives empty SQL, no clause and no binds are added.
            if (!range.sql.isEmpty())
                b.addValues(range.sql, range.values);
            break;
        }
        case FilterKind::Equal:
        case FilterKind::Code: {
            // Equal and Code compare the trimmed text exactly; blank or whitespace-only text adds
            // nothing.
            const QString value = filter.texts.value(col).trimmed();
            if (!value.isEmpty())
                b.add(col + QStringLiteral(" = ?"), value);
            break;
        }
        case FilterKind::Prefix: {
            const QString value = filter.texts.value(col).trimmed();
            if (value.isEmpty())
                break;
            // The dialect writes the prefix match with ?1-style placeholders, which addValues
            // renames to the next bind names.
            const db::SqlCondition starts = dialect.startsWith(col, value);
            b.addValues(starts.sql, starts.values);
            break;
        }
        case FilterKind::Range: {
            // A missing column defaults to (0, 0). Since a bound applies only above 0, zero or
            // negative bounds never filter: a range of 0 to 500 adds only "<= 500".
            const auto range = filter.ranges.value(col, {0.0, 0.0});
            if (range.first > 0)
                b.add(col + QStringLiteral(" >= ?"), range.first);
            if (range.second > 0)
                b.add(col + QStringLiteral(" <= ?"), range.second);
            break;
        }
        }
    }
    return b.result();
}

} // namespace vadu::members
