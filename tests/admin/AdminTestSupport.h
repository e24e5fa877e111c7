#pragma once

#include "framework/pages/TBasePage_frm.h"
#include "framework/pages/TBase_PageDetailfrm.h"
#include "support/PageFixtures.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace vadu::test {

// Shows a detail dialog over a list page's dataset in "Insert" or "Edit" mode, as the page
// opens it, but without waiting for it to close.
inline void showDetailDialog(framework::TBase_PageDetailfrm& dialog, framework::DataSet* data,
                             const QString& mode) {
    dialog.EditQuery = data;
    dialog.OpenMode = mode;
    dialog.show();
}

// Shows a page as the active window and, when given, puts the focus on one of its controls,
// so the page's generic actions work on that control's dataset.
inline void showAndFocus(QWidget& page, QWidget* focus = nullptr) {
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    if (!focus)
        return;
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);
}

} // namespace vadu::test
