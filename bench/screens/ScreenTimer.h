#pragma once

#include "shell/ScreenCatalogue.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vadu::shell {
class TMain_frm;
}

namespace vadu::bench {

// How long an entry took to show its first rows: first on its first open, warm the median of
// three reopenings; negative when not timed.
struct EntryTimes {
    double firstMs = -1;
    double warmMs = -1;
    QString failure; // why the entry could not open (empty when it opened)
};

// Opens the catalogue's entries through a main window as the operator's click does and times
// each until its first rows are painted. A page is opened (its first show runs its default
// query), painted and closed again; a dialog is timed until its event loop runs and is then
// closed. The time ends when the page has painted its first rows (work it queued for later
// runs after it). A box with an error icon shown during an open, or a page that does not open, is a
// failure of the entry.
class ScreenTimer {
public:
    explicit ScreenTimer(shell::TMain_frm& window);

    EntryTimes time(const shell::CatalogueEntry& entry);

    // Times `work` on the open page of `entry` (the page is opened first, untimed, and closed
    // afterwards): the first run and the median of three more.
    EntryTimes timeOnPage(const shell::CatalogueEntry& entry,
                          const std::function<void(QWidget* page)>& work);

private:
    double openOnce(const shell::CatalogueEntry& entry, QString* failure);
    double openPage(const shell::CatalogueEntry& entry, QString* failure);
    double runDialog(const shell::CatalogueEntry& entry, QString* failure);
    void closePage(const shell::CatalogueEntry& entry);

    shell::TMain_frm& window_;
    QStringList errors_;
};

} // namespace vadu::bench
