#pragma once

#include <QLineEdit>
#include <QtTest>

namespace vadu::test {

// Clicks into the text of `box` so that the caret stands before character `position`, as a
// clerk's click between two characters puts it.
inline void clickIntoText(QLineEdit* box, int position) {
    QPoint at(0, box->height() / 2);
    while (at.x() < box->width() && box->cursorPositionAt(at) < position)
        at.rx()++;
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
}

} // namespace vadu::test
