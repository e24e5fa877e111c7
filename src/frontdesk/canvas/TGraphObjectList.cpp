/*
 * Implements a non-owning, ordered array of graph-object pointers. Capacity grows in fixed steps,
 * and additions, removals and moves are reported through OnChange, except for null objects. A
 * single forward enumeration (First and Next) is kept valid across DeleteAt by shifting its index.
 * PushState and PopState save and restore that enumeration so that a nested walk can reuse the
 * list.
 */
#include "frontdesk/canvas/TGraphObjectList.h"

namespace vadu::canvas {

namespace {
const char* const IndexOutOfRange = "Index out of range (%d)";
const char* const EnumNotInitialized = "List enumeration is not initialized";
} // namespace

// Valid indices are 0..count-1; any other value throws EListError with the offending index in the
// message.
void TGraphObjectList::CheckIndex(int index) const {
    if (index < 0 || index >= count_)
        throw EListError(FormatMessage(IndexOutOfRange, index).toStdString());
}

void TGraphObjectList::Grow() {
    const int cap = Capacity();
    // Growth example: from capacity 0 it grows to 16, and it keeps adding 16 while the count is
    // below 64; from a count of 64 onward it adds 8 at a time.
    SetCapacity(cap + (count_ < 64 ? 16 : 8));
}

void TGraphObjectList::SetCapacity(int n) {
    if (n == Capacity())
        return;
    // A negative capacity is treated as 0; the early return above compares before this clamp is
    // applied.
    n = std::max(0, n);
    // Shrinking below the count removes trailing items through DeleteAt, so each removed item
    // still sends laRemoved, starting from the last.
    while (count_ > n)
        DeleteAt(count_ - 1);
    items_.resize(static_cast<size_t>(n), nullptr);
}

TGraphObject* TGraphObjectList::GetItems(int index) const {
    CheckIndex(index);
    return items_[index];
}

void TGraphObjectList::Notify(TGraphObject* obj, TListAction action) {
    // Null entries can be stored, but they produce no event.
    if (obj && OnChange)
        OnChange(this, obj, action);
}

int TGraphObjectList::Add(TGraphObject* obj) {
    if (count_ == Capacity())
        Grow();
    const int index = count_++;
    items_[index] = obj;
    Notify(obj, laAdded);
    return index;
}

void TGraphObjectList::Insert(int index, TGraphObject* obj) {
    if (index < 0 || index > count_)
        throw EListError(FormatMessage(IndexOutOfRange, index).toStdString());
    if (count_ == Capacity())
        Grow();
    // Items are shifted from the end backward so that none is overwritten. An index equal to the
    // count appends the item.
    for (int i = count_; i > index; --i)
        items_[i] = items_[i - 1];
    items_[index] = obj;
    ++count_;
    Notify(obj, laAdded);
}

void TGraphObjectList::DeleteAt(int index) {
    CheckIndex(index);
    TGraphObject* obj = items_[index];
    for (int i = index; i < count_ - 1; ++i)
        items_[i] = items_[i + 1];
    // The vacated slot is set to null, so the slots between the count and the capacity always hold
    // null.
    items_[--count_] = nullptr;
    // This keeps the walk on track. For example, with the enumeration at index 3 and index 1
    // deleted, the index becomes 2, so Next returns the item that was at 4 and is now at 3.
    // Deleting the current item itself also steps the index back one place.
    if (enumForward_ && index <= enumIndex_)
        --enumIndex_;
    for (TListEnumState& st : savedStates_)
        if (st.forward && index <= st.index)
            --st.index;
    // The notification comes only after the list and the enumeration indices are consistent, so a
    // handler sees the final state.
    Notify(obj, laRemoved);
}

int TGraphObjectList::IndexOf(const TGraphObject* obj) const {
    // The search runs from the end, so with duplicates it returns the last occurrence.
    for (int i = count_ - 1; i >= 0; --i)
        if (items_[i] == obj)
            return i;
    return -1;
}

int TGraphObjectList::Remove(TGraphObject* obj) {
    const int index = IndexOf(obj);
    if (index >= 0)
        DeleteAt(index);
    return index;
}

int TGraphObjectList::Replace(TGraphObject* oldObj, TGraphObject* newObj) {
    const int index = IndexOf(oldObj);
    // A replacement sends no notification.
    if (index >= 0)
        items_[index] = newObj;
    return index;
}

void TGraphObjectList::MoveItem(int from, int to) {
    if (from == to)
        return;
    // Both indices must be valid; the items in between shift one place toward the source to close
    // the gap.
    CheckIndex(from);
    CheckIndex(to);
    TGraphObject* obj = items_[from];
    if (from < to)
        for (int i = from; i < to; ++i)
            items_[i] = items_[i + 1];
    else
        for (int i = from; i > to; --i)
            items_[i] = items_[i - 1];
    items_[to] = obj;
    Notify(obj, laMoved);
}

void TGraphObjectList::Clear() {
    // Clearing goes through SetCapacity(0), so every item is removed with a laRemoved event; the
    // saved enumeration states are dropped as well.
    SetCapacity(0);
    savedStates_.clear();
}

void TGraphObjectList::Assign(const TGraphObjectList& source) {
    if (&source == this)
        return;
    Clear();
    SetCapacity(source.count_);
    for (int i = 0; i < source.count_; ++i)
        Add(source.items_[i]);
}

TGraphObject* TGraphObjectList::First() {
    if (count_ == 0) {
        // On an empty list the enumeration stays inactive, so a following Next throws.
        enumForward_ = false;
        return nullptr;
    }
    enumForward_ = true;
    enumIndex_ = 0;
    return items_[0];
}

TGraphObject* TGraphObjectList::Next() {
    if (!enumForward_)
        throw EListError(EnumNotInitialized);
    ++enumIndex_;
    if (enumIndex_ >= 0 && enumIndex_ < count_)
        return items_[enumIndex_];
    // Running past the end deactivates the enumeration; a new walk must begin with First.
    enumForward_ = false;
    return nullptr;
}

bool TGraphObjectList::PushState() {
    // Only an active enumeration can be saved.
    if (!enumForward_)
        return false;
    savedStates_.push_back({enumIndex_, enumForward_});
    return true;
}

bool TGraphObjectList::PopState() {
    // With nothing saved, the current enumeration is left untouched and false is returned.
    if (savedStates_.empty())
        return false;
    const TListEnumState st = savedStates_.back();
    savedStates_.pop_back();
    enumIndex_ = st.index;
    enumForward_ = st.forward;
    return true;
}

} // namespace vadu::canvas
