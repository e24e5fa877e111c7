/*
 * Builds the status bar's keyboard text from the three lock keys, reading their indicators from
 * the X server through the Xkb extension when the program runs on X11. Elsewhere every lock counts
 * as off.
 */
#include "shell/mainwindow/KeyboardState.h"

#include <QGuiApplication>
#include <QStringList>

#include <X11/XKBlib.h>

namespace vadu::shell {

QString keyboardStateText(bool caps, bool num, bool scroll) {
    QStringList parts;
    if (caps)
        parts << QStringLiteral("CAPS");
    if (num)
        parts << QStringLiteral("NUM");
    if (scroll)
        parts << QStringLiteral("SCRL");
    // "INS" always comes last: with Caps and Num on the text is "CAPS NUM INS"; with all off it is
    // "INS".
    parts << QStringLiteral("INS");
    return parts.join(QLatin1Char(' '));
}

namespace {

bool indicatorOn(Display* display, const char* name) {
    Bool on = False;
    // With only_if_exists set, a name the server does not know gives None, and the key counts as
    // off instead of creating the atom.
    const Atom atom = XInternAtom(display, name, True);
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) &&
           on;
}

} // namespace

QString keyboardStateText() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // Without an application object or an X11 display, all three locks count as off and the text
    // is "INS".
    if (!display)
        return keyboardStateText(false, false, false);
    return keyboardStateText(indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"),
                             indicatorOn(display, "Scroll Lock"));
}

} // namespace vadu::shell
