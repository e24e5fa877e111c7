#pragma once

#include "frontdesk/canvas/GraphTypes.h"

#include <QFontMetrics>
#include <QStringList>

// Word wrapping and shortening of captions to a box, measured with a font's metrics (no
// window or screen canvas is needed).
namespace vadu::canvas {

// Wraps text to the width; lines are joined with CR LF.
QString BreakTextIntoLines(const QFontMetrics& fm, const QString& text, int width);
// Wraps text to the box's width, drops the lines that do not fit its height and ends the
// last kept line with "..."; empty when not even the first line fits.
QString FitTextToRect(const QFontMetrics& fm, const QString& text, const TRect& r);
// Splits at line breaks: CR LF and LF CR are one break each, two equal ones two breaks.
QStringList SplitTextLines(const QString& text);

} // namespace vadu::canvas

namespace vadu::canvas {
// The extent of a multi-line text (lines break only at line breaks): right and bottom edges of
// r are set from its left and top edges.
void CalcTextRect(const QFontMetrics& fm, const QString& text, TRect& r);
} // namespace vadu::canvas
