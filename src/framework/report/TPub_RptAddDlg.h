#pragma once

#include "framework/report/ReportTemplateStore.h"
#include "framework/screens/TBaseDialog_frm.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace vadu::report {

// The report templates of one screen (`Sys_Report` rows of the menu name): add, save, cancel,
// delete, design, preview, print, close. The row is browsed read-only or edited; the caption
// is the menu name followed by " - 报表". The caller sets CallerForm and MenuName, shows it
// modally and frees it. Its OK and Cancel buttons are hidden; Esc runs the close action.
// Adding, changing and deleting templates needs the design right of the menu name (the
// logged-in user's rights string for it); without it the list is read-only: its templates
// can only be previewed and printed.
class TPub_RptAddDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    enum class State { Browse, Edit, Insert };

    explicit TPub_RptAddDlg(QWidget* parent = nullptr);
    ~TPub_RptAddDlg() override;

    QPointer<QWidget> CallerForm;
    QString MenuName;

    // Re-reads the templates of the menu name and the design right for it.
    void LoadTemplates(QWidget* callerForm, const QString& menuName);
    // Whether templates may be added, changed and deleted here.
    bool designAllowed() const { return designAllowed_; }

    // The toolbar actions.
    void actInsetExecute();
    bool actSaveExecute();
    void actCancelExecute();
    void actDeleteExecute();
    void actDesignExecute();
    void actPreviewExecute();
    void actPrintExecute();
    void actCloseExecute();

    State state() const { return state_; }
    const std::vector<TemplateRow>& rows() const { return rows_; }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // The row shown in the edit panel (the pending one while editing).
    const TemplateRow& shownRow() const { return pending_; }

    QAction* actInset = nullptr;
    QAction* actSave = nullptr;
    QAction* actCancel = nullptr;
    QAction* actDelete = nullptr;
    QAction* actDesign = nullptr;
    QAction* actPreview = nullptr;
    QAction* actPrint = nullptr;
    QAction* actClose = nullptr;
    QLineEdit* edtCode = nullptr;
    QLineEdit* edtName = nullptr;
    QCheckBox* chkDefault = nullptr;
    QPlainTextEdit* edtMemo = nullptr;
    QTableWidget* grid = nullptr;

public slots:
    void reject() override; // the window's close: the close action

protected:
    void FormShow() override;
    void closeByEscape() override;

private:
    class RowField;
    void dsRptStateChange();
    void setState(State state);
    void showRow();
    void readEdits();
    void fillGrid();
    void runReport(int mode);
    // Says "没有此功能的操作权限!" and answers false without the design right, as read when
    // the list was read and again as stored now.
    bool designRightGranted();

    std::vector<TemplateRow> rows_;
    int current_ = -1;
    State state_ = State::Browse;
    TemplateRow pending_;
    bool loading_ = false;
    bool designAllowed_ = false;
};

} // namespace vadu::report
