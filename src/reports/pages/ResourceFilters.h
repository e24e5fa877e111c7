#pragma once

#include "reports/ReportPage.h"

namespace vadu::reports {

struct ResourceCodes;

// The wristband, locker and venue filters of the visit and member checkout lists: each type
// with the resource whose pick list it narrows.
struct ResourceFilters {
    CodePair edtSPLX;
    CodePair edtSPH;
    CodePair edtCWGLX;
    CodePair edtCWG;
    CodePair edtCDLX;
    CodePair edtCD;

    // Adds the six pairs to the page's query panel, in this order.
    void addTo(ReportPage& page);
    // The codes as they stand (the user is the page's own).
    void fill(ResourceCodes& codes) const;
};

} // namespace vadu::reports
