#pragma once

#include "framework/dataset/DataGrid.h"

#include <QLineEdit>
#include <QModelIndex>
#include <QTest>

namespace vadu::test {

// Opens the cell's editor by F2 and types `text` over what it holds, key by key, as a clerk
// does; the open editor, or null when the cell opens none.
inline QLineEdit* typeIntoCell(framework::DataGrid* grid, const QModelIndex& cell,
                               const QString& text) {
    grid->setFocus();
    grid->setCurrentIndex(cell);
    if (!grid->indexWidget(cell))
        QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    if (!editor)
        return nullptr;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return editor;
}

} // namespace vadu::test
