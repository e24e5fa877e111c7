#pragma once

#include <QString>

namespace vadu::devices {

// The cash-drawer program that the checkout starts. Its path is kept in the workstation's
// settings row, which every user may edit and which lives in the shared database, so only a
// program inside the program folder's TooL/ folder is accepted: what lies there is the
// choice of whoever installed the program, not of a clerk or of the database.
struct CashDrawerProgram {
    enum class Status {
        Accepted,   // `program` is the file to start
        Missing,    // no file at the path
        OutsideTool // the file (after following links) is not inside TooL/
    };
    Status status = Status::Missing;
    // The canonical path (links followed) of an accepted program: the one to start, so the
    // file checked is the file started.
    QString program;
    // The refusal to show; empty when accepted.
    QString message;

    bool accepted() const { return status == Status::Accepted; }
};

// The folder a cash-drawer program must lie in: <program folder>/TooL.
QString cashDrawerFolder();

// Checks a cash-drawer program path (trimmed; a relative path is taken from the program
// folder). Accepted only when the file exists and its canonical path lies inside the
// canonical TooL/ folder, which must itself be a real folder of the program folder, not a
// link to somewhere else; a link inside TooL/ that points outside is refused.
CashDrawerProgram checkCashDrawerProgram(const QString& path);

} // namespace vadu::devices
