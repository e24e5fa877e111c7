/*
 * Places the wristband, locker and venue pairs on a report page, then copies their texts into
 * ResourceCodes for the visit query. Each resource pair receives its type pair's code edit, so its
 * pick list follows the chosen type.
 */
#include "reports/pages/ResourceFilters.h"

#include "reports/visits/MemberVisitQuery.h"

namespace vadu::reports {

void ResourceFilters::addTo(ReportPage& page) {
    edtSPLX = page.addCodePair(QStringLiteral("手牌类型"), QStringLiteral("edtSPLX"),
                               PickList::WristbandType);
    // edtSPLX is assigned on the line above, so its code edit exists when it is passed here. The
    // locker and venue pairs keep the same type-before-resource order.
    edtSPH = page.addCodePair(QStringLiteral("手牌号"), QStringLiteral("edtSPH"),
                              PickList::Wristband, edtSPLX.code);
    edtCWGLX = page.addCodePair(QStringLiteral("储物柜类型"), QStringLiteral("edtCWGLX"),
                                PickList::LockerType);
    edtCWG = page.addCodePair(QStringLiteral("储物柜"), QStringLiteral("edtCWG"), PickList::Locker,
                              edtCWGLX.code);
    edtCDLX = page.addCodePair(QStringLiteral("场地类型"), QStringLiteral("edtCDLX"),
                               PickList::VenueType);
    edtCD = page.addCodePair(QStringLiteral("场地"), QStringLiteral("edtCD"), PickList::Venue,
                             edtCDLX.code);
}

void ResourceFilters::fill(ResourceCodes& codes) const {
    codes.wristbandType = edtSPLX.text();
    codes.wristband = edtSPH.text();
    codes.lockerType = edtCWGLX.text();
    codes.locker = edtCWG.text();
    codes.venueType = edtCDLX.text();
    codes.venue = edtCD.text();
}

} // namespace vadu::reports
