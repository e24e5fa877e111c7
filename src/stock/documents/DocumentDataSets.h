#pragma once

#include "stock/documents/DocumentPageKind.h"

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

// The document list of a page kind: its statement (empty until the first query), the header
// table it writes, its report name, captions, formats, and the columns only the list shows.
void describeDocumentList(framework::DataSet& list, const DocumentPageKind& kind);

// The lines of the current document: the line table with the item's names, captions and
// formats; the joined names and the amount are shown only.
void describeDocumentLines(framework::DataSet& lines, const DocumentPageKind& kind);

} // namespace vadu::stock
