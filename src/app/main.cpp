#include "app/Startup.h"
#include "framework/GuardedApplication.h"
#include "framework/HeapReuse.h"
#include "framework/screens/EnterPressesButton.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    vadu::keepFreedHeapForReuse();
    // Errors that would escape an event handler are shown; the program keeps running.
    vadu::GuardedApplication app(argc, argv);
    // The application's title. No display name is set: it would be appended to every window
    // caption, and the screens' captions are shown exactly as they are.
    QApplication::setApplicationName(QStringLiteral("vadu"));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
    // Enter presses the focused button in every window, the login and message boxes included.
    vadu::framework::installEnterPressesButtons();
    // Qt's own texts (standard buttons, context menus of edits, file dialogs) in Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    return vadu::app::runProgram();
}
