#pragma once

#include <QHash>
#include <QString>

namespace vadu::devices {

// The workstation's device settings: Devices.ini in the program folder. Sections and keys
// are matched without regard to case; values are taken as written (commas included). A
// missing file or key gives the default.
class DevicesIni {
public:
    // Reads Devices.ini from the program folder.
    static DevicesIni load();
    // Reads the given file (missing: empty settings).
    static DevicesIni fromFile(const QString& path);
    static DevicesIni fromText(const QString& text);

    QString value(const QString& section, const QString& key,
                  const QString& fallback = QString()) const;

private:
    QHash<QString, QString> values_; // "section/key" in lower case
};

} // namespace vadu::devices
