/*
 * Runs one report template for a calling screen. RunReport reads the template from a
 * ReportTemplateField, gathers the caller's datasets, prunes the template against them and then
 * prints, previews or opens the designer; the destructor writes the template back only when it was
 * read in that call and the field is editing. A process-wide DesignHandler can replace the
 * designer window. printDefaultReport and showReportTemplates build a runner or the template list
 * for a screen.
 */
#include "framework/report/TPub_RptDesignfrm.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/report/ReportCaller.h"
#include "framework/report/ReportEngine.h"
#include "framework/report/ReportError.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTemplateStore.h"
#include "framework/report/ReportXml.h"
#include "framework/report/TPub_RptAddDlg.h"
#include "framework/report/designer/ReportDesigner.h"

namespace vadu::report {

namespace {
DesignHandler& designHandler() {
    // A function-local static: one handler shared by every runner, created on first use.
    static DesignHandler handler;
    return handler;
}
} // namespace

void setDesignHandler(DesignHandler handler) {
    designHandler() = std::move(handler);
}

TPub_RptDesignfrm::TPub_RptDesignfrm(QWidget* owner) : QWidget(owner) {
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
}

TPub_RptDesignfrm::~TPub_RptDesignfrm() {
    // Writing a design back: only into a row being edited, and never over a template that
    // could not be read.
    if (loaded_ && field_ && field_->isEditing())
        field_->setTemplateData(writeTemplate(report_));
}

bool TPub_RptDesignfrm::RunReport(ReportTemplateField* templateField, QWidget* callerForm,
                                  int mode) {
    field_ = templateField;
    // Reset on each call, so a template that fails to read in this call blocks the write-back.
    loaded_ = false;
    // A null callerForm keeps the CallerForm already set.
    if (callerForm)
        CallerForm = callerForm;
    QWidget* caller = CallerForm.data();
    try {
        const ReportDataSets offered = collectReportDataSets(caller);
        // Without a field the run uses an empty template; loaded_ is set only after readTemplate
        // returns, so a ReportError from it leaves loaded_ false.
        report_ = field_ ? readTemplate(field_->templateData()) : ReportTemplate();
        loaded_ = true;
        // The lookup holds a QPointer, so a caller destroyed during preview or design yields empty
        // strings instead of a dangling access.
        const QPointer<QWidget> guard(caller);
        ControlValueFn controlValue = [guard](const QString& name) {
            return guard ? ResolveControlValue(guard.data(), name) : QString();
        };
        pruneEmptyDataSets(report_, offered);
        switch (mode) {
        case Print: {
            ReportEngine engine(report_, offered, controlValue);
            return printToDefaultPrinter(engine.prepare());
        }
        case Preview: {
            ReportEngine engine(report_, offered, controlValue);
            previewReport(engine.prepare(), caller ? caller->window() : nullptr);
            return true;
        }
        case Design: {
            // A handler works on a copy that is kept only when it answers true; the designer's
            // template is kept only on Accepted. Either way the run counts as done.
            if (designHandler()) {
                ReportTemplate copy = report_;
                if (designHandler()(copy))
                    report_ = copy;
                return true;
            }
            ReportDesigner designer(report_, offered, controlValue,
                                    caller ? caller->window() : nullptr);
            if (designer.exec() == QDialog::Accepted)
                report_ = designer.designedTemplate();
            return true;
        }
        default:
            return false;
        }
    } catch (const ReportError& e) {
        ShowErrorMsg(e.message());
        return false;
    }
}

bool printDefaultReport(const QString& menuName, QWidget* caller) {
    std::optional<QByteArray> data;
    try {
        // A database error or a missing default returns false after its message.
        data = defaultTemplate(menuName);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
    if (!data) {
        ShowInfoMsg(noDefaultTemplateMessage());
        return false;
    }
    // StoredTemplate ignores writes and never reports editing, so printing never writes back.
    StoredTemplate field(*data);
    TPub_RptDesignfrm runner(caller);
    runner.CallerForm = caller;
    return runner.RunReport(&field, caller, TPub_RptDesignfrm::Print);
}

void showReportTemplates(const QString& menuName, QWidget* caller) {
    // MenuName and CallerForm are set before exec because the dialog loads its list when it is
    // shown.
    TPub_RptAddDlg dialog(caller);
    dialog.CallerForm = caller;
    dialog.MenuName = menuName;
    dialog.exec();
}

} // namespace vadu::report
