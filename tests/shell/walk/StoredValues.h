#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace vadu::framework {
class DataSet;
class Field;
} // namespace vadu::framework

namespace vadu::test::walk {

// The row a dataset writes, by its table and key, read and put back straight in the database:
// what a save really stored, whatever the screen shows.
class StoredRow {
public:
    // The current row of `ds`; invalid when the dataset names no table or key, or has no row.
    explicit StoredRow(const framework::DataSet* ds);
    bool isValid() const { return !table_.isEmpty(); }
    // The stored value of a column of the row; nothing when the table has no such column
    // (a field the screen's query computes or joins) or the row is gone.
    std::optional<QVariant> read(const QString& column) const;
    // Every column of the row as stored, one text (empty when the row is gone): whether a
    // save wrote anything to it.
    QString whole() const;
    // Puts a column back to a value read before.
    void write(const QString& column, const QVariant& value) const;
    // Deletes the row (one the walk added).
    void remove() const;

private:
    QString table_;
    std::vector<std::pair<QString, QVariant>> key_;
};

// How a value typed into a box must come back from its column.
struct Expected {
    enum class Kind { Text, Number, Date, Changed };
    Kind kind = Kind::Text;
    QString typed;  // the keys typed
    QVariant value; // the value the column must hold (Changed: the value before)
};

// Whether a stored (or reread) value is what was expected.
bool holds(const QVariant& stored, const Expected& expected);
// A stored value as the findings show it.
QString shown(const QVariant& stored);

} // namespace vadu::test::walk
