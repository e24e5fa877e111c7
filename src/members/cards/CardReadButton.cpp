/*
 * Maps the workstation's card medium setting to the read button's state and to one reader call.
 * The constructor trims the setting once. enabled, reads and hint compare it with "0" to "3".
 * setUp applies enabled and hint to a button, and read calls the magnetic, IC or visual reader and
 * trims what it returns.
 */
#include "members/cards/CardReadButton.h"

#include "db/Sql.h"
#include "devices/cards/CardReading.h"
#include "devices/visualcard/VisualCardDevice.h"
#include "framework/services/DatabaseServices.h"

#include <QAbstractButton>

namespace vadu::members {

// Because the setting is trimmed here, a stored " 1" still selects the magnetic reader in every
// test below.
CardReadButton::CardReadButton(QString medium) : medium_(std::move(medium).trimmed()) {}

CardReadButton CardReadButton::fromSettings() {
    return CardReadButton(GetIniSetValue(QStringLiteral("200100")));
}

bool CardReadButton::enabled() const {
    return medium_ != QLatin1String("0");
}

bool CardReadButton::reads() const {
    return medium_ == QLatin1String("1") || medium_ == QLatin1String("2") ||
           medium_ == QLatin1String("3");
}

QString CardReadButton::hint() const {
    if (medium_ == QLatin1String("1"))
        return QStringLiteral("读磁条卡");
    if (medium_ == QLatin1String("2"))
        return QStringLiteral("读IC卡");
    if (medium_ == QLatin1String("3"))
        return QStringLiteral("读可视卡");
    return QStringLiteral("读卡");
}

void CardReadButton::setUp(QAbstractButton* button) const {
    button->setEnabled(enabled());
    button->setToolTip(hint());
}

// Each reader's result is trimmed so that blanks from a device do not reach the lookup. A medium
// outside 1 to 3 returns an empty string without touching any device.
QString CardReadButton::read() const {
    if (medium_ == QLatin1String("1"))
        return devices::ReadMagneticCard().trimmed();
    if (medium_ == QLatin1String("2"))
        return devices::ReadICCard(GetIniSetValue(QStringLiteral("200110")).trimmed()).trimmed();
    if (medium_ == QLatin1String("3")) {
        const QString port =
            db::scalar(QStringLiteral("SELECT VisualCardCom FROM sys_Parameter")).toString();
        return devices::ReadVisualCard(port).trimmed();
    }
    return QString();
}

} // namespace vadu::members
