#pragma once

#include <QIcon>
#include <QTabWidget>
#include <functional>

namespace vadu::shell {

// The main window's tab pages (cxPCMain). Each tab sheet holds one page; its trimmed caption is
// the page's identity: at most one tab per caption. A double-click on a tab (any button)
// closes it with its page (a module page through its own close action, which may ask about
// a row being edited), and hides the control when it was the last one, so the background
// shows again. A page that deletes itself (its own close action) takes its tab sheet with it;
// the control then stays visible.
class PageTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit PageTabs(QWidget* parent = nullptr);

    // Activates the tab of `caption` when there is one (and returns its page); otherwise adds a
    // tab sheet with that caption and icon at the end, makes it current and puts the widget
    // made by `create(sheet)` into it. When `create` throws, the empty tab sheet stays and the
    // exception passes on. The page ends up with the focus (on the control it chose itself, else
    // its first control in tab order), so its keys work at once.
    QWidget* OpenPage(const QString& caption, const QIcon& icon,
                      const std::function<QWidget*(QWidget* sheet)>& create);

    int indexOfCaption(const QString& caption) const;
    // The page inside the tab sheet at `index` (null for an empty sheet).
    QWidget* pageAt(int index) const;
    // Closes the tab at `index` as a double-click does.
    void closeTab(int index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // However the last page goes (tab double-click, its own close action, Esc), the
    // background picture shows again.
    void tabRemoved(int index) override;
};

} // namespace vadu::shell
