#pragma once

#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QDateTime>

namespace vadu::test {

// A workstation for the venue screen tests: a fresh database, "admin" logged in, every page
// right, the clock at `now`, and the message boxes recorded.
struct VenueSession {
    explicit VenueSession(const QDateTime& now) : clock(now) {
        loggedIn = dm.openLogin(QStringLiteral("admin"));
    }
    TestDatabase database;
    TPubDM dm;
    FixedRights rights;
    FixedClock clock;
    ScriptedMessages boxes;
    bool loggedIn = false;
};

} // namespace vadu::test
