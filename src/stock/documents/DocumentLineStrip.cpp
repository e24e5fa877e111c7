/*
 * Builds the lower half of a document page around the lines data set: the line grid with its
 * footers, and below it the strip of bound edits for the current line. The kind decides the grid's
 * columns, whether the quantity and amount sum footer appears, and which number edits the strip
 * has. Each strip edit is recorded in focusEdits under its lower-cased column. All of these edits
 * take keys only while a line is being added or edited.
 */
#include "stock/documents/DocumentLineStrip.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/ExtraBinders.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"
#include "stock/widgets/PickerEdit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vadu::stock {

QString lineStripIdleText() {
    return QStringLiteral("请先新增(Ctrl+I)或编辑(Ctrl+E)明细,再输入!");
}

DocumentLineStrip buildDocumentLineStrip(QWidget* parent, framework::DataSet* lines,
                                         const DocumentPageKind& kind) {
    DocumentLineStrip out;
    out.box = new QWidget(parent);
    out.box->setObjectName(QStringLiteral("G1"));
    auto* layout = new QVBoxLayout(out.box);
    layout->setContentsMargins(0, 0, 0, 0);
    out.grid = new framework::DataGrid(lines, out.box);
    out.grid->setObjectName(QStringLiteral("cxgrd2"));
    out.grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(out.grid, 1);
    // On each data reset, e.g. after the lines are read again, the grid is cut back to the kind's
    // columns, but only while the data set is active. The columns are captured by value, so the
    // lambda keeps its own copy.
    QObject::connect(lines, &framework::DataSet::dataReset, out.grid,
                     [lines, grid = out.grid, columns = kind.lineColumns] {
                         if (lines->isActive())
                             grid->dataSet()->showOnlyFields(columns);
                     });
    framework::addRowCountFooter(out.grid, layout);
    // Quotes set lineNumber false, so they get only the row count footer.
    if (kind.lineNumber)
        framework::addSumFooter(out.grid, layout,
                                {QStringLiteral("number"), QStringLiteral("payMoney")});

    out.strip = new QFrame(out.box);
    out.strip->setObjectName(QStringLiteral("G6"));
    out.strip->setFrameShape(QFrame::StyledPanel);
    auto* strip = new QHBoxLayout(out.strip);
    strip->addWidget(new QLabel(QStringLiteral("项目名称"), out.strip));
    out.item = new PickerEdit(out.strip);
    framework::bindLineEdit(out.item->edit(), lines, QStringLiteral("ItemCode"));
    framework::bindLineEdit(out.item->nameEdit(), lines, QStringLiteral("ItemName"));
    // The item name is filled from the picked code and cannot be typed.
    lines->field(QStringLiteral("ItemName")).setReadOnly(true);
    strip->addWidget(out.item, 3);
    out.focusEdits.insert(QStringLiteral("itemcode"), out.item->edit());
    // Adds a caption and a right-aligned edit bound to field. readOnly marks the column read-only
    // in the data set rather than the widget. The lambda captures out and strip by reference, so
    // it is used only during this build.
    auto addNumber = [&](const QString& label, const QString& field, bool readOnly) {
        strip->addWidget(new QLabel(label, out.strip));
        auto* edit = new QLineEdit(out.strip);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(110);
        framework::bindLineEdit(edit, lines, field);
        if (readOnly)
            lines->field(field).setReadOnly(true);
        strip->addWidget(edit, 1);
        out.focusEdits.insert(field.toLower(), edit);
        return edit;
    };
    out.price = addNumber(kind.linePriceLabel, QStringLiteral("price"), false);
    if (kind.lineNumber) {
        out.number = addNumber(kind.lineNumberLabel, QStringLiteral("number"), false);
        // The amount is read-only. For quotes, the same number member holds the Minimum edit,
        // registered under "minimum".
        out.amount = addNumber(QStringLiteral("金额"), QStringLiteral("payMoney"), true);
    } else if (kind.lineMinimum) {
        out.number = addNumber(QStringLiteral("最小采购量"), QStringLiteral("Minimum"), false);
    }
    strip->addStretch(1);
    layout->addWidget(out.strip);
    // Without a line being added or edited the strip's boxes take no keys: Tab passes them
    // by, and typing after a click says how to get a line; Ctrl+I (新增) with the focus in the
    // strip makes the line they take.
    QList<QLineEdit*> boxes{out.item->edit(), out.price};
    // number and amount are nullptr when the kind lacks them, so only the edits that were created
    // are added.
    for (QLineEdit* box : {out.number, out.amount})
        if (box)
            boxes << box;
    framework::tabOnlyWhileEditable(lines, boxes, lineStripIdleText());
    return out;
}

} // namespace vadu::stock
