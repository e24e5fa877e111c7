#pragma once

#include "framework/pages/SqlFilter.h"
#include "staff/documents/PersonnelDocumentKind.h"
#include "staff/documents/TBase_HRWorkFrm.h"

#include <QHash>
#include <functional>

class QCheckBox;
namespace vadu::framework {
class EntryDateEdit;
}
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vadu::framework {
class DataGrid;
class DateFilter;
class RowHighlightDelegate;
} // namespace vadu::framework

namespace vadu::staff {

// The behaviour the four personnel document pages share: the list of the selected
// department's staff with the query panel's filters, the edit panel G3 with its audit
// stamp, the staff and type pickers, the checks before posting, the audit lock on edit and
// delete, audit and un-audit through the member's procedure, and audited rows drawn on the
// tooltip colour in red. A member adds its own columns, fields, filters and defaults.
class PersonnelDocumentPage : public TBase_HRWorkFrm {
    Q_OBJECT

public:
    PersonnelDocumentPage(const PersonnelDocumentKind& kind, QWidget* parent);

    const PersonnelDocumentKind& kind() const { return kind_; }

    framework::DataGrid* DataGridDBTableView2;
    QFrame* G3;
    QLabel* GImg;
    QPushButton* btnBack;
    QLineEdit* edtPnl;
    QLineEdit* edtType; // the member's type edit (edtchCode, edtrpCode, ...)

    // Query panel: the common bounds and code edits.
    framework::DateFilter *edtStartDate, *edtEndDate;   // 登记日期
    framework::DateFilter *dateFrom, *dateTo;           // the member's date
    framework::DateFilter *edtshBegDate, *edtshEndDate; // 审核日期
    QLineEdit* edtQueryType;
    QLineEdit* edtDJYH;
    QLineEdit* edtSHYH;
    QLineEdit* edtYGGH;

    void readQuery(const TakenCriteria& criteria) override;
    void actEditExecute() override;
    void actSaveExecute() override;
    void btnBackClick();

    // The list SQL with the current filters (for tests and the bench).
    QString listSql(QVariantMap* binds) const;
    // Whether a row of the list is audited (drawn on the tooltip colour in red).
    bool isAuditedRow(int row) const;

    // The staff picker's choice: pnl, pname, secCode, secName, pnlTypeCode, pnlTypeName,
    // zwCode, zwName. The staff change keeps all; the others the first four.
    virtual void staffPicked(const QVariantList& values);

protected:
    void FormShow() override;
    void tvChange() override;

    // Member parts.
    virtual void addMemberFields(QGridLayout* grid, int& row) {
        Q_UNUSED(grid)
        Q_UNUSED(row)
    }
    virtual void addMemberQueryFields(QGridLayout* grid, int& row) {
        Q_UNUSED(grid)
        Q_UNUSED(row)
    }
    virtual void appendMemberFilters(framework::SqlFilter& filter) const { Q_UNUSED(filter) }
    virtual void memberDefaults(framework::DataSet& ds) { Q_UNUSED(ds) }
    // Called once MainData's fields are known, to caption them and choose the grid columns.
    virtual QStringList gridColumns() const = 0;
    // Number fields summed in the grid's footer.
    virtual QStringList sumFields() const { return {}; }
    // The member's type picker: SQL, captions, and what the choice fills.
    virtual void typePicked(const QVariantList& values);
    virtual QString typePickerSql() const;
    virtual QStringList typePickerCaptions() const;

    // Builds the edit panel, the grid and the query panel with the member's parts; each
    // member's constructor calls it last.
    void buildPage();
    // Building blocks for the edit panel and the query panel. A picker row without `pick`
    // shows its code and name only.
    QLineEdit* addPickerRow(QGridLayout* grid, int row, int column, const QString& label,
                            const QString& codeField, const QString& nameField,
                            std::function<void()> pick, bool required = false);
    framework::EntryDateEdit* addDateRow(QGridLayout* grid, int row, int column,
                                         const QString& label, const QString& field,
                                         bool required = false);
    QLineEdit* addTextRow(QGridLayout* grid, int row, int column, const QString& label,
                          const QString& field);
    // A query-panel code edit with a picker and a read-only name beside it. `name` is the name
    // report templates read the code edit by; the name edit's is `name` followed by "M".
    QLineEdit* addQueryPicker(QGridLayout* grid, int row, const QString& label, const QString& sql,
                              const QStringList& captions, const QString& name);
    framework::DateFilter* addQueryDate(QGridLayout* grid, int row, int column,
                                        const QString& label, const QString& name);
    // Registers the edit a refusal of this field sends the focus to.
    void setFocusEdit(const QString& field, QWidget* edit) { focusEdits_.insert(field, edit); }
    // Runs a pick list only while the document is being added or edited.
    bool pickForDocument(const QString& sql, const QStringList& captions, const QList<int>& indexes,
                         const QVariantMap& binds = {});
    // Sets a value of the document even when its field is read-only for the operator.
    void setDocumentValue(const QString& field, const QVariant& value);

protected:
    // 删除 refuses an audited document ("已审核不能删除"); 审核 and 反审 run the kind's procedure.
    framework::PageStep stepOf(PageAction which) override;

private:
    void buildEditPanel();
    void buildQueryPanel();
    void MainDataAfterInsert(framework::DataSet& ds);
    void MainDataBeforePost(framework::DataSet& ds);
    void MainDataAfterScroll();
    PersonnelDocumentInput documentInput(const framework::DataSet& ds) const;
    // The kind's procedure in `mode` ("1" audit, "2" un-audit) on the current document, after
    // `question`.
    framework::PageStep auditStep(const QString& mode, const QString& question);
    void pickStaff();

    const PersonnelDocumentKind& kind_;
    framework::RowHighlightDelegate* delegate_ = nullptr;
    QHash<QString, QWidget*> focusEdits_;
    QLabel* stampLabels_[4] = {};
};

} // namespace vadu::staff
