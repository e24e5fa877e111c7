#include "app/Schemas.h"
#include "app/Screens.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vadu"));
    vadu::app::registerAllSchemas();
    vadu::app::registerAllScreens();
    return 0;
}
