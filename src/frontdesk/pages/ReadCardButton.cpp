#include "frontdesk/pages/ReadCardButton.h"

#include <QPushButton>

namespace vadu::frontdesk {

QPushButton* makeReadCardButton(QWidget* parent, const QString& objectName) {
    auto* button = new QPushButton(QStringLiteral("读卡"), parent);
    button->setObjectName(objectName);
    button->setToolTip(QStringLiteral("读卡"));
    return button;
}

QString readCardNumber(QWidget*, const QString& cardBoxText) {
    return cardBoxText;
}

} // namespace vadu::frontdesk
