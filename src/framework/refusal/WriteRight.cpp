#include "framework/refusal/WriteRight.h"

#include "framework/CommonTexts.h"
#include "framework/pages/PageRights.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"

namespace vadu::framework {

bool holdsRightNow(const WriteRight& right) {
    if (!right.named())
        return true;
    if (!right.flag.isEmpty())
        return HasFunctionRight(right.flag);
    return RightGranted(pageRightsString(right.caption), right.position);
}

void askRightNow(const WriteRight& right) {
    if (!holdsRightNow(right))
        throw Refused(right.refusal.isEmpty() ? noRightText() : right.refusal);
}

} // namespace vadu::framework
