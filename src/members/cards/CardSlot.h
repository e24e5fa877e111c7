#pragma once

#include "framework/CommonTexts.h"
#include "members/cards/CardReadButton.h"
#include "members/cards/FindCard.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace vadu::members {

// The card box of the card dialogs: the card-number edit `edtCardCode` and the read button
// `btnReadCard`. Enter in the edit, or a read, looks the number up with findCard; a card
// found is loaded (the edit then shows its card number, also when it was found by its chip
// number) and its values fill the registered display edits; a card not found or refused
// shows the message, leaves no card loaded, clears the display edits and selects the
// edit's text. Posting re-checks the box (`recheck`) and reads the card again itself.
class CardSlot : public QWidget {
    Q_OBJECT

public:
    // `prefix` names the children: "" gives edtCardCode and btnReadCard, "Zz" gives
    // edtZzCardCode and btnZzReadCard.
    explicit CardSlot(CardQuery query, QWidget* parent = nullptr,
                      const QString& prefix = QString());

    QLineEdit* edtCardCode;
    QPushButton* btnReadCard;

    const CardQuery& query() const { return query_; }
    void setQuery(const CardQuery& query) { query_ = query; }

    // A display edit showing a loaded value (read-only, cleared when no card is loaded).
    void addDisplay(const QString& field, QLineEdit* edit);

    // Prepares the box for typing or reading: the reader of the workstation's medium
    // (200100) sets up the button; the edit is editable.
    void prepare();
    void prepare(const CardReadButton& reader);
    // Opens the box with a preset card: the button is disabled, the edit read-only, the card
    // looked up by its card number alone (status not tested); a number that names no card of
    // the query's kind shows the not-found message and leaves no card.
    void preset(const QString& cardCode);

    // Opens the box: with a preset card number as `preset` does, otherwise as `prepare`.
    void openWith(const QString& presetCode);

    // Looks a number up and loads or refuses it (messages shown). True when loaded.
    bool load(const QString& number);
    // The read button: reads with the medium's reader and looks the number up; a medium
    // without a reader repeats the lookup of the edit's text.
    void readCard();
    // Drops the loaded card and clears the display edits.
    void clear();
    // Reads the loaded card again (after a posting), keeping the box's state.
    void refresh();

    const std::optional<LoadedCard>& card() const { return card_; }
    // The loaded card's number; empty when none.
    QString cardCode() const { return card_ ? card_->cardCode() : QString(); }

    // The re-check before posting: no card loaded, or an empty edit, shows `emptyMessage`
    // (ShowInfoMsg) and focuses the edit; a number changed since loading shows
    // `changedWord` + "[" + loaded + "]已更改为[" + typed + "],请查证!" (ShowWarningMsg). True
    // when the box may be posted.
    bool recheck(const QString& emptyMessage = enterCardCodeText(),
                 const QString& changedWord = QStringLiteral("会员卡号")) const;

signals:
    void cardLoaded();
    void cardCleared();

private:
    void showCard();

    CardQuery query_;
    CardReadButton reader_{QStringLiteral("0")};
    QHash<QString, QLineEdit*> displays_;
    std::optional<LoadedCard> card_;
};

} // namespace vadu::members
