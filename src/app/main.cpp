#include "app/Startup.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The application's title. No display name is set: it would be appended to every window
    // caption, and the screens' captions are shown exactly as they are.
    QApplication::setApplicationName(QStringLiteral("vadu"));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
    return vadu::app::runProgram();
}
