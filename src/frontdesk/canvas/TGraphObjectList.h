#pragma once

#include "frontdesk/canvas/GraphTypes.h"

#include <functional>

// An ordered list of graph objects that does not own them. It reports additions, removals
// and moves, and supports an enumeration that survives removals, with a stack of saved
// enumeration states for re-entrant walks.
namespace vadu::canvas {

class TGraphObject;
class TGraphObjectList;

using TGraphObjectListEvent = std::function<void(TGraphObjectList*, TGraphObject*, TListAction)>;

class TGraphObjectList {
public:
    TGraphObjectList() = default;
    TGraphObjectList(const TGraphObjectList&) = delete;
    TGraphObjectList& operator=(const TGraphObjectList&) = delete;

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    void SetCapacity(int n);
    TGraphObject* GetItems(int index) const;
    TGraphObject* operator[](int index) const { return GetItems(index); }

    int Add(TGraphObject* obj);
    void Insert(int index, TGraphObject* obj);
    void DeleteAt(int index);
    int IndexOf(const TGraphObject* obj) const;
    int Remove(TGraphObject* obj);
    int Replace(TGraphObject* oldObj, TGraphObject* newObj);
    void MoveItem(int from, int to);
    void Clear();
    void Assign(const TGraphObjectList& source);

    // Enumeration.
    TGraphObject* First();
    TGraphObject* Next();
    bool PushState();
    bool PopState();

    TGraphObjectListEvent OnChange;

private:
    struct TListEnumState {
        int index;
        bool forward;
    };
    void Grow();
    void Notify(TGraphObject* obj, TListAction action);
    void CheckIndex(int index) const;

    std::vector<TGraphObject*> items_;
    int count_ = 0;
    int enumIndex_ = -1;
    bool enumForward_ = false;
    std::vector<TListEnumState> savedStates_;
};

} // namespace vadu::canvas
