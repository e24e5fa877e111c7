#include "framework/GuardedApplication.h"

#include "db/DbError.h"
#include "framework/ActivationHandback.h"
#include "framework/MessageBox.h"
#include "framework/X11KeyRelay.h"

#include <QtDebug>

namespace vadu {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Every dialog, message box and chooser gives the keyboard back to the window it came
    // from, with or without a window manager.
    ActivationHandback::watchAll();
    // Keys typed into a pick list as it opens reach it, also under a window manager.
    relayKeysToOpeningModalWindows();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("未知错误"));
    }
    return false;
}

void GuardedApplication::report(const QString& text) {
    qWarning("vadu: an error reached the event loop: %s", qUtf8Printable(text));
    // An error raised while the box itself is up (a paint of the window behind it) is only
    // logged: one box at a time.
    if (reporting_)
        return;
    reporting_ = true;
    ShowErrorMsg(text.isEmpty() ? QStringLiteral("未知错误") : text);
    reporting_ = false;
}

} // namespace vadu
