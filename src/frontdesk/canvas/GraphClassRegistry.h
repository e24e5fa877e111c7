#pragma once

#include <QString>
#include <functional>

// The process-wide registry of node and link classes: streams name objects by class, and the
// canvas creates new nodes and links of a registered class.
namespace vadu::canvas {

class THotelRoom;
class TGraphObject;

struct TGraphClassInfo {
    const char* Name;
    bool IsLink;
    // Constructs an object of the class (first phase only; the caller completes it).
    std::function<TGraphObject*(THotelRoom*)> Create;
};
using TGraphObjectClass = const TGraphClassInfo*;

void AddNodeClass(const TGraphClassInfo& info);
void AddLinkClass(const TGraphClassInfo& info);
void RemoveNodeClass(const char* name);
void RemoveLinkClass(const char* name);
int NodeClassCount();
TGraphObjectClass NodeClassAt(int index);
int LinkClassCount();
TGraphObjectClass LinkClassAt(int index);
// The registered class of that name, or none.
TGraphObjectClass FindGraphClass(const QString& name);
TGraphObjectClass FindGraphClass(const char* name);

// Which objects a selection or search takes: all, nodes or links.
enum TObjectKind { okAny, okNodes, okLinks };
bool IsOfKind(const TGraphObject* obj, TObjectKind kind);

} // namespace vadu::canvas
