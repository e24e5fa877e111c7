#pragma once

#include <QString>

namespace vadu {

// The program's folder: $VADU_HOME when set, otherwise the executable's folder. UserSet.ini,
// DevLocal.ini, TooL/, Voice/, the default SQLite file and the photo folder live here.
QString programFolder();

// A path inside the program folder.
QString programPath(const QString& relative);

} // namespace vadu
