#pragma once

#include "framework/report/ReportDataSet.h"
#include "framework/report/designer/DesignCanvas.h"

#include <QWidget>

class QFormLayout;

namespace vadu::report {

// Shows and edits the properties of what is selected: a text, line, box or picture object,
// a band (height, dataset, group condition) or, with nothing selected, the page.
class PropertyPanel : public QWidget {
    Q_OBJECT

public:
    PropertyPanel(ReportTemplate* report, ReportDataSets offered, QWidget* parent = nullptr);
    void showSelection(const DesignSelection& selection);

signals:
    void modified();

private:
    void clear();
    void buildPage();
    void buildBand(ReportBand& band);
    void buildObject(ReportObject& object);
    void addNumber(const QString& label, double value, double min, double max,
                   std::function<void(double)> apply, int decimals = 1);
    void addCheck(const QString& label, bool value, std::function<void(bool)> apply);
    void addColor(const QString& label, const QColor& value, bool allowNone,
                  std::function<void(QColor)> apply);
    void changed();

    ReportTemplate* report_;
    ReportDataSets offered_;
    QFormLayout* form_ = nullptr;
    QWidget* body_ = nullptr;
};

} // namespace vadu::report
