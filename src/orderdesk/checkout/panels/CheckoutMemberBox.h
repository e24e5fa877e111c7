#pragma once

#include <QByteArray>
#include <QGroupBox>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vadu::orderdesk {

struct CheckoutMember;

// "会员信息": the card box with 读卡, the member's name, balance, card type and card discount
// (read-only) and the photo.
class CheckoutMemberBox : public QGroupBox {
    Q_OBJECT

public:
    explicit CheckoutMemberBox(QWidget* parent);

    // Shows the member; the card box takes the member's card. The photo: nothing leaves the
    // picture as it is, an empty array clears it.
    void showMember(const CheckoutMember& member, const std::optional<QByteArray>& photo);
    // Empties the member's boxes and the photo (the card box keeps what was typed).
    void clearMember();

    // Its controls, each under its object name.
    QLineEdit* edtCardCode = nullptr;
    QPushButton* btnReadCard = nullptr;
    QLineEdit* edtMemberName = nullptr;
    QLineEdit* edtCardYuE = nullptr;
    QLineEdit* edtCardType = nullptr;
    QLineEdit* edtCardZk = nullptr;
    QLabel* imgMember = nullptr;
};

} // namespace vadu::orderdesk
