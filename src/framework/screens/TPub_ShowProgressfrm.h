#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace vadu {

// The borderless "进度提示..." window shown while a long operation runs in the user-interface
// thread. The caller creates it owned by its screen, sets the text of `pnlProgress`, calls
// showNow() (which shows it without waiting and lets it paint before the work starts) and
// frees it when the work ends. It has no behaviour of its own.
class TPub_ShowProgressfrm : public QDialog {
    Q_OBJECT

public:
    explicit TPub_ShowProgressfrm(QWidget* owner = nullptr);

    QLabel* pnlProgress;

    void setText(const QString& text);
    // Shows the window centred on the owner's window and processes the pending paint
    // events once, so it is on screen before the caller blocks.
    void showNow();
};

} // namespace vadu
