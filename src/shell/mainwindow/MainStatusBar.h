#pragma once

#include <QDateTime>
#include <QStatusBar>

class QLabel;

namespace vadu::shell {

// The main window's status bar with its nine panels: hint line, (unused), shift, operator,
// date, time, weekday, keyboard state and the program's name.
class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanels = 9;
    explicit MainStatusBar(QWidget* parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // Panel 0: the hint, or "系统就绪" when it is empty.
    void setHint(const QString& hint);
    // Panels 4 to 6: "yyyy-MM-dd", "HH:mm" and the weekday of `now`.
    void showTime(const QDateTime& now);

private:
    QLabel* panels_[kPanels];
};

} // namespace vadu::shell
