#pragma once

#include "framework/report/ReportModel.h"

#include <QByteArray>

namespace vadu::report {

// The stored form of a template (`Sys_Report.RptFile`): versioned UTF-8 XML,
// <vaduReport version="1"> with the page, the datasets designed against and the bands.

QByteArray writeTemplate(const ReportTemplate& report);

// Reads a stored template and checks everything it reads. Empty data gives an empty template
// (a new row that was never designed). Anything else that is not a template of a version this
// program knows throws ReportError with a message for the operator.
ReportTemplate readTemplate(const QByteArray& data);

QString bandTypeName(BandType type);

} // namespace vadu::report
