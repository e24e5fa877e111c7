/*
 * Keeps the process-wide lists of node and link classes, each entry a name, a link flag and a
 * factory that builds a bare object for an owner. TheRegistry creates both lists on first use and
 * seeds them with the standard classes, so every public function here sees those classes without
 * any setup call. The add and remove functions edit the lists by name. The count, index and lookup
 * functions return pointers to entries the registry owns.
 */
#include "frontdesk/canvas/GraphClassRegistry.h"

#include "frontdesk/canvas/NodeShapes.h"
#include "frontdesk/canvas/TGraphLink.h"

#include <QString>
#include <cstring>
#include <memory>
#include <vector>

namespace vadu::canvas {

namespace {
// Entries live in unique_ptr so a TGraphObjectClass pointer stays valid when the vector grows.
// Removing an entry destroys it and leaves any such pointer dangling.
struct Registry {
    std::vector<std::unique_ptr<TGraphClassInfo>> nodes;
    std::vector<std::unique_ptr<TGraphClassInfo>> links;
};

// Builds the entry for class T from its StaticClassName; Create returns a newly allocated T for
// the given owner.
template <class T> TGraphClassInfo Info(bool isLink) {
    return {T::StaticClassName, isLink,
            [](THotelRoom* owner) -> TGraphObject* { return new T(owner); }};
}

// Seeds the standard classes on the first call only, whichever registry function makes it.
Registry& TheRegistry() {
    static Registry r;
    static bool standard = false;
    if (!standard) {
        standard = true;
        // The link class first, then the node shapes in this order; the first of each is
        // the canvas's default.
        r.links.push_back(std::make_unique<TGraphClassInfo>(Info<TGraphLink>(true)));
        for (TGraphClassInfo info : {Info<TRectangularNode>(false),
                                     Info<TRoundRectangularNode>(false), Info<TEllipticNode>(false),
                                     Info<TTriangularNode>(false), Info<TRhomboidalNode>(false),
                                     Info<TPentagonalNode>(false), Info<THexagonalNode>(false)})
            r.nodes.push_back(std::make_unique<TGraphClassInfo>(info));
    }
    return r;
}

// Names are compared with strcmp, so Name must not be null. An entry whose name is already listed
// is ignored and the first registration stays.
void AddTo(std::vector<std::unique_ptr<TGraphClassInfo>>& list, const TGraphClassInfo& info) {
    for (const auto& c : list)
        if (std::strcmp(c->Name, info.Name) == 0)
            return;
    list.push_back(std::make_unique<TGraphClassInfo>(info));
}

// Removes only the first entry with that name; an unknown name does nothing.
void RemoveFrom(std::vector<std::unique_ptr<TGraphClassInfo>>& list, const char* name) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (std::strcmp((*it)->Name, name) == 0) {
            list.erase(it);
            return;
        }
}
} // namespace

void AddNodeClass(const TGraphClassInfo& info) {
    AddTo(TheRegistry().nodes, info);
}
void AddLinkClass(const TGraphClassInfo& info) {
    AddTo(TheRegistry().links, info);
}
void RemoveNodeClass(const char* name) {
    RemoveFrom(TheRegistry().nodes, name);
}
void RemoveLinkClass(const char* name) {
    RemoveFrom(TheRegistry().links, name);
}
int NodeClassCount() {
    return static_cast<int>(TheRegistry().nodes.size());
}
int LinkClassCount() {
    return static_cast<int>(TheRegistry().links.size());
}

// An out-of-range index, negative included, gives null instead of failing.
TGraphObjectClass NodeClassAt(int index) {
    auto& n = TheRegistry().nodes;
    return index >= 0 && index < static_cast<int>(n.size()) ? n[index].get() : nullptr;
}

TGraphObjectClass LinkClassAt(int index) {
    auto& l = TheRegistry().links;
    return index >= 0 && index < static_cast<int>(l.size()) ? l[index].get() : nullptr;
}

// Nodes are searched before links, so a name registered in both lists resolves to the node class.
TGraphObjectClass FindGraphClass(const char* name) {
    for (const auto& c : TheRegistry().nodes)
        if (std::strcmp(c->Name, name) == 0)
            return c.get();
    for (const auto& c : TheRegistry().links)
        if (std::strcmp(c->Name, name) == 0)
            return c.get();
    return nullptr;
}

TGraphObjectClass FindGraphClass(const QString& name) {
    // The name is converted to Latin-1 before comparing.
    return FindGraphClass(name.toLatin1().constData());
}

bool IsOfKind(const TGraphObject* obj, TObjectKind kind) {
    switch (kind) {
    case okNodes:
        return obj->IsNode();
    case okLinks:
        return obj->IsLink();
    default:
        // okAny, and any value that is not a listed kind, accepts every object.
        return true;
    }
}

} // namespace vadu::canvas
