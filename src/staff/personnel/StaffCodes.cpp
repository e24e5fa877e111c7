/*
 * Builds the zodiac and star-sign code lists once, on first use, by numbering the calendar name
 * lists with two digits.
 */
#include "staff/personnel/StaffCodes.h"

#include "framework/routines/CalendarNames.h"

namespace vadu::staff {

const CodeList& zodiacCodes() {
    static const CodeList list = framework::numberedCodes(zodiacAnimals(), 2);
    return list;
}

const CodeList& starSignCodes() {
    static const CodeList list = framework::numberedCodes(starSigns(), 2);
    return list;
}

} // namespace vadu::staff
