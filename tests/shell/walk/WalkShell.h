#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace vadu::shell {
class TMain_frm;
}

namespace vadu::test::walk {

// The program's main window with every screen of the catalogue, shown, for walks that go
// where the clerk goes: pages are opened by their ribbon entries and shown again by a click
// on their tabs. Its 关闭 ends nothing: a program end only counts.
class WalkShell {
public:
    WalkShell();
    ~WalkShell();
    WalkShell(const WalkShell&) = delete;
    WalkShell& operator=(const WalkShell&) = delete;

    shell::TMain_frm& main() { return *main_; }
    // Runs the ribbon entry of `caption` and returns the page its tab shows (null when none).
    QWidget* open(const QString& caption);
    // Clicks the tab of `caption`; false when it has none.
    bool clickTab(const QString& caption);
    // Double-clicks the tab of `caption`, which closes its page as the page's 关闭 does.
    bool doubleClickTab(const QString& caption);
    // Takes the tab of `caption` away with its page, asking nothing (the walk's tidying up).
    void closeTab(const QString& caption);
    // How often the program was ended.
    int ends() const { return ends_; }

private:
    std::unique_ptr<shell::TMain_frm> main_;
    int ends_ = 0;
};

} // namespace vadu::test::walk
