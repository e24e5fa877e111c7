#pragma once

#include "framework/export/ExportFormatOptions.h"
#include "framework/export/ExportTable.h"
#include "framework/export/Exporters.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QListWidget;

namespace vadu::exporting {

// The export wizard of the list pages: the operator picks the format, the file and the
// columns; the page fixes the default file name, the rows and the number and date formats.
// A failed write is shown with its reason and the wizard stays open for another try.
class ExportWizardDialog : public QDialog {
    Q_OBJECT
public:
    ExportWizardDialog(ExportTable table, const QString& fileName, QWidget* parent = nullptr);

    void setOptions(const ExportFormatOptions& options) { options_ = options; }
    ExportFormat format() const;
    void setFormat(ExportFormat format);
    QString fileName() const;
    void setFileName(const QString& fileName);
    // Model columns ticked in the column list, in grid order.
    QVector<int> chosenColumns() const;
    void setColumnChosen(int modelColumn, bool chosen);

    // Checks the choices and writes the file; true when it was written.
    bool exportNow();

private:
    void browse();
    void formatChanged();

    ExportTable table_;
    ExportFormatOptions options_;
    QButtonGroup* formats_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QListWidget* columnList_ = nullptr;
};

} // namespace vadu::exporting
