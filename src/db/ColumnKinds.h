#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vadu::db {

// What a number column holds, which decides how every surface shows it and what a person may
// type into it. Declared by each library next to its migrations, by column name: fields arrive
// by name only, so one name means one kind in every table. Never guessed from the name or from
// a value's type (`Discount` is a rate beside `DiscountTotal`, a `price` is no amount).
enum class ColumnKind {
    Money,    // an amount: whole cents, always two decimals
    Price,    // a unit price or cost: as typed, up to four decimals, at least two shown
    Quantity, // a count of goods, visits or hours, up to two decimals
    Rate,     // a factor or percentage (discount, commission, points per yuan), up to four
    Points,   // member points, up to two decimals
    Whole,    // a whole number (days, months)
};

QString columnKindName(ColumnKind kind);
// The decimals a value of the kind is stored with (Money 2, Price 4, Quantity and Points 2,
// Rate 4, Whole 0): what every stored value and relative update of such a column is rounded to.
int kindDecimals(ColumnKind kind);

// The kinds of the columns of every registered library.
class ColumnKinds {
public:
    struct Declaration {
        QString module;
        QString column;
        ColumnKind kind;
    };

    static ColumnKinds& instance();
    // Adds a library's declarations once (a second call for the same module does nothing).
    void add(const QString& module, const std::vector<std::pair<QString, ColumnKind>>& columns);
    // The kind of a column by its name, regardless of case; none for a column nobody declared.
    std::optional<ColumnKind> kindOf(const QString& column) const;
    const std::vector<Declaration>& declarations() const { return all_; }
    void clear();

private:
    QStringList modules_;
    std::vector<Declaration> all_;
    QHash<QString, ColumnKind> byName_; // lower-case name -> the first declaration's kind
};

} // namespace vadu::db
