#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/TBasePage_frm.h"

#include <QString>
#include <QTest>
#include <QWidget>

namespace vadu::test {

// Pages of a test see the rights string given here instead of the database's.
class FixedRights {
public:
    explicit FixedRights(const QString& rights = QString(12, QLatin1Char('1'))) {
        previous_ = framework::setRightsProvider([rights](const QString&) { return rights; });
    }
    ~FixedRights() { framework::setRightsProvider(previous_); }
    FixedRights(const FixedRights&) = delete;
    FixedRights& operator=(const FixedRights&) = delete;

private:
    framework::RightsProvider previous_;
};

// Makes the first row whose field shows `value` current; false when there is none.
inline bool moveTo(framework::DataSet* ds, const QString& field, const QString& value) {
    for (int r = 0; r < ds->rowCount(); ++r) {
        if (ds->valueAt(r, ds->fieldIndex(field)).toString() == value)
            return ds->moveTo(r);
    }
    return false;
}

// Which of a page's generic actions show, one '1' or '0' per action in action order.
inline QString shownActions(const framework::TBasePage_frm& page) {
    QString s;
    for (int i = 0; i < framework::kPageActionCount; ++i)
        s += page.action(framework::TBasePage_frm::PageAction(i))->isVisible() ? QLatin1Char('1')
                                                                               : QLatin1Char('0');
    return s;
}

// Shows a page at the size the screen tests use and waits until it is the active window.
inline bool showActive(QWidget& page) {
    page.resize(1200, 760);
    page.show();
    page.activateWindow();
    return QTest::qWaitForWindowActive(&page);
}

} // namespace vadu::test
