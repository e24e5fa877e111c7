#pragma once

#include "members/operations/MemberSave.h"

#include <QMap>
#include <QString>
#include <vector>

namespace vadu::framework {
class PictureSlot;
}

namespace vadu::members {

// The pictures of the member record (the HY_Photo columns Photo1, Photo2, TwoCode, ZhiWen1,
// ZhiWen2), each shown in its slot, and the ones changed since the member was shown, which
// the next save writes.
class MemberPictures {
public:
    void add(const QString& column, framework::PictureSlot* slot);

    // Empties every slot and forgets the changes.
    void clear();
    // Clears, then shows the pictures stored for `card`.
    void showStored(const QString& card);
    // Shows the picture file in its slot; the next save writes its bytes. False when the
    // file cannot be read, holds no picture or is too large (then `refusal` says so, see
    // framework::readPictureFile).
    bool load(const QString& column, const QString& file, QString* refusal = nullptr);
    // Empties the slot; the next save empties the column.
    void drop(const QString& column);

    std::vector<ImageChange> changes() const;
    // The shown pictures become the stored ones (after a save).
    void forgetChanges();

private:
    QMap<QString, framework::PictureSlot*> slots_;
};

} // namespace vadu::members
