#pragma once

#include "framework/pickers/ClearableDateEdit.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/lockers/LockerRental.h"

#include <optional>

class QLineEdit;
class QRadioButton;
class QToolButton;
class QGroupBox;

namespace vadu::frontdesk {

// "储物柜：%s": rents a locker to a member card ("Add") or extends an open rental ("Edit"),
// charging the rent to the card.
class TSY_ChuWuDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_ChuWuDlg(QWidget* parent = nullptr);

    // Inputs set by the opener.
    QString HireMode = QStringLiteral("Add"); // "Add" or "Edit"
    QString ChuWuGuiCode;
    QString opvouCode;
    // The rental: for "Edit" its vouCode is set by the opener; after OK it holds the saved
    // rental (number, paying card), where the boards read the paying card.
    RentalInput RentalData;

    QGroupBox* grpMember;
    QLineEdit* edtCardCode;
    QToolButton* btnReadCard;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardYuE;
    QLineEdit* edtCardTypeName;
    QLineEdit* edtHireMoney;
    // Dates with "今天" and "清除" buttons: an emptied one is refused by the save.
    framework::ClearableDateEdit* edtBegDate;
    framework::ClearableDateEdit* edtEndDate;
    QLineEdit* edtMemo;
    QRadioButton* rbCZ;
    QRadioButton* rbLZ;
    QLineEdit* edtopvouCode;
    QLineEdit* edtShouPaiCode;

    // The card looked up last (none until a lookup succeeds).
    const std::optional<RentCard>& rentCard() const { return card_; }

    void LookupRentCard(const QString& text);
    void btnReadCardClick();
    void btnOKClick();

protected:
    void FormShow() override;

private:
    QString medium_; // the workstation's card medium (200100)
    QString lockerName_;
    std::optional<RentCard> card_;
    QString createUser_;
    QDateTime created_;
};

// The lines of the locker rental ticket; the rent as an amount ("70.00").
QStringList lockerSlipLines(const QString& companyName, const QString& rentalVouCode,
                            const QString& lockerName, const QString& begDate,
                            const QString& endDate, const QString& cardCode,
                            const QString& memberName, double rent, const QString& createUser,
                            const QDateTime& created);

} // namespace vadu::frontdesk
