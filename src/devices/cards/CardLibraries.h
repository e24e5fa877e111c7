#pragma once

#include "devices/cards/MifareLibrary.h"
#include "devices/cards/Sle4442Library.h"
#include "devices/cards/StripeLibrary.h"

#include <memory>

namespace vadu::devices {

// The card-reader backends of the workstation, one per kind, made on first use from the
// card-reader settings (Devices.ini): simulated unless the settings name a real one.
StripeLibrary& stripeLibrary();
Sle4442Library& sle4442Library();
MifareLibrary& mifareLibrary();

// Install another backend (tests, start-up); an empty pointer rebuilds from the settings.
void setStripeLibrary(std::unique_ptr<StripeLibrary> library);
void setSle4442Library(std::unique_ptr<Sle4442Library> library);
void setMifareLibrary(std::unique_ptr<MifareLibrary> library);

} // namespace vadu::devices
