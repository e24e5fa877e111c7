#pragma once

#include <QWidget>

class QLabel;

namespace vadu::shell {

// The small notifier that rises at the bottom-right corner of the screen when new reminders
// fall due: "有N条新的提醒事项" in red. It closes itself after its time-out or on a click.
class ReminderPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 10000;
    explicit ReminderPopup(int count, QWidget* parent = nullptr);
    QString text() const;
    // Shows the popup and deletes it after the time-out.
    void popUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* text_;
};

// Plays TooL/MsgSound.wav of the program folder without waiting; nothing when the file or an
// audio output is missing.
void playReminderSound();

} // namespace vadu::shell
