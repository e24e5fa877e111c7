#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

namespace vadu::reports {

// The card codes of a report's listed cards, in the order they were added, kept side by side in
// one buffer so that looking up the card of each row read stays within a few megabytes of
// memory: a club's 100,000 codes, each in a string of its own, scattered the lookups of a
// month's ledger rows all over the heap.
class CardCodeIndex {
public:
    void reserve(size_t cards);
    void add(QStringView code);
    size_t size() const { return ends_.size(); }
    QStringView at(size_t i) const;

    // The place of `code`, or -1 when it is not listed. `hint` and the card before it are tried
    // first: the rows of a read in card order usually belong to the card after the last one
    // found, or to that card again. In card order
    // (as the codes were added, when they came sorted) a code that falls between the hint and
    // the card before it is not listed, and needs no lookup.
    std::int64_t find(QStringView code, size_t hint);

private:
    void buildSlots();

    std::vector<char16_t> chars_;
    std::vector<std::uint32_t> ends_; // each code's end in chars_
    std::vector<std::int32_t> slots_; // open addressing: card place + 1, 0 for empty
    bool sorted_ = true;              // every code added after a smaller one
};

} // namespace vadu::reports
