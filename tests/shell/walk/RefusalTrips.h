#pragma once

#include <QString>

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;
class WalkShell;

// A value a box or cell refuses, typed at a clerk's speed into a row that holds another.
struct RefusalTrip {
    QString page;  // the ribbon entry of the page
    QString field; // the field of the box or cell (a grid's cell when `cell`); for a box,
                   // empty names the page's first date box
    bool cell;     // typed into a grid cell, else into the page's bound box
    QString held;  // what the row holds before (written into it first unless it is the key)
    QString typed; // the keys typed back to back
};

// The clerk's trip with a refusal: the row opened (编辑), the value typed and the refusal
// answered; another page opened from the ribbon (the keyboard stays there, nothing is told
// while the first is hidden); the page's tab clicked (the box or cell still shows what was
// typed, the keyboard is back on the page); Ctrl+S pressed there: refused, the row still holds
// what it held. Each way it goes wrong is a finding of the walker.
void walkRefusalTrip(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                     const RefusalTrip& trip, const QString& otherPage);

// Opens the trip's page, types its value and leaves it refused (for a walk that goes on from
// there); false, with a finding, when it could not.
bool leaveRefused(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                  const RefusalTrip& trip);

// Two refusals on two pages, one left standing on each, the tabs clicked in turn: each is told
// at most once a click, the program answers keys between.
void walkTwoRefusals(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                     const RefusalTrip& first, const RefusalTrip& second);

} // namespace vadu::test::walk
