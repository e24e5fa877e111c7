#pragma once

#include "framework/report/ReportModel.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vadu::report {

// The template field of the row being printed or designed (`Sys_Report.RptFile`).
class ReportTemplateField {
public:
    virtual ~ReportTemplateField() = default;
    virtual QByteArray templateData() const = 0;
    // Whether the row is being edited or inserted: only then a design is written back.
    virtual bool isEditing() const = 0;
    virtual void setTemplateData(const QByteArray& data) = 0;
};

// A template read for printing only.
class StoredTemplate : public ReportTemplateField {
public:
    explicit StoredTemplate(QByteArray data) : data_(std::move(data)) {}
    QByteArray templateData() const override { return data_; }
    bool isEditing() const override { return false; }
    void setTemplateData(const QByteArray&) override {}

private:
    QByteArray data_;
};

// The report runner: never shown; lives for one call. The caller creates it, sets CallerForm,
// calls RunReport and frees it at once. The calling screen's datasets (those with a report
// name) feed the report and its controls answer GetControlValue. Mode 0 prints to the default
// printer, 1 previews, 2 opens the designer modally. When the runner is freed while the
// template's row is being edited, the template (as designed) is written back to the field;
// the row itself is not saved.
class TPub_RptDesignfrm : public QWidget {
    Q_OBJECT

public:
    enum Mode { Print = 0, Preview = 1, Design = 2 };

    explicit TPub_RptDesignfrm(QWidget* owner);
    ~TPub_RptDesignfrm() override;

    QPointer<QWidget> CallerForm;

    // Errors of the template or the engine are shown in a message box; returns whether the
    // run went through (printed, previewed, or the designer was closed).
    bool RunReport(ReportTemplateField* templateField, QWidget* callerForm, int mode);

    // The template as loaded (and designed), for tests.
    const ReportTemplate& currentTemplate() const { return report_; }

private:
    ReportTemplateField* field_ = nullptr;
    ReportTemplate report_;
    bool loaded_ = false;
};

// Tests: replaces the designer window; the handler edits the template and answers whether it
// was saved. An empty handler restores the designer.
using DesignHandler = std::function<bool(ReportTemplate& report)>;
void setDesignHandler(DesignHandler handler);

// Prints the default template of a screen (its caption = menu name) with the screen as caller
// form; "请先设置缺省报表!" when it has none. Returns whether it printed.
bool printDefaultReport(const QString& menuName, QWidget* caller);

// Opens the template list of a screen modally (the design action of the pages).
void showReportTemplates(const QString& menuName, QWidget* caller);

} // namespace vadu::report
