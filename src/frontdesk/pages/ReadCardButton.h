#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace vadu::frontdesk {

// The read button "读卡" of the admission and leaving pages, and the card number it reads.
//
// READ-BUTTON CALL SITE: the card-reading family (card medium 200100, the hints "读磁条卡",
// "读IC卡", "读可视卡", dispatch to the stripe, IC and visual-card readers) is shared with the
// member card dialogs and built in the members library. Until it is merged here these two
// functions stand in for it with the typed-input medium '0': the button is enabled with the
// hint "读卡" and the number read is the card box's own text. Replace their bodies with the
// family's routine; the pages call nothing else.
QPushButton* makeReadCardButton(QWidget* parent, const QString& objectName);
QString readCardNumber(QWidget* page, const QString& cardBoxText);

} // namespace vadu::frontdesk
