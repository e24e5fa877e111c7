#pragma once

#include "framework/dataset/PackedRow.h"

#include <QByteArray>
#include <QMetaType>
#include <QVariant>
#include <utility>
#include <vector>

namespace vadu::framework {

// Tells whether a packed row holds given values in given cells, each compared as sameValue()
// compares a cell's value with it. Text sought in a text cell and a number in a number cell
// (the usual search for a card number or an id) are compared on the stored bytes without
// unpacking the cell, which a search through millions of rows needs; every other pairing
// unpacks the cell and asks sameValue() itself, so the answer is always the same.
class RowMatcher {
public:
    // (cell index, value sought) pairs; `nullTypes` types a null cell as the dataset does.
    RowMatcher(const std::vector<std::pair<int, QVariant>>& values,
               const std::vector<QMetaType>& nullTypes);

    bool operator()(const PackedRow& row) const;

private:
    struct Term {
        int index = 0;
        QVariant value;
        QMetaType nullType;
        enum class Kind { Null, Text, Number, Other } kind = Kind::Other;
        QByteArray utf8;   // Text: the value as stored
        double number = 0; // Number: the value as sameValue() compares numbers
    };
    static bool cellMatches(const PackedRow& row, const Term& term);

    std::vector<Term> terms_;
};

} // namespace vadu::framework
