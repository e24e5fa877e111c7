#include "app/Schemas.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vadu"));
    vadu::app::registerAllSchemas();
    return 0;
}
