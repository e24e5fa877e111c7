/*
 * Fills the shared screen catalogue with the membership screens. Each page key is paired with a
 * factory that builds a new widget under the parent the catalogue passes. Two dialogs are listed
 * by class name so that other screens can build them without their headers.
 */
#include "members/MembersScreens.h"

#include "members/cardpages/THY_CardTopUp.h"
#include "members/cardpages/THY_CardTransfer.h"
#include "members/cardpages/THY_CardWeiHu.h"
#include "members/cardtypes/THY_JiChuZLfrm.h"
#include "members/detail/THY_MemDetailDlg.h"
#include "members/leave/THY_leavefrm.h"
#include "members/pages/THY_Memberfrm.h"
#include "members/picker/THY_MemberDlg.h"
#include "members/query/THY_CardQuery.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::members {

// Each call only stores a key and its lambda; no widget is built here, since a lambda runs only
// when the catalogue calls it.
void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actHYJCZL"),
                           [](QWidget* parent) { return new THY_JiChuZLfrm(parent); });
    // The stored-value member page is the generic member page given kind "1" and its caption,
    // while the counted and period card pages have classes of their own.
    catalogue.registerPage(QStringLiteral("actCZKHY"), [](QWidget* parent) {
        return new THY_Memberfrm(QStringLiteral("1"), QStringLiteral("储值卡会员"), parent);
    });
    catalogue.registerPage(QStringLiteral("actJCKHY"),
                           [](QWidget* parent) { return new THY_JiCiCardfrm(parent); });
    catalogue.registerPage(QStringLiteral("actSDKHY"),
                           [](QWidget* parent) { return new THY_ShiDuanCardfrm(parent); });
    catalogue.registerPage(QStringLiteral("actKCZ"),
                           [](QWidget* parent) { return new THY_CardTopUp(parent); });
    catalogue.registerPage(QStringLiteral("actKZZ"),
                           [](QWidget* parent) { return new THY_CardTransfer(parent); });
    catalogue.registerPage(QStringLiteral("actKWH"),
                           [](QWidget* parent) { return new THY_CardWeiHu(parent); });
    catalogue.registerPage(QStringLiteral("actHYCK"),
                           [](QWidget* parent) { return new THY_CardQuery(parent); });
    catalogue.registerPage(QStringLiteral("actHYQJ"),
                           [](QWidget* parent) { return new THY_leavefrm(parent); });
    // Screens of later libraries open these two by class name: set the property "CardCode"
    // of the detail before showing it; read "CardCode", "MemberName", "CardTypeCode" and
    // "CardTypeName" of the picker after it returns Accepted.
    catalogue.registerDialog(QStringLiteral("THY_MemDetailDlg"),
                             [](QWidget* owner) { return new THY_MemDetailDlg(owner); });
    catalogue.registerDialog(QStringLiteral("THY_MemberDlg"),
                             [](QWidget* owner) { return new THY_MemberDlg(owner); });
}

} // namespace vadu::members
