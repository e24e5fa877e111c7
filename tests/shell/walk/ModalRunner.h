#pragma once

#include <functional>

class QAction;
class QDialog;
class QWidget;

namespace vadu::test::walk {

// Runs `op`. Every modal dialog that opens over what was open before is handed to `onModal`
// from inside the dialog's own event loop (as the operator at the screen sees it) and closed
// afterwards if it is still open; menus that pop up are closed. So an operation that opens a
// window never waits for a person. Returns how many modal dialogs opened.
int runOpeningModals(const std::function<void()>& op, const std::function<void(QDialog*)>& onModal);

// The shown, enabled action of a window with this text (a toolbar's 新增, 编辑, 保存...).
QAction* actionOf(QWidget* window, const QString& text);

// The enabled action of a page shown in a tab of the main window (whose toolbar is the
// page's own) with this text.
QAction* pageActionOf(QWidget* page, const QString& text);

// Makes `window` the active window, waiting a moment for it, so that keys reach it.
void activate(QWidget* window);

} // namespace vadu::test::walk
