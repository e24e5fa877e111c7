/*
 * Decides whether a page action is shown from a rights string, and fetches that string either from
 * a replaceable provider or from the database.
 */
#include "framework/pages/PageRights.h"

#include "framework/routines/SharedRoutines.h"

namespace vadu::framework {

namespace {

RightsProvider& provider() {
    static RightsProvider p;
    return p;
}

} // namespace

bool pageActionAllowed(const QString& rights, int index) {
    // Action 0 reads character 2, action 10 reads character 12; a negative index is refused before
    // the string is read.
    return index >= 0 && RightGranted(rights, index + 2);
}

QString pageRightsString(const QString& caption) {
    if (provider())
        return provider()(caption);
    return GetPopedomString(caption);
}

RightsProvider setRightsProvider(RightsProvider p) {
    // The previous provider is moved out before the new one is stored, so the caller can set it
    // back later.
    RightsProvider previous = std::move(provider());
    provider() = std::move(p);
    return previous;
}

} // namespace vadu::framework
