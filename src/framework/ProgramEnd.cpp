#include "framework/ProgramEnd.h"

#include <QCoreApplication>

namespace vadu {

namespace {

ProgramEndHandler& programEndHandler() {
    static ProgramEndHandler h;
    return h;
}

bool& endRequested() {
    static bool requested = false;
    return requested;
}

} // namespace

void EndProgram() {
    if (programEndHandler()) {
        programEndHandler()();
        return;
    }
    // exit() leaves the event loops that run now; a main loop started later would not see it.
    endRequested() = true;
    QCoreApplication::exit(0);
}

bool ProgramEndRequested() {
    return endRequested();
}

ProgramEndHandler setProgramEndHandler(ProgramEndHandler h) {
    ProgramEndHandler previous = programEndHandler();
    programEndHandler() = std::move(h);
    endRequested() = false;
    return previous;
}

} // namespace vadu
