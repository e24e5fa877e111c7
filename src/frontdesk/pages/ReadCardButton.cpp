/*
 * Creates the pages' card-read button and turns a click into a card number, both from the
 * workstation's card medium read through CardReadButton. If a database error stops that setting
 * from being read, the button stays a plain one and the typed text is used.
 */
#include "frontdesk/pages/ReadCardButton.h"

#include "db/DbError.h"
#include "members/cards/CardReadButton.h"

#include <QPushButton>

namespace vadu::frontdesk {

QPushButton* makeReadCardButton(QWidget* parent, const QString& objectName) {
    auto* button = new QPushButton(QStringLiteral("读卡"), parent);
    button->setObjectName(objectName);
    button->setToolTip(QStringLiteral("读卡"));
    try {
        members::CardReadButton::fromSettings().setUp(button);
    } catch (const db::DbError&) {
        // Without the setting the button keeps "读卡" and submits the typed number.
    }
    return button;
}

QString readCardNumber(const QString& cardBoxText) {
    try {
        const members::CardReadButton medium = members::CardReadButton::fromSettings();
        return medium.reads() ? medium.read() : cardBoxText;
    } catch (const db::DbError&) {
        return cardBoxText;
    }
}

} // namespace vadu::frontdesk
