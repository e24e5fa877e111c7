#pragma once

#include <QMetaType>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace vadu::framework {

// One row of a dataset held compactly: the values of its cells one after the other in a
// single allocation, each behind a one-byte tag (a run of nulls shares one tag; text is kept
// as UTF-8). A 100,000-row member list so costs little more than its values. A cell is
// found by walking the tags before it, which is quick for the few dozen columns of a row.
//
// Values keep their type (int stays int, double stays double bit for bit); a null cell
// comes back as a null of the type the caller names (the column's type).
class PackedRow {
public:
    PackedRow() = default;
    explicit PackedRow(const std::vector<QVariant>& values);
    // The `count` values from `values` on.
    PackedRow(const QVariant* values, size_t count);
    PackedRow(PackedRow&&) noexcept = default;
    PackedRow& operator=(PackedRow&&) noexcept = default;
    PackedRow(const PackedRow& other);
    PackedRow& operator=(const PackedRow& other);

    // The value of cell `index`; a null cell (or one past the end) as a null of `nullType`.
    QVariant value(int index, QMetaType nullType = {}) const;
    // A cell as it is stored, for comparing it without making a QVariant of it.
    struct Cell {
        enum class Kind { Null, Text, Integer, Double, Other };
        Kind kind = Kind::Null;
        const char* text = nullptr; // Text: the UTF-8 bytes
        size_t size = 0;            // Text: the number of bytes
        qint64 integer = 0;         // Integer: an int or a long long value
        double real = 0;            // Double
    };
    Cell cell(int index) const;
    // The first `count` cells in one walk over the row (null cells, and those past its end,
    // of kind Null); a Text cell points into the row.
    void cells(int count, std::vector<Cell>& out) const;
    // All `count` cells, nulls typed by `nullTypes` (when given).
    std::vector<QVariant> values(int count, const std::vector<QMetaType>& nullTypes = {}) const;
    // Bytes of the packed cells (without the row's own pointer).
    size_t byteSize() const;

private:
    // Position of cell `index`, or null when it is a null cell.
    const uint8_t* find(int index) const;
    // Hands each non-null cell among the first `count` to `take` (its index and its tag's
    // position), in one walk over the row.
    template <class Take> void walkCells(int count, Take take) const;

    std::unique_ptr<uint8_t[]> data_;
};

} // namespace vadu::framework
