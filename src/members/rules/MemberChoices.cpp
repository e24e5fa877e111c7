/*
 * Hands the member record its fixed code lists, most taken straight from the shared person codes.
 * The zodiac and star sign lists are built on the first call from the calendar names, numbered
 * from 1.
 */
#include "members/rules/MemberChoices.h"

#include "framework/routines/CalendarNames.h"
#include "framework/routines/PersonCodes.h"

namespace vadu::members {

const Choices& sexChoices() {
    return framework::sexCodes();
}

const Choices& maritalChoices() {
    return framework::maritalCodes();
}

const Choices& educationChoices() {
    return framework::educationCodes();
}

const Choices& politicsChoices() {
    return framework::politicsCodes();
}

// The member record stores zodiac and star sign without a leading zero.
const Choices& zodiacChoices() {
    // A function-local static: the list is built once and the returned reference stays valid for
    // later calls.
    static const Choices c = framework::numberedCodes(zodiacAnimals(), 1);
    return c;
}

const Choices& starSignChoices() {
    static const Choices c = framework::numberedCodes(starSigns(), 1);
    return c;
}

const Choices& bloodGroupChoices() {
    return framework::bloodCodes();
}

} // namespace vadu::members
