#pragma once

#include <QAction>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace vadu::shell {

// A group of buttons inside a ribbon tab, with its title underneath.
class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    explicit RibbonGroup(const QString& title, QWidget* parent = nullptr);
    QString title() const { return title_; }

    // A large button (icon over text) bound to the action: it follows the action's text,
    // icon, enabled and visible state.
    QToolButton* addLargeButton(QAction* action);
    // A large button that opens a menu of actions. It is enabled while at least one of them
    // is enabled.
    QToolButton* addDropDownButton(const QString& text, const QIcon& icon,
                                   const QList<QAction*>& actions);
    // A small button (icon beside text); small buttons stack three to a column, as a ribbon
    // shows a group with many entries.
    QToolButton* addSmallButton(QAction* action);
    QList<QToolButton*> buttons() const { return buttons_; }

private:
    QString title_;
    QHBoxLayout* row_;
    QGridLayout* smallGrid_ = nullptr;
    int smallCount_ = 0;
    QList<QToolButton*> buttons_;
};

// The page of one ribbon tab: its groups side by side.
class RibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit RibbonPage(QWidget* parent = nullptr);
    RibbonGroup* addGroup(const QString& title);
    QList<RibbonGroup*> groups() const { return groups_; }

private:
    QHBoxLayout* row_;
    QList<RibbonGroup*> groups_;
};

// The program's ribbon: a row of tabs over the page of the current tab.
//
// By keyboard: each tab shows an underlined letter (the first free initial of its title's
// reading); Alt with that letter makes the tab current and puts the focus on its first usable
// entry. There the arrow keys, Tab and Shift+Tab go from entry to entry (round the tab), Enter
// or Space opens the entry (a drop-down entry shows its menu) and Esc gives the focus back to
// where it was. The entries take the focus only so: a click leaves the focus where it is, and
// Tab in a page never wanders into the ribbon.
class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent = nullptr);

    RibbonPage* addTab(const QString& title);
    int count() const;
    QString tabTitle(int index) const;
    RibbonPage* page(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    // Makes the tab with this title current; false when there is none.
    bool setCurrentTab(const QString& title);
    // The right end of the tab row (for the company name or similar).
    void setCornerText(const QString& text);
    // The letter that Alt goes with for the tab (shown underlined after its title).
    QChar tabKey(int index) const;
    // Puts the focus on the current tab's first usable entry; false when it has none.
    bool focusEntries();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current tab's entries that can be used now, in ribbon order.
    QList<QToolButton*> usableEntries() const;
    // Moves the focus `step` entries on from `from`, round the tab.
    void stepEntry(QToolButton* from, int step);
    void setEntriesFocusable(bool focusable);
    // Ends keyboard use of the entries; with `giveBack` the focus returns to where it was.
    void leaveEntries(bool giveBack);

    QStringList titles_;
    QString keys_; // the Alt letter of each tab
    QPointer<QWidget> returnTo_;
    bool entriesFocusable_ = false;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    QLabel* corner_;
};

} // namespace vadu::shell
