#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace vadu {

// Gives the window a dialog came from its activation back when the dialog is hidden, however
// it was shown (exec(), open(), show()) and however it goes (a button, Esc, close(), deleted
// while shown). A window manager does that itself; a desk without one (a kiosk X session)
// would otherwise be left with no window active once the window system has let the dialog go,
// so that the page's keys and shortcuts stopped answering until a click.
//
// One watcher on the application covers every dialog of the program: its own screens and pick
// lists, its message boxes, and Qt's own dialogs (file choosers, print dialogs, input boxes),
// so that no dialog has to remember it. The window a dialog came from is the one active when
// it was shown, else its parent's window; that window's own focus widget then gets the keyboard
// again.
//
// A dialog often comes second in a chain, opened just after the one before it went (a file
// chosen, then a question; a checkout closed, then a box about the printer): the window it came
// from is then already gone. The keyboard then goes to the nearest window of the chain still
// shown (the one that gone window came from, and so on), and in the end to the program's main
// window, the plain window shown; never to nothing.
// Pages (in a tab, or alone as a plain window), menus and tooltips are left alone.
class ActivationHandback : public QObject {
public:
    // Watches every dialog of the running application from now on; once is enough (further
    // calls do nothing). The watcher lives as long as the application.
    static void watchAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActivationHandback();

    QWidget* cameFrom(QWidget* dialog) const;
    // `window` when it is shown (and not `going`), else the nearest window shown of the chain it
    // came from, else the main window; nullptr when the program shows no window at all.
    QWidget* nearestShown(QWidget* window, const QWidget* going) const;

    struct Origin {
        QPointer<QWidget> dialog;
        QPointer<QWidget> back;
    };
    // Each dialog shown since it was made, with the window it came from; kept after it went, so
    // that a dialog that came from it finds the chain, and dropped once it is deleted.
    QHash<const QWidget*, Origin> cameFrom_;
};

} // namespace vadu
