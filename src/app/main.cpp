#include "app/Startup.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vadu"));
    QApplication::setApplicationDisplayName(QStringLiteral("vadu"));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
    return vadu::app::runProgram();
}
