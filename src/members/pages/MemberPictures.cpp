/*
 * Keeps one picture slot per HY_Photo column and moves pictures between those slots and a card's
 * database row. showStored fills the slots from the row, while load and drop change a single slot.
 * changes collects every slot whose change is not Keep for the save, and forgetChanges, once the
 * save is done, turns those shown pictures into the stored ones. The column-to-slot map is the
 * only state, and a column that was never added is skipped by every method.
 */
#include "members/pages/MemberPictures.h"

#include "db/Sql.h"
#include "framework/pages/PictureSlot.h"

namespace vadu::members {

using framework::PictureChange;

void MemberPictures::add(const QString& column, framework::PictureSlot* slot) {
    slots_.insert(column, slot);
}

void MemberPictures::clear() {
    for (framework::PictureSlot* slot : std::as_const(slots_))
        slot->showStored({});
}

void MemberPictures::showStored(const QString& card) {
    clear();
    const auto row = db::firstRow(QStringLiteral("SELECT Photo1, Photo2, TwoCode, ZhiWen1, ZhiWen2 "
                                                 "FROM HY_Photo WHERE CardCode = :c"),
                                  {{QStringLiteral("c"), card}});
    if (!row)
        return;
    int i = 0;
    // The names follow the SELECT's column order, so i reads the matching value; reordering one
    // list without the other would show pictures in the wrong slots.
    for (const char* column : {"Photo1", "Photo2", "TwoCode", "ZhiWen1", "ZhiWen2"}) {
        const QByteArray bytes = row->value(i++).toByteArray();
        if (framework::PictureSlot* slot = slots_.value(QString::fromLatin1(column)))
            slot->showStored(bytes);
    }
}

bool MemberPictures::load(const QString& column, const QString& file, QString* refusal) {
    const std::optional<QByteArray> bytes = framework::readPictureFile(file, refusal);
    if (!bytes)
        return false;
    if (framework::PictureSlot* slot = slots_.value(column))
        slot->setChosen(*bytes);
    return true;
}

void MemberPictures::drop(const QString& column) {
    if (framework::PictureSlot* slot = slots_.value(column))
        slot->clearPicture();
}

std::vector<ImageChange> MemberPictures::changes() const {
    std::vector<ImageChange> out;
    for (auto it = slots_.cbegin(); it != slots_.cend(); ++it) {
        const PictureChange& change = it.value()->change();
        if (change.kind != PictureChange::Kind::Keep)
            out.push_back({it.key(), change.bytes});
    }
    return out;
}

void MemberPictures::forgetChanges() {
    for (framework::PictureSlot* slot : std::as_const(slots_))
        if (slot->change().kind != PictureChange::Kind::Keep)
            slot->showStored(slot->change().bytes);
}

} // namespace vadu::members
