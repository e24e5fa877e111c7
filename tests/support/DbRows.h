#pragma once

#include "db/Sql.h"

#include <QString>

namespace vadu::test {

// One column of an open bill (SY_OpenOrder), as text.
inline QString billField(const QString& vou, const QString& field) {
    return db::scalar(QStringLiteral("SELECT %1 FROM SY_OpenOrder WHERE vouCode = :v").arg(field),
                      {{"v", vou}})
        .toString();
}

// Sets one program setting (Sys_iniSet) for the running test.
inline void setIni(const QString& code, const QString& value) {
    db::execute("UPDATE Sys_iniSet SET iniValue = :v WHERE iniCode = :c",
                {{"v", value}, {"c", code}});
}

} // namespace vadu::test
