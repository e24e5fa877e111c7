#include "framework/pages/PageRights.h"

#include "db/procedures/Popedom.h"
#include "framework/PubDM.h"

#include <QSqlRecord>

namespace vadu::framework {

namespace {

RightsProvider& provider() {
    static RightsProvider p;
    return p;
}

} // namespace

bool pageActionAllowed(const QString& rights, int index) {
    const int position = index + 1; // 0-based position of character index + 2
    return index >= 0 && position < rights.size() && rights.at(position) == QLatin1Char('1');
}

QString pageRightsString(const QString& caption) {
    if (provider())
        return provider()(caption);
    const TPubDM* dm = PubDM();
    if (!dm || dm->qryLogin().isEmpty())
        return QString();
    // The id as stored; the procedure looks the user up by its bound, trimmed key.
    return db::Pro_GetPopedom(dm->qryLogin().value(QStringLiteral("SU_ID")).toString(), caption);
}

RightsProvider setRightsProvider(RightsProvider p) {
    RightsProvider previous = std::move(provider());
    provider() = std::move(p);
    return previous;
}

} // namespace vadu::framework
