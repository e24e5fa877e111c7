/*
 * Refills a combo box from its source each time the popup opens, and builds a source from an SQL
 * statement. When the source cannot be read, reload() leaves the items as they are; otherwise it
 * brings back the shown code by its item data.
 */
#include "framework/pickers/ReloadingComboBox.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"

#include <QSignalBlocker>

namespace vadu::framework {

ReloadingComboBox::ReloadingComboBox(Source source, QWidget* parent)
    : QComboBox(parent), source_(std::move(source)) {}

void ReloadingComboBox::reload() {
    const std::optional<Choices> fresh = source_();
    if (!fresh)
        return;
    // Remembered by data rather than by index: after the refill the code can sit at another row,
    // and a code no longer offered makes findData return -1, which empties the box.
    const QVariant shown = currentIndex() >= 0 ? currentData() : QVariant();
    // Only the operator's choice is a change of the value: refilling is not.
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& [code, caption] : *fresh)
        addItem(caption, code);
    setCurrentIndex(shown.isValid() ? findData(shown) : -1);
}

void ReloadingComboBox::showPopup() {
    reload();
    QComboBox::showPopup();
}

ReloadingComboBox::Source choicesFromSql(const QString& sql, ReloadingComboBox::Choices fallback) {
    return [sql, fallback = std::move(fallback)]() -> std::optional<ReloadingComboBox::Choices> {
        if (!db::Database::isOpen())
            return fallback;
        ReloadingComboBox::Choices choices;
        try {
            db::Sql q(sql);
            q.exec();
            while (q.next())
                choices.emplace_back(q.value(0).toString(), q.value(1).toString());
        } catch (const db::DbError&) {
            // A failing statement gives nothing, so reload() keeps the old items instead of
            // emptying the box.
            return std::nullopt;
        }
        return choices.empty() ? fallback : choices;
    };
}

} // namespace vadu::framework
