#pragma once

#include "frontdesk/canvas/GraphStyles.h"
#include "frontdesk/canvas/PropertyStream.h"

// Writing and reading pens, brushes and fonts as named entries of an object's record
// ("G.Pen.Color", "G.Font.Name", ...), with enumerations by their identifiers.
namespace vadu::canvas {

void WriteBrush(TPropWriter& w, const QString& prefix, const TBrush& b);
void WritePen(TPropWriter& w, const QString& prefix, const TPen& p);
void WriteFont(TPropWriter& w, const QString& prefix, const TFont& f);
bool ReadBrushProperty(const TPropValue& v, const QString& prefix, TBrush& b);
bool ReadPenProperty(const TPropValue& v, const QString& prefix, TPen& p);
bool ReadFontProperty(const TPropValue& v, const QString& prefix, TFont& f);

// Identifier of an enumeration value by a name table, and back (-1 when unknown).
QString IdentOf(const char* const* names, int count, int value);
int ValueOfIdent(const char* const* names, int count, const QString& ident);

} // namespace vadu::canvas
