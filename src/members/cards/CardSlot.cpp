/*
 * Builds the card box and runs its lookup cycle. The constructor creates the edit and the read
 * button and wires Enter to load and a click to readCard; both paths end in findCard. A found card
 * is kept in card_, copied into every registered display edit by showCard and announced with
 * cardLoaded. A refusal clears card_ and the displays, and emits cardCleared only when a card had
 * been loaded. Until prepare runs, reader_ is the medium "0", so a click only repeats the lookup.
 */
#include "members/cards/CardSlot.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "members/cards/EditKeys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <utility>

namespace vadu::members {

namespace {

// A read-only edit takes the tooltip background of its own palette as its base colour. An editable
// one gets back the application's standard base colour, so switching between preset and prepare
// restores the look.
void setInfoColour(QLineEdit* edit, bool readOnly) {
    edit->setReadOnly(readOnly);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, readOnly ? edit->palette().color(QPalette::ToolTipBase)
                                        : QApplication::palette().color(QPalette::Base));
    edit->setPalette(p);
}

} // namespace

CardSlot::CardSlot(CardQuery query, QWidget* parent, const QString& prefix)
    : QWidget(parent), query_(std::move(query)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    edtCardCode = new QLineEdit(this);
    edtCardCode->setObjectName(QStringLiteral("edt%1CardCode").arg(prefix));
    // The edit accepts at most 16 characters; a number set from a read is cut to this length as
    // well.
    edtCardCode->setMaxLength(16);
    btnReadCard = new QPushButton(QStringLiteral("读卡"), this);
    btnReadCard->setObjectName(QStringLiteral("btn%1ReadCard").arg(prefix));
    // This keeps the button from becoming a dialog's default button, so Enter is left to the
    // edit's own handler.
    btnReadCard->setAutoDefault(false);
    btnReadCard->setToolTip(QStringLiteral("读卡"));
    layout->addWidget(edtCardCode, 1);
    layout->addWidget(btnReadCard);
    onEnter(edtCardCode, [this] { load(edtCardCode->text().trimmed()); });
    connect(btnReadCard, &QPushButton::clicked, this, [this] { readCard(); });
}

void CardSlot::addDisplay(const QString& field, QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    displays_.insert(field, edit);
}

void CardSlot::prepare() {
    prepare(CardReadButton::fromSettings());
}

void CardSlot::prepare(const CardReadButton& reader) {
    reader_ = reader;
    reader_.setUp(btnReadCard);
    setInfoColour(edtCardCode, false);
    edtCardCode->setFocus();
}

void CardSlot::preset(const QString& cardCode) {
    btnReadCard->setEnabled(false);
    setInfoColour(edtCardCode, true);
    // The query is copied with cardNumberOnly set, so only the CardCode column is searched and the
    // status rules are skipped. query_ itself stays unchanged for later lookups.
    CardQuery byNumber = query_;
    byNumber.cardNumberOnly = true;
    const CardLookupResult r = findCard(cardCode, byNumber);
    // The edit shows the trimmed number even when the lookup fails, so the refused number stays
    // visible.
    edtCardCode->setText(cardCode.trimmed());
    if (!r.loaded()) {
        clear();
        framework::showRefusal(*r.refusal);
        return;
    }
    card_ = r.card;
    showCard();
}

void CardSlot::openWith(const QString& presetCode) {
    if (presetCode.trimmed().isEmpty())
        prepare();
    else
        preset(presetCode);
}

bool CardSlot::load(const QString& number) {
    CardLookupResult r;
    // Only load catches db::DbError. A failed query shows the database error and leaves no card,
    // as a refusal does, but it does not refocus the edit.
    try {
        r = findCard(number, query_);
    } catch (const db::DbError& e) {
        clear();
        framework::showDatabaseError(e);
        return false;
    }
    if (!r.loaded()) {
        clear();
        framework::showRefusal(*r.refusal);
        edtCardCode->setFocus();
        edtCardCode->selectAll();
        return false;
    }
    card_ = r.card;
    showCard();
    return true;
}

void CardSlot::readCard() {
    if (!reader_.reads()) {
        // Without a reader, the loaded card's own number is looked up again. The edit's text is
        // used only when no card is loaded.
        load(card_ ? card_->cardCode() : edtCardCode->text().trimmed());
        return;
    }
    const QString number = reader_.read();
    // The read number is written to the edit before the lookup. An empty read therefore clears the
    // edit and ends in the not-found refusal.
    edtCardCode->setText(number);
    load(number);
}

void CardSlot::clear() {
    // cardCleared fires only on the change from loaded to empty, so clearing an already empty box
    // is silent. The displays are cleared either way.
    const bool had = card_.has_value();
    card_.reset();
    for (QLineEdit* e : std::as_const(displays_))
        e->clear();
    if (had)
        emit cardCleared();
}

void CardSlot::refresh() {
    if (!card_)
        return;
    CardQuery byNumber = query_;
    byNumber.cardNumberOnly = true;
    // The card is re-read by card number alone, so a card whose status changed through the posting
    // still reloads. A failed lookup keeps the old values and, unlike load, shows nothing and
    // emits no signal.
    const CardLookupResult r = findCard(card_->cardCode(), byNumber);
    if (r.loaded()) {
        card_ = r.card;
        for (auto it = displays_.cbegin(); it != displays_.cend(); ++it)
            it.value()->setText(shownValue(*card_, it.key()));
    }
}

void CardSlot::showCard() {
    edtCardCode->setText(card_->cardCode());
    for (auto it = displays_.cbegin(); it != displays_.cend(); ++it)
        it.value()->setText(shownValue(*card_, it.key()));
    emit cardLoaded();
}

bool CardSlot::recheck(const QString& emptyMessage, const QString& changedWord) const {
    const QString typed = edtCardCode->text().trimmed();
    if (!card_ || typed.isEmpty()) {
        ShowInfoMsg(emptyMessage);
        edtCardCode->setFocus();
        return false;
    }
    // The check compares with the loaded card's number, which showCard put into the edit. Example:
    // chip "A1" loads card "1001" and the edit shows "1001". If "1002" is typed afterwards, this
    // warns "会员卡号[1001]已更改为[1002],请查证!".
    if (card_->cardCode() != typed) {
        ShowWarningMsg(QStringLiteral("%1[%2]已更改为[%3],请查证!")
                           .arg(changedWord, card_->cardCode(), typed));
        edtCardCode->setFocus();
        return false;
    }
    return true;
}

} // namespace vadu::members
