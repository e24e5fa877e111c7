#include "framework/ProgramEnd.h"

#include <QCoreApplication>

namespace vadu {

namespace {

ProgramEndHandler& handler() {
    static ProgramEndHandler h;
    return h;
}

} // namespace

void EndProgram() {
    if (handler()) {
        handler()();
        return;
    }
    QCoreApplication::exit(0);
}

ProgramEndHandler setProgramEndHandler(ProgramEndHandler h) {
    ProgramEndHandler previous = handler();
    handler() = std::move(h);
    return previous;
}

} // namespace vadu
