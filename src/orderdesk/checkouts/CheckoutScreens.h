#pragma once

namespace vadu::orderdesk {

// Registers the merge and split dialogs and the checkout drill-downs as bill dialogs (inputs
// by property name; the checkout's CheckVouCode and CheckMergevouCode are taken as the
// dialogs' BillVouCode and GroupMergevouCode), and the page of checked-out bills under
// "actFJZ".
void registerCheckoutScreens();

} // namespace vadu::orderdesk
