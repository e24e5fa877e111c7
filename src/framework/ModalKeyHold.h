#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;
class QWindow;

namespace vadu {

// A window that takes only the keys pressed once it is shown: a question that deletes, posts or
// overwrites. Keys pressed before it was shown, or in the first moment after, before anybody
// can have read it (an Enter meant for the grid, typed just after Ctrl+D), go nowhere instead of
// answering it; type-ahead still reaches pick lists and entry boxes. Mark the window before it
// is shown; on an X11 desk X11KeyRelay does the dropping.
void takeOnlyKeysPressedAfterShown(QWidget* window);
bool takesOnlyKeysPressedAfterShown(const QWidget* window);

// Keys typed while a modal window opens, before the window system gives it the keyboard.
// Under a window manager that takes a moment (the manager maps the window, then gives it the
// keyboard), and meanwhile the window system hands the keys to the window underneath, which the
// modal window blocks: Qt drops them there before any handler of the program sees them, so the
// second key of "02" typed into a code box never reached the pick list it opened. Here such a
// key waits, and goes to the modal window (in the order typed) once it has the keyboard; keys
// still waiting when it goes first go nowhere, as they would have. The window system's side
// (X11KeyRelay) asks for each key before Qt takes it, and says how it is delivered later.
class ModalKeyHold : public QObject {
public:
    using Delivery = std::function<void()>;

    explicit ModalKeyHold(QObject* parent = nullptr);

    // True when the key must wait: the window with the keyboard is blocked by a modal window
    // that has not got it yet, or keys before it still wait. `deliver` then runs once that
    // window has the keyboard; `dropped` (when given) instead when the window went before.
    // False: the key takes its usual way now.
    bool hold(Delivery deliver, Delivery dropped = {});

    // Whether a key given now to the window with the keyboard would be dropped: a modal
    // window blocks it.
    static bool keysWouldBeDropped();

private:
    void focusMoved(QWindow* now);
    void drop();

    struct Waiting {
        Delivery deliver;
        Delivery dropped;
    };
    QPointer<QWindow> modal_;
    std::vector<Waiting> waiting_;
};

} // namespace vadu
