/*
 * Builds the ribbon's widgets and its keyboard navigation. RibbonBar puts a QTabBar over a
 * QStackedWidget of RibbonPage widgets; each page is a row of RibbonGroup frames whose buttons
 * follow QActions. Keyboard use is the state held in entriesFocusable_ and returnTo_. An Alt
 * mnemonic, caught by the event filter on the tab bar, calls focusEntries, which records where the
 * focus came from and makes every button focusable and filtered. The filter then steps, opens or
 * leaves through stepEntry and leaveEntries. The focusChanged handler also calls leaveEntries once
 * the focus moves outside the pages.
 */
#include "shell/ribbon/RibbonBar.h"

#include "framework/pinyin/PinYinCode.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::shell {

namespace {

// Edge length in pixels of the icons on large and drop-down buttons.
constexpr int kLargeIcon = 32;

// The "Blue" look of the ribbon: a light blue tab row, a pale page with framed groups and
// flat buttons that light up under the mouse.
const char* kRibbonStyle = R"(
vadu--shell--RibbonBar { background: #dbe6f4; }
vadu--shell--RibbonBar QTabBar { background: transparent; }
vadu--shell--RibbonBar QTabBar::tab {
    padding: 4px 16px; margin-right: 2px; border: 1px solid transparent;
    border-top-left-radius: 3px; border-top-right-radius: 3px; color: #15428b;
}
vadu--shell--RibbonBar QTabBar::tab:hover { border-color: #a9c1e1; background: #e8f0fa; }
vadu--shell--RibbonBar QTabBar::tab:selected {
    background: #f5f9fe; border-color: #8db2e3; border-bottom-color: #f5f9fe;
}
QStackedWidget#ribbonPages {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f5f9fe, stop:1 #dbe7f6);
    border: 1px solid #8db2e3;
}
vadu--shell--RibbonGroup {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f8fbff, stop:1 #e2ecf8);
    border: 1px solid #b3cae7; border-radius: 3px;
}
QLabel#ribbonGroupTitle {
    color: #3e6aaa; background: #c9daf0; border-top: 1px solid #b3cae7; padding: 1px 4px;
}
vadu--shell--RibbonGroup QToolButton {
    border: 1px solid transparent; border-radius: 3px; padding: 2px 4px; color: #1e395b;
    background: transparent;
}
/* Three small buttons stand in the height of one large one: no room for vertical padding. */
vadu--shell--RibbonGroup QToolButton#ribbonSmall { padding: 0px 4px; }
vadu--shell--RibbonGroup QToolButton:hover {
    border-color: #f0c25d;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbe8, stop:1 #ffe59a);
}
vadu--shell--RibbonGroup QToolButton:pressed {
    border-color: #c28a30;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcd68c, stop:1 #f8b650);
}
vadu--shell--RibbonGroup QToolButton:focus {
    border: 1px dotted #c28a30;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbe8, stop:1 #ffe59a);
}
vadu--shell--RibbonGroup QToolButton:disabled { color: #8d97a5; }
vadu--shell--RibbonGroup QToolButton::menu-indicator { image: none; width: 0px; }
QLabel#ribbonCorner { color: #15428b; padding-right: 8px; }
)";

// Shared by addLargeButton and addDropDownButton. NoFocus means a mouse click leaves the focus
// where it was until keyboard use turns focus on.
QToolButton* makeLargeButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(kLargeIcon, kLargeIcon));
    b->setAutoRaise(true);
    b->setMinimumWidth(56);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

RibbonGroup::RibbonGroup(const QString& title, QWidget* parent) : QFrame(parent), title_(title) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 2, 1, 1);
    column->setSpacing(2);
    // Buttons go into this row. The title label sits below it in the column.
    row_ = new QHBoxLayout;
    row_->setContentsMargins(3, 0, 3, 0);
    row_->setSpacing(1);
    // Stretch 1 gives the row all spare height, so the title label keeps its own height at the
    // bottom.
    column->addLayout(row_, 1);
    auto* label = new QLabel(title, this);
    label->setObjectName("ribbonGroupTitle");
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
}

QToolButton* RibbonGroup::addLargeButton(QAction* action) {
    QToolButton* b = makeLargeButton(this);
    b->setDefaultAction(action);
    row_->addWidget(b);
    buttons_ << b;
    return b;
}

QToolButton* RibbonGroup::addSmallButton(QAction* action) {
    // The grid is made on the first small button and added to the row at that moment. Small
    // buttons therefore sit after the large buttons added before them and before any added later.
    if (!smallGrid_) {
        smallGrid_ = new QGridLayout;
        smallGrid_->setContentsMargins(0, 0, 0, 0);
        smallGrid_->setHorizontalSpacing(2);
        smallGrid_->setVerticalSpacing(0);
        row_->addLayout(smallGrid_);
    }
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("ribbonSmall"));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The style sheet's padding and border are not part of the button's size hint: without
    // this room the last character of the caption is cut off. The hint is taken once the
    // button has its style and font.
    b->ensurePolished();
    b->setMinimumWidth(b->sizeHint().width() + 12);
    // The row is the count modulo 3 and the column is the count divided by 3. The fourth small
    // button (count 3) starts column 1 at row 0.
    smallGrid_->addWidget(b, smallCount_ % 3, smallCount_ / 3, Qt::AlignLeft);
    ++smallCount_;
    buttons_ << b;
    return b;
}

QToolButton* RibbonGroup::addDropDownButton(const QString& text, const QIcon& icon,
                                            const QList<QAction*>& actions) {
    QToolButton* b = makeLargeButton(this);
    // The small arrow tells a drop-down button from a plain one.
    b->setText(text + QStringLiteral(" \u25BE"));
    b->setIcon(icon);
    b->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(b);
    menu->addActions(actions);
    b->setMenu(menu);
    // The list is captured by value. The button is enabled while any action is both enabled and
    // visible; with an empty list it stays disabled.
    auto follow = [b, actions] {
        bool any = false;
        for (QAction* a : actions)
            any = any || (a->isEnabled() && a->isVisible());
        b->setEnabled(any);
    };
    for (QAction* a : actions)
        connect(a, &QAction::changed, b, follow);
    // Runs once now so the initial state matches the actions before any change signal arrives.
    follow();
    row_->addWidget(b);
    buttons_ << b;
    return b;
}

RibbonPage::RibbonPage(QWidget* parent) : QWidget(parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 3, 4, 3);
    row_->setSpacing(4);
    // The trailing stretch keeps the groups packed to the left.
    row_->addStretch(1);
}

RibbonGroup* RibbonPage::addGroup(const QString& title) {
    auto* g = new RibbonGroup(title, this);
    // count() - 1 is the stretch's index, so each new group goes just before the stretch and after
    // the earlier groups.
    row_->insertWidget(row_->count() - 1, g);
    groups_ << g;
    return g;
}

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent) {
    // Without WA_StyledBackground, a plain QWidget subclass does not paint the style sheet's
    // background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kRibbonStyle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 0, 0, 0);
    tabs_ = new QTabBar(this);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(tabs_);
    top->addStretch(1);
    corner_ = new QLabel(this);
    corner_->setObjectName("ribbonCorner");
    top->addWidget(corner_);
    column->addLayout(top);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName("ribbonPages");
    // The fixed height keeps the ribbon from growing or shrinking when tabs with different group
    // heights are switched.
    pages_->setFixedHeight(92);
    column->addWidget(pages_);
    // Tab index and page index match because addTab adds a page and a tab in the same order.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    // Filtering the tab bar catches the Shortcut events its "&" mnemonics produce.
    tabs_->installEventFilter(this);
    // While in keyboard use, focus moving to a widget outside the pages, or to none, ends that use
    // without moving the focus back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (entriesFocusable_ && !(now && pages_->isAncestorOf(now)))
            leaveEntries(false);
    });
}

RibbonPage* RibbonBar::addTab(const QString& title) {
    auto* p = new RibbonPage(pages_);
    pages_->addWidget(p);
    // The first initial of the title's reading not taken by an earlier tab, else a digit.
    QChar key;
    // The candidates are the characters of GetPinYinCode's result for the title, followed by the
    // digits 1 to 9. The first letter or digit not yet in keys_ wins. For example, a second tab
    // whose first initial is taken falls through to its next initial.
    const QString candidates = GetPinYinCode(title, 0, 32) + QStringLiteral("123456789");
    for (const QChar c : candidates) {
        if (c.isLetterOrNumber() && !keys_.contains(c)) {
            key = c;
            break;
        }
    }
    // A null key is appended too, so keys_ stays aligned with the tab indexes.
    keys_ += key;
    titles_ << title;
    // The "(&K)" suffix makes QTabBar underline the letter and register Alt+K. A tab with no free
    // key gets no suffix.
    tabs_->addTab(key.isNull() ? title : title + QStringLiteral("(&") + key + u')');
    return p;
}

QChar RibbonBar::tabKey(int index) const {
    // Out-of-range indexes give a null QChar.
    return index >= 0 && index < keys_.size() ? keys_.at(index) : QChar();
}

QList<QToolButton*> RibbonBar::usableEntries() const {
    QList<QToolButton*> entries;
    // isVisibleTo(p) judges visibility relative to the page. A button hidden through its action is
    // skipped even though the page itself may not be shown.
    if (RibbonPage* p = page(currentIndex())) {
        for (RibbonGroup* g : p->groups())
            for (QToolButton* b : g->buttons())
                if (b->isEnabled() && b->isVisibleTo(p))
                    entries << b;
    }
    return entries;
}

void RibbonBar::setEntriesFocusable(bool focusable) {
    entriesFocusable_ = focusable;
    // Every page's buttons change, not only the current one's, so switching tabs during keyboard
    // use leaves no page in a different mode.
    for (int i = 0; i < count(); ++i)
        for (RibbonGroup* g : page(i)->groups())
            for (QToolButton* b : g->buttons()) {
                b->setFocusPolicy(focusable ? Qt::TabFocus : Qt::NoFocus);
                if (focusable)
                    b->installEventFilter(this);
            }
}

bool RibbonBar::focusEntries() {
    const QList<QToolButton*> entries = usableEntries();
    if (entries.isEmpty())
        return false;
    QWidget* focused = QApplication::focusWidget();
    // The origin is recorded only when keyboard use starts or the earlier origin is gone. A second
    // Alt press keeps the first origin. A widget inside the ribbon is never recorded.
    if (!entriesFocusable_ || !returnTo_)
        returnTo_ = focused && !isAncestorOf(focused) ? focused : nullptr;
    setEntriesFocusable(true);
    // The focus reason is ShortcutFocusReason, matching the Alt press that started keyboard use.
    entries.first()->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void RibbonBar::stepEntry(QToolButton* from, int step) {
    const QList<QToolButton*> entries = usableEntries();
    if (entries.isEmpty())
        return;
    const qsizetype at = entries.indexOf(from);
    const qsizetype n = entries.size();
    // The double modulo wraps both ways. With n = 5, at = 0 and step = -1, ((-1 % 5) + 5) % 5 = 4,
    // the last entry. If from is no longer usable (at < 0), the first entry is taken.
    const qsizetype next = at < 0 ? 0 : ((at + step) % n + n) % n;
    entries.at(next)->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void RibbonBar::leaveEntries(bool giveBack) {
    // returnTo_ is copied and cleared first. setEntriesFocusable(false) runs before any setFocus,
    // so the focusChanged handler sees keyboard use already off and does not call leaveEntries
    // again.
    QPointer<QWidget> back = returnTo_;
    returnTo_ = nullptr;
    setEntriesFocusable(false);
    if (giveBack && back) {
        back->setFocus(Qt::OtherFocusReason);
    } else if (giveBack) {
        // With no origin to return to, the focus is cleared from a ribbon button so none keeps it
        // after its focus policy became NoFocus.
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
    }
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs_ && event->type() == QEvent::Shortcut) {
        // Alt and a tab's letter: that tab, with the focus on its first entry.
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        for (int i = 0; i < tabs_->count(); ++i) {
            // The mnemonic of the tab text is Alt plus its underlined letter, compared with the
            // pressed shortcut.
            if (QKeySequence::mnemonic(tabs_->tabText(i)) == key) {
                tabs_->setCurrentIndex(i);
                focusEntries();
                return true;
            }
        }
        // Shortcuts that match no tab are left to the tab bar.
        return false;
    }
    auto* entry = qobject_cast<QToolButton*>(watched);
    // Only key presses on ribbon buttons during keyboard use are handled; all other events go to
    // the default handling.
    if (!entry || event->type() != QEvent::KeyPress || !entriesFocusable_)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        stepEntry(entry, -1);
        return true;
    case Qt::Key_Tab:
        stepEntry(entry, key->modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        stepEntry(entry, 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A drop-down entry opens its menu and keyboard use continues.
        if (entry->menu()) {
            entry->showMenu();
        } else {
            leaveEntries(true); // a page the entry opens takes the focus from there
            entry->click();
        }
        return true;
    case Qt::Key_Escape:
        leaveEntries(true);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

int RibbonBar::count() const {
    return tabs_->count();
}
QString RibbonBar::tabTitle(int index) const {
    // QStringList::value gives an empty string for an index out of range.
    return titles_.value(index);
}
RibbonPage* RibbonBar::page(int index) const {
    // widget() returns null for an index out of range, and so does qobject_cast.
    return qobject_cast<RibbonPage*>(pages_->widget(index));
}
int RibbonBar::currentIndex() const {
    return tabs_->currentIndex();
}
void RibbonBar::setCurrentIndex(int index) {
    tabs_->setCurrentIndex(index);
}

bool RibbonBar::setCurrentTab(const QString& title) {
    // titles_ holds the titles without the mnemonic suffix, so the plain title matches. With
    // duplicate titles, the first one wins.
    const qsizetype i = titles_.indexOf(title);
    if (i < 0)
        return false;
    tabs_->setCurrentIndex(int(i));
    return true;
}

void RibbonBar::setCornerText(const QString& text) {
    corner_->setText(text);
}

} // namespace vadu::shell
