#pragma once

#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vadu::test {

// A PostgreSQL server of a test's own on a free port, so that it can be stopped and started
// again under a running workstation without disturbing the other tests' server. Stopped
// (immediately) when the object goes.
class OwnServer {
public:
    OwnServer();
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool isOk() const { return ok_; }
    // "127.0.0.1:<port>".
    QString server() const;
    bool start();
    bool stop();
    // Creates an empty database `name` (user vadu, no password).
    bool createDatabase(const QString& name);
    // The settings of a connection to `database` on this server.
    db::ConnectionSettings settings(const QString& database) const;

private:
    QString data() const;
    bool runAsOwner(QStringList command);

    QTemporaryDir dir_{QStringLiteral("/tmp/vadu-restart-XXXXXX")};
    QString bin_;
    quint16 port_ = 0;
    bool ok_ = false;
};

} // namespace vadu::test
