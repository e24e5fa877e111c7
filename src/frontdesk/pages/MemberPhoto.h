#pragma once

#include <QString>

class QLabel;

namespace vadu::frontdesk {

// Shows the member's photo (HY_Photo.Photo1 of the card, a JPEG) in `label`; no photo row, an
// empty photo or one that cannot be decoded leaves the label empty. Throws db::DbError.
void showMemberPhoto(QLabel* label, const QString& cardCode);

} // namespace vadu::frontdesk
