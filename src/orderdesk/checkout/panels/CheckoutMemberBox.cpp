/*
 * Builds the member information box. A card-code editor with the read-card button comes first,
 * then four read-only member fields, with the photo beside them spanning all rows. showMember
 * fills every box from a CheckoutMember and loads the photo only when one is passed. clearMember
 * empties the member fields and the photo but keeps the card code.
 */
#include "orderdesk/checkout/panels/CheckoutMemberBox.h"

#include "framework/numbers/Money.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/panels/PanelEdits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace vadu::orderdesk {

CheckoutMemberBox::CheckoutMemberBox(QWidget* parent)
    : QGroupBox(QStringLiteral("会员信息"), parent) {
    auto* mg = new QGridLayout(this);
    edtCardCode = new QLineEdit(this);
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    btnReadCard = new QPushButton(QStringLiteral("读卡"), this);
    btnReadCard->setObjectName(QStringLiteral("btnReadCard"));
    edtMemberName = readOnlyEdit(QStringLiteral("edtMemberName"), this);
    edtCardYuE = readOnlyEdit(QStringLiteral("edtCardYuE"), this);
    edtCardType = readOnlyEdit(QStringLiteral("edtCardType"), this);
    edtCardZk = readOnlyEdit(QStringLiteral("edtCardZk"), this);
    imgMember = new QLabel(this);
    imgMember->setObjectName(QStringLiteral("imgMember"));
    // The photo area has a fixed 96×120 size. Scaled contents are off, so showMember scales the
    // picture itself to this size and keeps its aspect ratio.
    imgMember->setFixedSize(96, 120);
    imgMember->setFrameShape(QFrame::StyledPanel);
    imgMember->setAlignment(Qt::AlignCenter);
    imgMember->setScaledContents(false);

    int row = 0;
    mg->addWidget(new QLabel(QStringLiteral("会员卡号"), this), row, 0);
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(edtCardCode, 1);
    cardRow->addWidget(btnReadCard);
    mg->addLayout(cardRow, row++, 1);
    // The four fields take rows 1 to 4, which leaves row at 5. The photo placed in column 2 then
    // spans rows 0 to 4.
    for (const auto& [caption, edit] :
         {std::pair{"会员姓名", edtMemberName}, std::pair{"卡余额", edtCardYuE},
          std::pair{"卡类型", edtCardType}, std::pair{"卡折扣", edtCardZk}}) {
        mg->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        mg->addWidget(edit, row++, 1);
    }
    mg->addWidget(imgMember, 0, 2, row, 1, Qt::AlignTop);
}

void CheckoutMemberBox::showMember(const CheckoutMember& member,
                                   const std::optional<QByteArray>& photo) {
    edtCardCode->setText(member.cardCode().trimmed());
    edtMemberName->setText(member.text(QStringLiteral("MemberName")));
    edtCardYuE->setText(framework::moneyText(member.number(QStringLiteral("CardYuE"))));
    edtCardType->setText(member.text(QStringLiteral("CardTypeName")));
    // Uses up to six significant digits, and 'g' drops trailing zeros, so 0.85 shows as "0.85" and
    // 1 shows as "1".
    edtCardZk->setText(QString::number(member.number(QStringLiteral("DiscountRate")), 'g', 6));
    // With no photo value the picture stays as it is. An empty array clears it. Data that fails to
    // load also leaves the previous picture in place.
    if (photo) {
        QPixmap picture;
        if (photo->isEmpty())
            imgMember->clear();
        else if (picture.loadFromData(*photo))
            imgMember->setPixmap(
                picture.scaled(imgMember->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void CheckoutMemberBox::clearMember() {
    for (QLineEdit* e : {edtMemberName, edtCardYuE, edtCardType, edtCardZk})
        e->clear();
    imgMember->clear();
}

} // namespace vadu::orderdesk
