/*
 * Keeps card codes back to back in one UTF-16 buffer, with each code's end offset in ends_. find
 * tries the caller's hint first, then uses the order of adds to rule out a code, and only then
 * probes a hash table; buildSlots builds that table on the first such lookup, and every add drops
 * it so it is rebuilt over all codes.
 */
#include "reports/procedures/CardCodeIndex.h"

#include <QHashFunctions>

namespace vadu::reports {

void CardCodeIndex::reserve(size_t cards) {
    ends_.reserve(cards);
    chars_.reserve(cards * 12);
}

void CardCodeIndex::add(QStringView code) {
    // One code that is not greater than the code before it clears sorted_ for good, which turns
    // off the early miss in find.
    if (sorted_ && !ends_.empty() && !(at(ends_.size() - 1) < code))
        sorted_ = false;
    chars_.insert(chars_.end(), code.utf16(), code.utf16() + code.size());
    ends_.push_back(std::uint32_t(chars_.size()));
    slots_.clear();
}

QStringView CardCodeIndex::at(size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return QStringView(chars_.data() + begin, qsizetype(ends_[i] - begin));
}

void CardCodeIndex::buildSlots() {
    size_t capacity = 16;
    // The capacity is a power of two at least twice the code count, so the mask acts as a modulo
    // and the table is at most half full; 100,000 codes give 262,144 slots.
    while (capacity < ends_.size() * 2)
        capacity *= 2;
    slots_.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < ends_.size(); ++i) {
        size_t s = qHash(at(i)) & mask;
        while (slots_[s] != 0)
            s = (s + 1) & mask;
        // Each slot stores the place + 1, so 0 can mark an empty slot.
        slots_[s] = std::int32_t(i + 1);
    }
}

std::int64_t CardCodeIndex::find(QStringView code, size_t hint) {
    const size_t n = ends_.size();
    if (hint < n && at(hint) == code)
        return std::int64_t(hint);
    if (hint > 0 && hint <= n && at(hint - 1) == code)
        return std::int64_t(hint - 1);
    // With sorted codes, a code above the last one (hint == n) or strictly between the codes at
    // hint - 1 and hint cannot be listed, so the lookup misses without hashing.
    if (sorted_ && (hint == n ? n > 0 && at(n - 1) < code
                              : code < at(hint) && (hint == 0 || at(hint - 1) < code)))
        return -1;
    if (n == 0)
        return -1;
    if (slots_.empty())
        buildSlots();
    const size_t mask = slots_.size() - 1;
    // Linear probing ends at the first empty slot, and the half-full table always has one.
    for (size_t s = qHash(code) & mask; slots_[s] != 0; s = (s + 1) & mask)
        if (at(size_t(slots_[s] - 1)) == code)
            return slots_[s] - 1;
    return -1;
}

} // namespace vadu::reports
