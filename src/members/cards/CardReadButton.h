#pragma once

#include <QString>

class QAbstractButton;

namespace vadu::members {

// The read-card button of every card box (recharge, transfer, maintenance, points exchange,
// the front desk's card entries). The workstation's card medium (Sys_iniSet 200100) decides:
// "0" no reader, the button is disabled and numbers are typed; "1" magnetic stripe, hint
// "读磁条卡"; "2" IC card of the kind in 200110, hint "读IC卡"; "3" visual card, hint
// "读可视卡"; any other value leaves the button enabled with "读卡" and reads nothing.
class CardReadButton {
public:
    explicit CardReadButton(QString medium);
    // The medium of this workstation, read from the settings now.
    static CardReadButton fromSettings();

    const QString& medium() const { return medium_; }
    bool enabled() const;
    QString hint() const;
    // Whether the medium has a reader (1, 2 or 3): otherwise a click only repeats the lookup.
    bool reads() const;

    // Enables the button and sets its hint by the medium.
    void setUp(QAbstractButton* button) const;

    // Reads a card number with the medium's reader: ReadMagneticCard, ReadICCard (with the kind
    // in 200110) or ReadVisualCard (on the port of sys_Parameter.VisualCardCom). Empty when
    // nothing was read; the readers report their own failures.
    QString read() const;

private:
    QString medium_;
};

} // namespace vadu::members
