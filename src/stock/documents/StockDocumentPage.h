#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "framework/pickers/PickerQuery.h"
#include "framework/refusal/Refusal.h"
#include "stock/documents/DocumentEditPanel.h"
#include "stock/documents/DocumentLineStrip.h"
#include "stock/documents/DocumentPageKind.h"
#include "stock/documents/DocumentQueryPanel.h"

class QWidget;

namespace vadu::framework {
class DataGrid;
} // namespace vadu::framework

namespace vadu::stock {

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

    // The built pieces: the header edit panel, the lines with their strip, the query panel's
    // criteria. Their widgets are reached through them.
    const DocumentEditPanel& editPanel() const { return editPanel_; }
    const DocumentLineStrip& lineStrip() const { return lineStrip_; }
    const DocumentQueryPanel& queryPanel() const { return queryPanel_; }

    void readQuery(const TakenCriteria& criteria) override;
    void actEditExecute() override;
    void btnBackClick();
    void edtvouCodeButtonClick();
    // The item picker of the line strip: what it offers now (for an order, the lines of the
    // supplier's latest audited quote, which it remembers for the minimum check).
    framework::PickerQuery itemPickerQuery();
    // The item picker fills the line's item, name, unit, default price and type; a code typed
    // into the item box is a pick by it.
    void edtItemCodeButtonClick();

    // The list statement with the panel's criteria.
    QString listSql(QVariantMap* binds) const;
    bool isAuditedRow(int row) const;
    const QString& rememberedQuote() const { return quote_; }

protected:
    void FormShow() override;
    // 删除 refuses an audited document ("已审核不能删除"); 审核 and 反审 run the kind's audit.
    framework::PageStep stepOf(PageAction which) override;
    // Tab keeps to the page, going round at its ends: past the last line box it comes back to
    // the page's first control, where Ctrl+S and the other keys still answer.
    bool focusNextPrevChild(bool next) override;

private:
    // Connects the buttons and pickers of the built pieces.
    void connectEditPanel();
    void connectLineStrip();
    void connectQueryPanel();
    // The edit a refusal of `column` sends the focus to (nullptr when there is none).
    QWidget* focusEditOf(const QString& column) const;
    void pickHeader(HeadField field);
    // The department the pick list of a header field hangs on: the header's for the person list,
    // none for the others.
    QString pickListDepartment(HeadField field) const;
    void pickCriterion(Criterion c);
    void setDocumentValues(const QStringList& fields);
    void MainDataAfterInsert(framework::DataSet& ds);
    void MainDataAfterScroll();
    // Whether a new document's number can be typed or drawn (a saved one's cannot).
    void setNumberTypable(bool typable);
    void qryDetailBeforeInsert();
    void lineAmountChange(int fieldIndex);
    // Shows the refusal, sends the focus to its field's edit and stops the dataset step.
    [[noreturn]] void refuse(const framework::Refusal& refusal);
    // A warning `text` while the current document is audited now (read again).
    framework::Check refusedWhileAudited(const QString& text) const;
    // The audit (or un-audit) of the current document: its checks, "是否审核此信息？" (or
    // "是否反审核此信息？"), then the kind's audit operation.
    framework::PageStep auditStep(bool audit);
    // Reads the current document's lines again.
    void refreshLines();
    // Shows the total the lines keep in the document's head row in the list.
    void showDocumentTotal();
    // Ctrl+Tab and Ctrl+Shift+Tab: from the header (or the list) into the lines, from the lines
    // back to the header.
    void installHalfKeys();
    void switchHalf();

    const DocumentPageKind& kind_;
    DocumentEditPanel editPanel_;
    DocumentLineStrip lineStrip_;
    DocumentQueryPanel queryPanel_;
    QString quote_;
    bool computing_ = false;
};

} // namespace vadu::stock
