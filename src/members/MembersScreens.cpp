#include "members/MembersScreens.h"

#include "members/cardtypes/THY_JiChuZLfrm.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::members {

void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actHYJCZL"),
                           [](QWidget* parent) { return new THY_JiChuZLfrm(parent); });
}

} // namespace vadu::members
