#pragma once

#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/routines/TypedDate.h"

#include <QPushButton>
#include <QString>
#include <QTest>

namespace vadu::test {

// A date no calendar has, as a clerk types it.
inline const QString kRefusedQueryDate = QStringLiteral("20260230");

// Opens the query panel of `page`, types kRefusedQueryDate into `box` (one of its dates),
// presses 确定, which refuses it, then 取消, which closes the panel with the refusal kept.
// Answers the refusal's text.
inline QString refuseQueryDate(framework::TBasePage_frm& page, framework::EntryDateEdit* box) {
    page.actQuery->trigger();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, kRefusedQueryDate);
    QTest::mouseClick(page.btnOK, Qt::LeftButton);
    QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
    return framework::refusedDateText(kRefusedQueryDate);
}

} // namespace vadu::test
