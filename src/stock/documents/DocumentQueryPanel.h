#pragma once

#include "stock/documents/DocumentPageKind.h"

#include <QHash>
#include <QList>
#include <QMap>

class QLineEdit;
class QWidget;

namespace vadu::framework {
class DateFilter;
}

namespace vadu::stock {

class PickerEdit;

// The query panel's criteria of a document page, laid out in `fields`: a pair of date
// filters per date criterion of the kind, then its code criteria (typed ones as plain
// edits, the others as pickers). The widgets carry the names report templates read the panel
// by. The page connects the pickers.
struct DocumentQueryPanel {
    QList<framework::DateFilter*> dates; // from, to of each date criterion in the kind's order
    QMap<int, QLineEdit*> criteria;      // the code edit of each criterion, by Criterion
    QHash<int, PickerEdit*> pickers;     // the picker of each criterion that has one
    int rows = 0;
    // The code edit of a criterion (nullptr when the kind has none).
    QLineEdit* criterion(Criterion c) const { return criteria.value(int(c)); }
};
DocumentQueryPanel buildDocumentQueryPanel(QWidget* fields, const DocumentPageKind& kind);

} // namespace vadu::stock
