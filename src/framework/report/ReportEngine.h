#pragma once

#include "framework/report/ReportDataSet.h"
#include "framework/report/ReportModel.h"

#include <QDateTime>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vadu::report {

// One object placed on a prepared page: its final text and its place in millimetres from the
// paper's top-left corner. The look comes from the template's object.
struct PreparedItem {
    const ReportObject* object = nullptr;
    QRectF rect;
    QString text;
};

struct PreparedPage {
    std::vector<PreparedItem> items;
};

// A report laid out on pages, ready to paint. Keeps the template its items point into.
struct PreparedReport {
    std::shared_ptr<const ReportTemplate> layout;
    std::vector<PreparedPage> pages;
    // The fields and words of the template's texts that name nothing offered (they print as
    // nothing), one line each with the band and object; the preview lists them.
    QStringList unknownNames;
    // The paper in millimetres: the template's page, or on continuous paper the template's
    // width by the height of the content.
    QSizeF paperSize;
    QSizeF pageSize() const { return paperSize; }
};

// Answers GetControlValue(name) for the calling screen.
using ControlValueFn = std::function<QString(const QString& name)>;

// Removes from the template's dataset list every entry no offered dataset answers to (the
// template was designed against a dataset the calling screen does not offer). An entry keeps
// its dataset when an offered one has its component name and report name, or, failing that,
// is the only one with its report name.
void pruneEmptyDataSets(ReportTemplate& report, const ReportDataSets& offered);

// Lays a template out over the offered datasets. Throws ReportError when an expression of the
// template cannot be read.
class ReportEngine {
public:
    ReportEngine(ReportTemplate report, ReportDataSets offered, ControlValueFn controlValue = {});
    // The date and time that [Date] and [Time] show (default: the moment of preparing).
    void setNow(const QDateTime& now) { now_ = now; }
    PreparedReport prepare();
    // Reads every expression without laying anything out: the unknown names as prepare()
    // lists them. Throws ReportError like prepare() on an expression that cannot be read.
    QStringList check();

private:
    std::shared_ptr<const ReportTemplate> report_;
    ReportDataSets offered_;
    ControlValueFn controlValue_;
    QDateTime now_;
};

// The offered dataset a band of the template reads: by component name and report name, then
// the first with the report name. Null when none is offered.
ReportDataSetPtr findDataSet(const ReportDataSets& offered, const QString& userName,
                             const QString& name = QString());

} // namespace vadu::report
