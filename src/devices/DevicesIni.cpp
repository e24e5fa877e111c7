#include "devices/DevicesIni.h"

#include "db/ProgramFolder.h"

#include <QFile>
#include <QStringList>

namespace vadu::devices {

DevicesIni DevicesIni::load() {
    return fromFile(programPath(QStringLiteral("Devices.ini")));
}

DevicesIni DevicesIni::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromText(QString::fromUtf8(file.readAll()));
}

DevicesIni DevicesIni::fromText(const QString& text) {
    DevicesIni ini;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        ini.values_.insert(section + QLatin1Char('/') + key, line.mid(eq + 1).trimmed());
    }
    return ini;
}

QString DevicesIni::value(const QString& section, const QString& key,
                          const QString& fallback) const {
    const auto it = values_.constFind(section.toLower() + QLatin1Char('/') + key.toLower());
    return it == values_.constEnd() ? fallback : it.value();
}

} // namespace vadu::devices
