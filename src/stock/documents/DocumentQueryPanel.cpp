/*
 * Builds the query panel of a document page from its kind. Each date criterion takes one grid row
 * with a from filter and a to filter, and each code criterion then takes one row with a label and
 * either a plain edit or a picker. Every widget gets the object name that report templates look it
 * up by, taken from the two name tables below. All widgets are parented to `fields`, so the
 * returned panel only points at widgets that `fields` owns.
 */
#include "stock/documents/DocumentQueryPanel.h"

#include "framework/pages/DateFilter.h"
#include "stock/widgets/PickerEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vadu::stock {

namespace {

// The names report templates read the query panel by (GetControlValue): a date pair by its
// column, a criterion's code box and its name box by the criterion.
std::pair<QString, QString> dateNames(const QString& column) {
    // Matching is exact on the column text as the kind spells it, alias included; any other column
    // gets the edtvouBegDate/edtvouEndDate pair.
    if (column == QLatin1String("a.CreateDateTime"))
        return {QStringLiteral("edtStartDate"), QStringLiteral("edtEndDate")};
    if (column == QLatin1String("a.shdate"))
        return {QStringLiteral("edtshBegDate"), QStringLiteral("edtshEndDate")};
    if (column == QLatin1String("a.DeliveryDate"))
        return {QStringLiteral("edtJQBegDate"), QStringLiteral("edtJQEndDate")};
    return {QStringLiteral("edtvouBegDate"), QStringLiteral("edtvouEndDate")};
}

std::pair<QString, QString> criterionNames(Criterion criterion) {
    const auto pair = [](const char* code, const char* name) {
        return std::pair{QString::fromLatin1(code), QString::fromLatin1(name)};
    };
    // Number and PurchaseOrderNo get an empty name-box name because they are built as plain edits
    // with no name box; a value outside the enum falls out of the switch and gets two empty names.
    switch (criterion) {
    case Criterion::Number:
        return pair("edtRKDH", "");
    case Criterion::PurchaseOrderNo:
        return pair("edtCGDH", "");
    case Criterion::CreateUser:
        return pair("edtDJYH", "edtDJYHM");
    case Criterion::AuditUser:
        return pair("edtSHYH", "edtSHYHM");
    case Criterion::Buyer:
    case Criterion::OrderBuyer:
        return pair("edtpnl", "edtPname");
    case Criterion::SupplierType:
        return pair("edtGYSLB", "edtGYSLBM");
    case Criterion::Supplier:
        return pair("edtGYSMC", "edtGYSMCM");
    case Criterion::Department:
        return pair("edtBMMC", "edtBMMCM");
    case Criterion::Person:
        return pair("edtYGXM", "edtYGXMM");
    case Criterion::Store:
        return pair("edtCKMC", "edtCKMCM");
    case Criterion::Space:
        return pair("edtCWMC", "edtCWMCM");
    case Criterion::SourceStore:
        return pair("edtCKMC1", "edtCKMCM1");
    case Criterion::SourceSpace:
        return pair("edtCWMC1", "edtCWMCM1");
    case Criterion::CheckoutType:
        return pair("edtJZFS", "edtJZFSM");
    }
    return {};
}

} // namespace

DocumentQueryPanel buildDocumentQueryPanel(QWidget* fields, const DocumentPageKind& kind) {
    DocumentQueryPanel panel;
    auto* grid = new QGridLayout(fields);
    int row = 0;
    // Each date criterion fills one row: the from filter spans columns 0 and 1, the to filter
    // spans columns 2 and 3, and row advances only after the to filter is placed.
    for (const DateCriterion& d : kind.dates) {
        auto* from = new framework::DateFilter(d.label, fields);
        auto* to = new framework::DateFilter(QStringLiteral("至"), fields);
        const auto [fromName, toName] = dateNames(d.column);
        from->setObjectName(fromName);
        to->setObjectName(toName);
        grid->addWidget(from, row, 0, 1, 2);
        grid->addWidget(to, row++, 2, 1, 2);
        panel.dates << from << to;
    }
    for (const LabelledCriterion& c : kind.criteria) {
        grid->addWidget(new QLabel(c.label, fields), row, 0, Qt::AlignRight);
        // Typed criteria get a bare QLineEdit that is registered in criteria only. Every other
        // criterion gets a PickerEdit: its code edit goes into criteria and the whole widget into
        // pickers, so criterion() answers the same way for both.
        const bool typed =
            c.criterion == Criterion::Number || c.criterion == Criterion::PurchaseOrderNo;
        const auto [codeName, nameName] = criterionNames(c.criterion);
        if (typed) {
            auto* edit = new QLineEdit(fields);
            edit->setObjectName(codeName);
            grid->addWidget(edit, row++, 1, 1, 3);
            panel.criteria.insert(int(c.criterion), edit);
            continue;
        }
        auto* edit = new PickerEdit(fields);
        edit->edit()->setObjectName(codeName);
        edit->nameEdit()->setObjectName(nameName);
        grid->addWidget(edit, row++, 1, 1, 3);
        panel.criteria.insert(int(c.criterion), edit->edit());
        panel.pickers.insert(int(c.criterion), edit);
    }
    // rows counts the grid rows used, one per date criterion plus one per code criterion; for
    // example, two dates and three criteria give 5.
    panel.rows = row;
    return panel;
}

} // namespace vadu::stock
