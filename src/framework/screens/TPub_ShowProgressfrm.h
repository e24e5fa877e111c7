#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QLabel;

namespace vadu {

// The borderless "进度提示..." window shown while a long operation runs in the user-interface
// thread. The caller creates it owned by its screen, sets the text of `pnlProgress`, calls
// showNow() (which shows it and lets it paint before the work starts), calls keepPainted()
// now and then during long work, and frees it when the work ends.
class TPub_ShowProgressfrm : public QDialog {
    Q_OBJECT

public:
    explicit TPub_ShowProgressfrm(QWidget* owner = nullptr);

    QLabel* pnlProgress;

    void setText(const QString& text);
    // Shows the window centred on the owner's window and waits (briefly) until the window
    // system has put it on screen and it is painted, so it is there before the caller blocks.
    void showNow();
    // Lets the window system's expose and paint events through, for this window and the
    // screens behind it, while the caller works on in the user-interface thread; at most every
    // 100 ms unless `now`, so it can be called often. Neither the operator's input nor timers
    // run meanwhile: no click's or timer's work reaches the database while the caller holds it.
    void keepPainted(bool now = false);

private:
    QElapsedTimer sincePainted_;
};

} // namespace vadu
