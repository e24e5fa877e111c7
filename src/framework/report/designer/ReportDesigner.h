#pragma once

#include "framework/report/ReportDataSet.h"
#include "framework/report/ReportEngine.h"
#include "framework/report/ReportModel.h"

#include <QDialog>

class QScrollArea;

namespace vadu::report {

class DesignCanvas;
class PropertyPanel;
class FieldList;

// The report designer: the page with its bands in the middle, the offered datasets and their
// fields on the left (dragged onto a band they become text objects), the properties of the
// selection on the right, and a toolbar to add bands and objects, start from a list layout,
// preview, and save. Accepted with "保存" the designed template is designedTemplate().
class ReportDesigner : public QDialog {
    Q_OBJECT

public:
    ReportDesigner(ReportTemplate report, ReportDataSets offered, ControlValueFn controlValue,
                   QWidget* parent = nullptr);
    ~ReportDesigner() override;
    const ReportTemplate& designedTemplate() const { return report_; }
    bool isModified() const { return modified_; }

    // For tests and the toolbar.
    void addBand(BandType type);
    void addObject(ObjectKind kind);
    void insertText(const QString& text);
    void deleteSelection();
    void startFromList(const QString& dataSetName);
    // Reads every text of the design and tells the operator what cannot be read or names
    // nothing offered; returns those lines (empty when all is well).
    QStringList checkTemplate();
    DesignCanvas* canvas() const { return canvas_; }

public slots:
    void done(int result) override;

private:
    void structureChanged();
    void preview();
    int targetBand() const;

    ReportTemplate report_;
    ReportDataSets offered_;
    ControlValueFn controlValue_;
    DesignCanvas* canvas_ = nullptr;
    PropertyPanel* properties_ = nullptr;
    FieldList* fields_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    bool modified_ = false;
};

} // namespace vadu::report
