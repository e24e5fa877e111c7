/*
 * Runs the two interactive start-up steps: the modal login dialog, driven by a LoginController,
 * and the main window. The main window is created, sized to the screen and then handed the
 * application's message loop.
 */
#include "shell/startup/EntrySteps.h"

#include "framework/ProgramEnd.h"
#include "shell/ScreenCatalogue.h"
#include "shell/login/LoginController.h"
#include "shell/login/TEnter_frm.h"
#include "shell/mainwindow/TMain_frm.h"

#include <QApplication>
#include <QScreen>

namespace vadu::shell {

bool runLoginStep(QWidget* owner) {
    LoginController controller;
    TEnter_frm dialog(controller, owner);
    return dialog.exec() == QDialog::Accepted;
}

int runMainWindowStep() {
    TMain_frm window(ScreenCatalogue::instance());
    window.FormCreate();
    // An end requested while the window is being built or shown returns 0 before the message loop
    // starts.
    if (ProgramEndRequested())
        return 0;
    // Without a window manager "maximised" means nothing: cover the screen's free area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    if (ProgramEndRequested())
        return 0;
    return QApplication::exec();
}

} // namespace vadu::shell
