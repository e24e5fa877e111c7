#pragma once

#include "framework/report/ReportEngine.h"

#include <QPainter>

namespace vadu::report {

// Paints one object of a template at a place given in millimetres; `dotsPerMm` converts to
// the painter's device. Used for prepared pages and by the designer.
void paintObject(QPainter& painter, const ReportObject& object, const QRectF& rectMm,
                 const QString& text, double dotsPerMm);

// Paints a prepared page with the paper's top-left corner at the painter's origin.
void paintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);

// The font of a text object, sized in points for the painter's device; `latinFirst` takes
// Latin letters and digits from a Latin font (PDF output).
QFont toQFont(const ReportFont& font, bool latinFirst = false);

} // namespace vadu::report
