#include "framework/ProgramEnd.h"

#include <QCoreApplication>

namespace vadu {

namespace {

ProgramEndHandler& programEndHandler() {
    static ProgramEndHandler h;
    return h;
}

} // namespace

void EndProgram() {
    if (programEndHandler()) {
        programEndHandler()();
        return;
    }
    QCoreApplication::exit(0);
}

ProgramEndHandler setProgramEndHandler(ProgramEndHandler h) {
    ProgramEndHandler previous = programEndHandler();
    programEndHandler() = std::move(h);
    return previous;
}

} // namespace vadu
