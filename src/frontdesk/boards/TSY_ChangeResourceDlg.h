#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/boards/ResourceChange.h"

class QGroupBox;
class QLineEdit;

namespace vadu::stock {
class PickerEdit;
}

namespace vadu::frontdesk {

// The twin dialogs that move an open bill to another wristband ("更换手牌") or locker
// ("更换储物柜"): the old code read-only, the new one typed or picked from the free ones.
class TSY_ChangeResourceDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    TSY_ChangeResourceDlg(ChangeKind kind, QWidget* parent = nullptr);

    QString vouCode;
    QGroupBox* grpOld;
    QLineEdit* edtOldCode;
    stock::PickerEdit* edtNewCode;

    void btnOKClick();
    void btnNewCodeClick();

protected:
    void FormShow() override;
    virtual QString oldCode() const = 0;

private:
    ChangeKind kind_;
};

// "更换手牌": `vouCode` and `OldShouPaiCode` set by the opener. In the venue mode of the venue
// board ("更换场地") `OldShouPaiCode` holds the bill's venue and the venue is changed.
class TSY_GHSPDlg : public TSY_ChangeResourceDlg {
    Q_OBJECT
public:
    explicit TSY_GHSPDlg(QWidget* parent = nullptr, bool venueMode = false)
        : TSY_ChangeResourceDlg(venueMode ? ChangeKind::Venue : ChangeKind::Wristband, parent) {}
    QString OldShouPaiCode;

protected:
    QString oldCode() const override { return OldShouPaiCode; }
};

// "更换储物柜": `vouCode` and `OldChuWuGuiCode` set by the opener.
class TSY_GHCWGDlg : public TSY_ChangeResourceDlg {
    Q_OBJECT
public:
    explicit TSY_GHCWGDlg(QWidget* parent = nullptr)
        : TSY_ChangeResourceDlg(ChangeKind::Locker, parent) {}
    QString OldChuWuGuiCode;

protected:
    QString oldCode() const override { return OldChuWuGuiCode; }
};

} // namespace vadu::frontdesk
