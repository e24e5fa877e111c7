#pragma once

namespace vadu::orderdesk {

// Registers the order desk's finished pages and dialogs with the shell's screen catalogue.
void registerScreens();

} // namespace vadu::orderdesk
