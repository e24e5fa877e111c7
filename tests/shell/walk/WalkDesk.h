#pragma once

#include "WalkSeed.h"

#include "framework/PubDM.h"
#include "framework/pages/PageRights.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vadu::test::walk {

// The desk the walks work at: a database with a row in every table, the administrator logged
// in with every right (a walk may change the rights given while it runs).
class WalkDesk {
public:
    WalkDesk()
        : previous_(framework::setRightsProvider([this](const QString&) { return given_; })) {
        loggedIn_ = dm_.openLogin(QStringLiteral("admin"));
        refused_ = seedEveryEmptyTable(QDate::currentDate());
    }
    ~WalkDesk() { framework::setRightsProvider(previous_); }
    WalkDesk(const WalkDesk&) = delete;
    WalkDesk& operator=(const WalkDesk&) = delete;

    bool loggedIn() const { return loggedIn_; }
    TPubDM& dm() { return dm_; }
    // The rights every page is given from now on, one character per action.
    void give(const QString& rights) { given_ = rights; }
    // The tables that refused their seeded row, with why.
    QStringList& refused() { return refused_; }

private:
    TPubDM dm_;
    TestDatabase fixture_;
    QString given_ = QString(12, u'1');
    framework::RightsProvider previous_;
    bool loggedIn_ = false;
    QStringList refused_;
};

} // namespace vadu::test::walk
