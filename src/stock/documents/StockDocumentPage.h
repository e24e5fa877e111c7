#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "framework/pickers/PickerQuery.h"
#include "framework/refusal/Refusal.h"
#include "stock/documents/DocumentPageKind.h"

#include <QHash>
#include <QMap>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vadu::framework {
class DataGrid;
class DateFilter;
} // namespace vadu::framework

namespace vadu::stock {

class PickerEdit;
struct DocumentEditPanel;
struct DocumentLineStrip;
struct DocumentQueryPanel;

// The document page shape of the stock documents, supplier quotes and purchase orders: the
// list of the kind's documents through the query panel, the header edit panel G3 with the
// audited stamp GImg, the lines of the current document with the line strip G6, audited rows
// drawn on the tooltip colour in red, the number button, the pickers, the checks before each
// post, the audited-document refusals of edit, delete and new lines, and audit and un-audit.
// What a page differs in is its DocumentPageKind. Every write is an operation that re-checks
// in its transaction that the document is still not audited.
class StockDocumentPage : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    StockDocumentPage(const DocumentPageKind& kind, QWidget* parent);

    const DocumentPageKind& kind() const { return kind_; }

    framework::DataSet* qryDetail;
    framework::DataGrid* cxgrd1; // the document list
    framework::DataGrid* cxgrd2; // the lines
    QFrame* G3;
    QLabel* GImg;
    QPushButton* btnBack;
    PickerEdit* edtvouCode;
    QDateEdit* edtvouDate;
    PickerEdit* edtstoreCode = nullptr;
    PickerEdit* edtStoreSpaceCode = nullptr;
    QPlainTextEdit* RzDBMemo1;
    QFrame* G6;
    PickerEdit* edtItemCode;
    QLineEdit* edtPrice;
    QLineEdit* edtNumber = nullptr; // quantity, or the quote's least quantity
    QLineEdit* edtPayMoney = nullptr;

    // The header edit of a field (nullptr when the page has none).
    PickerEdit* headerEdit(HeadField field) const { return headerEdits_.value(int(field)); }
    // Query panel: the date pairs in the order of the kind, and the code criteria.
    QList<framework::DateFilter*> dateFilters;
    QLineEdit* criterion(Criterion c) const { return criteria_.value(int(c)); }

    void actOKExecute() override;
    void actEditExecute() override;
    void actDeleteExecute() override;
    void actShenHeExecute() override;
    void actFanShenExecute() override;
    void btnBackClick();
    void edtvouCodeButtonClick();
    // The item picker of the line strip: what it offers now (for an order, the lines of the
    // supplier's latest audited quote, which it remembers for the minimum check).
    framework::PickerQuery itemPickerQuery();
    void edtItemCodeButtonClick();

    // The list statement with the panel's criteria.
    QString listSql(QVariantMap* binds) const;
    bool isAuditedRow(int row) const;
    const QString& rememberedQuote() const { return quote_; }

protected:
    void FormShow() override;

private:
    // Keeps the widgets of the built pieces and connects their buttons.
    void takeEditPanel(const DocumentEditPanel& panel);
    void takeLineStrip(const DocumentLineStrip& strip);
    void takeQueryPanel(const DocumentQueryPanel& panel);
    void pickHeader(HeadField field);
    void pickCriterion(Criterion c);
    void setDocumentValues(const QStringList& fields);
    void MainDataAfterInsert(framework::DataSet& ds);
    void MainDataAfterScroll();
    void qryDetailBeforeInsert();
    void lineAmountChange(int fieldIndex);
    // Shows the refusal, sends the focus to its field's edit and stops the dataset step.
    [[noreturn]] void refuse(const framework::Refusal& refusal);
    // A warning `text` while the current document is audited now (read again).
    framework::Check refusedWhileAudited(const QString& text) const;
    void runAudit(bool audit);
    // Reads the current document's lines again.
    void refreshLines();

    const DocumentPageKind& kind_;
    QHash<int, PickerEdit*> headerEdits_;
    QMap<int, QLineEdit*> criteria_;
    QHash<QString, QWidget*> focusEdits_;
    QLabel* stampLabels_[4] = {};
    QString quote_;
    bool computing_ = false;
};

} // namespace vadu::stock
