#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <QLineEdit>
#include <QString>
#include <QTabWidget>

namespace vadu::test {

// A second work page, 其他, added as the next tab of `window`: one line edit on it takes the
// keys typed while it is in front. Returns that line edit.
inline QLineEdit* addOtherPage(QTabWidget& window) {
    auto* other = new framework::TBase_WorkFrm(QStringLiteral("其他"));
    auto* box = new QLineEdit(other->pnlMain);
    other->mainLayout()->addWidget(box);
    window.addTab(other, other->caption());
    return box;
}

} // namespace vadu::test
