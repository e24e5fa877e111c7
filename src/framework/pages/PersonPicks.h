#pragma once

#include "framework/pages/CodePick.h"

namespace vadu::framework {

// The pickers of a person's record (member or staff) for the nationality and the places of
// the household (`current` false) or current address: a city narrows by the province of the
// same address, a district by its city.
CodePick countryPick();
CodePick provincePick(bool current);
CodePick cityPick(bool current);
CodePick districtPick(bool current);

} // namespace vadu::framework
