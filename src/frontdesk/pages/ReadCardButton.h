#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace vadu::frontdesk {

// The read button "读卡" of the admission and leaving pages, set up by the card medium of the
// workstation (members::CardReadButton: 200100 '0' disables it, '1', '2', '3' give the hints
// "读磁条卡", "读IC卡", "读可视卡"), like the card dialogs.
QPushButton* makeReadCardButton(QWidget* parent, const QString& objectName);

// The card number a click hands to the page: the one read by the medium's reader, or the card
// box's own text with typed input.
QString readCardNumber(const QString& cardBoxText);

} // namespace vadu::frontdesk
