/*
 * Seeds telephone reference data. It fills each listed city's area code where the code is blank.
 * Then, only when sys_MobilePhone is empty, it inserts mobile prefixes parsed from lines of the
 * form city:prefix,prefix, in batched multi-row inserts.
 */
#include "framework/places/PhoneAreaSeed.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/places/PhoneAreaData.h"

#include <QStringList>

namespace vadu::framework {

void seedPhoneAreas() {
    if (db::referenceSeedsSkipped())
        return;
    // This step runs on every call; the COALESCE condition leaves any area code already set in
    // place.
    for (const AreaCodeRow& row : areaCodeRows())
        db::execute(QStringLiteral("UPDATE sys_ChengShi SET CS_QuHao = :q WHERE CS_Code = :c "
                                   "AND COALESCE(CS_QuHao, '') = ''"),
                    {{QStringLiteral("q"), QString::fromLatin1(row.areaCode)},
                     {QStringLiteral("c"), QString::fromLatin1(row.city)}});
    if (db::exists(QStringLiteral("SELECT 1 FROM sys_MobilePhone")))
        return;
    // Many rows a statement: the prefixes are over a hundred thousand.
    constexpr int kRowsPerInsert = 500;
    QStringList tuples;
    QVariantMap binds;
    auto flush = [&] {
        if (tuples.isEmpty())
            return;
        db::execute(
            QStringLiteral("INSERT INTO sys_MobilePhone (SJ_Code, CS_Code, isStop) VALUES ") +
                tuples.join(QLatin1Char(',')),
            binds);
        tuples.clear();
        binds.clear();
    };
    const QString text = QString::fromLatin1(mobilePrefixText());
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString city = line.left(colon).toString();
        for (const QStringView prefix : line.mid(colon + 1).split(QLatin1Char(','))) {
            // Binds are numbered by the row's place in the pending batch, p0/c0 up to p499/c499,
            // and numbering restarts after each flush.
            const QString n = QString::number(tuples.size());
            tuples << QStringLiteral("(:p%1, :c%1, 'n')").arg(n);
            binds.insert(QStringLiteral("p") + n, prefix.toString());
            binds.insert(QStringLiteral("c") + n, city);
            if (tuples.size() == kRowsPerInsert)
                flush();
        }
    }
    // Sends the last, partial batch; with no pending rows, flush does nothing.
    flush();
}

} // namespace vadu::framework
