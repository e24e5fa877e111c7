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

// A text object's text broken into the lines that fit its width, breaking between words or,
// inside a long word or Chinese text, between two characters (never inside one); measured for
// both the screen and the PDF font with a little room to spare, so that painting wraps it the
// same way on any device. Line breaks in the text are kept.
QStringList wrapTextLines(const ReportObject& object, const QString& text, double widthMm);
// The height in millimetres that `lines` lines of the object's text take when painted.
double textHeightMm(const ReportObject& object, int lines);

} // namespace vadu::report
