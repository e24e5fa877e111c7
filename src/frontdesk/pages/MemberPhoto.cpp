/*
 * Shows a card's stored photo unscaled in a label, looking the card up by its trimmed code and
 * decoding the bytes as JPEG.
 */
#include "frontdesk/pages/MemberPhoto.h"

#include "db/Sql.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace vadu::frontdesk {

void showMemberPhoto(QLabel* label, const QString& cardCode) {
    label->clear();
    const QByteArray bytes =
        db::scalar(QStringLiteral("SELECT Photo1 FROM HY_Photo WHERE CardCode = :c"),
                   {{"c", cardCode.trimmed()}})
            .toByteArray();
    QImage image;
    if (!bytes.isEmpty() && image.loadFromData(bytes, "JPEG"))
        label->setPixmap(QPixmap::fromImage(image));
}

} // namespace vadu::frontdesk
