/*
 * Checks how connection security options are read from the settings, and that a server which
 * refuses TLS never receives the password when the settings require TLS. ClearTextServer listens
 * on a loopback port on its own thread and serves one client at a time. It answers the client's
 * TLS or GSS request with a refusal, then asks for the password and records whether a password
 * message follows. The test owns the server only for the length of one failed Database::open, and
 * the server's destructor stops and joins the thread. Each test function runs with VADU_HOME
 * pointing at a temporary folder, and the database is closed again afterwards.
 */
#include "db/Database.h"
#include "db/ProgramFolder.h"
#include "db/Session.h"

#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vadu;
using namespace vadu::db;

namespace {

// A server on the loopback that speaks just enough of PostgreSQL's protocol to refuse TLS and
// ask for the password in clear text, and notes whether a password message arrives: what a
// desk pointed at a stranger's server, or a relay in between, would meet.
class ClearTextServer {
public:
    // The address leaves sin_port at zero, so the kernel picks a free port, and getsockname reads
    // it back. The thread starts last, after port_ is known, so server() reports the right port
    // from the start.
    ClearTextServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
            qFatal("fake server: no socket");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // serve polls with a 50 ms timeout, so it sees stop_ soon unless a talk is still waiting on
    // its 3 second reads. The listener is closed only after the join, so the thread never polls a
    // closed descriptor.
    ~ClearTextServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // The server thread writes this flag, so it is atomic; the caller reads it before the server
    // is destroyed.
    bool passwordArrived() const { return password_; }

private:
    // Waits up to 3 seconds for `n` bytes; false when the client left or stayed silent.
    bool read(int fd, char* into, size_t n) {
        // recv may return fewer bytes than asked, so the pointer moves on and the loop continues.
        // For example, asking for 8 bytes and receiving 5 then 3 fills the header in two rounds.
        while (n > 0) {
            pollfd p{fd, POLLIN, 0};
            // poll returns 0 on timeout and a negative value on error, and both end the read.
            if (::poll(&p, 1, 3000) <= 0)
                return false;
            const ssize_t got = ::recv(fd, into, n, 0);
            if (got <= 0)
                return false;
            into += got;
            n -= size_t(got);
        }
        return true;
    }
    // Reads four bytes in network order; memcpy avoids an unaligned load from the char buffer.
    static quint32 number(const char* at) {
        quint32 v;
        memcpy(&v, at, 4);
        return ntohl(v);
    }

    void talk(int fd) {
        for (;;) {
            char head[8];
            if (!read(fd, head, 8))
                return;
            // The first eight bytes are a length that counts itself and a four-byte code, so the
            // parameters that follow take length - 8 bytes.
            const quint32 length = number(head), code = number(head + 4);
            // After the 'N' refusal, the client may send its startup message on the same socket,
            // which is why the loop continues instead of returning.
            if (length == 8 && (code == 80877103 || code == 80877104)) { // TLS or GSS request
                if (::send(fd, "N", 1, MSG_NOSIGNAL) != 1)
                    return;
                continue;
            }
            // Limits the buffer allocated next, so a garbled length cannot make the server
            // allocate gigabytes.
            if (length < 8 || length > 10000)
                return;
            std::string rest(length - 8, '\0'); // the startup message's parameters
            if (!read(fd, rest.data(), rest.size()))
                return;
            const char clearText[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            if (::send(fd, clearText, sizeof clearText, MSG_NOSIGNAL) != sizeof clearText)
                return;
            // Only the type byte of the client's reply is read; it is 'p' when a password message
            // is sent. The conversation ends either way.
            char type = 0;
            if (read(fd, &type, 1) && type == 'p')
                password_ = true;
            return;
        }
    }

    // Serves one connection at a time. The short poll timeout is what lets the loop notice stop_.
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            // A failed accept is skipped, and the loop goes back to polling.
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            talk(fd);
            ::close(fd);
        }
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> password_{false};
};

} // namespace

class TstConnectionSecurity : public QObject {
    Q_OBJECT

private slots:
    void init() { qputenv("VADU_HOME", home_.path().toLocal8Bit()); }
    void cleanup() {
        Database::close();
        qunsetenv("VADU_HOME");
    }

    void securityOptionsFromTheSettings_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("sslmode");
        QTest::addColumn<QString>("binding");
        // clang-format off
        QTest::newRow("not set") << "" << "prefer" << "prefer";
        QTest::newRow("disable") << "disable" << "disable" << "prefer";
        QTest::newRow("require") << "require" << "require" << "require";
        QTest::newRow("verify-ca") << "verify-ca" << "verify-ca" << "require";
        QTest::newRow("verify-full, any case") << " Verify-Full " << "verify-full" << "require";
        QTest::newRow("unknown") << "strict" << "" << "";
        QTest::newRow("smuggled option") << "disable host=evil" << "" << "";
        // clang-format on
    }
    // A refused row must fail in both pgSecurity and Database::open with an error naming SslMode,
    // before anything is sent. An accepted row must leave sslRootCert empty, because no
    // certificate is set.
    void securityOptionsFromTheSettings() {
        QFETCH(QString, mode);
        QFETCH(QString, sslmode);
        QFETCH(QString, binding);
        ConnectionSettings s{"db.club", "club", "desk", "pw", mode, {}};
        QString error;
        const auto security = session::pgSecurity(s, &error);
        // An empty expected sslmode marks the rows that must be refused: an unknown word, or a
        // value with an extra option appended.
        if (sslmode.isEmpty()) {
            QVERIFY(!security);
            QVERIFY2(error.contains("SslMode"), qPrintable(error));
            // Refused before any connection: nothing goes to the network.
            QVERIFY(!Database::open(s, &error));
            QVERIFY2(error.contains("SslMode"), qPrintable(error));
            return;
        }
        QVERIFY2(security, qPrintable(error));
        QCOMPARE(security->sslMode, sslmode);
        QCOMPARE(security->channelBinding, binding);
        QVERIFY(security->sslRootCert.isEmpty());
    }

    // A relative certificate path is resolved through programPath, and the result is passed on as
    // PGSSLROOTCERT. A path containing ';' is refused, with SslRootCert named in the error.
    void rootCertificatePath() {
        ConnectionSettings s{"db.club", "club", "desk", "pw", "verify-full", "certs/root.crt"};
        auto security = session::pgSecurity(s, nullptr);
        QVERIFY(security);
        QCOMPARE(security->sslRootCert, programPath("certs/root.crt"));
        const auto env = session::pgSecurityEnvironment(*security);
        QVERIFY(env.contains({"PGSSLMODE", "verify-full"}));
        QVERIFY(env.contains({"PGCHANNELBINDING", "require"}));
        QVERIFY(env.contains({"PGSSLROOTCERT", programPath("certs/root.crt")}));
        s.sslRootCert = "/etc/club;x.crt"; // the driver cannot pass a ';'
        QString error;
        QVERIFY(!session::pgSecurity(s, &error));
        QVERIFY(error.contains("SslRootCert"));
    }

    // With TLS required, a server that refuses TLS and asks for the password in clear text
    // never receives it; the control row shows the fake server does get it when asked
    // otherwise (libpq 15 answers whatever the server asks for without required TLS).
    void clearTextRequestGetsNoPassword_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("cert");
        QTest::addColumn<bool>("sent");
        // clang-format off
        QTest::newRow("require") << "require" << "" << false;
        // The path holds a quote, spaces and a backslash, so quoting the path on its way to the
        // driver is exercised too.
        QTest::newRow("verify-full, quoted path") << "verify-full" << "club's certs/root \\ ca.crt" << false;
        QTest::newRow("control: prefer") << "prefer" << "" << true;
        // clang-format on
    }
    // Database::open fails in every row because the fake server never completes authentication.
    // The rows differ only in whether the password arrived and, when it did not, whether the error
    // mentions SSL.
    void clearTextRequestGetsNoPassword() {
        QFETCH(QString, mode);
        QFETCH(QString, cert);
        QFETCH(bool, sent);
        QString error;
        bool arrived = false;
        {
            // The block scope ensures the server thread is joined before the assertions run.
            ClearTextServer fake;
            QVERIFY(!Database::open({fake.server(), "club", "desk", "club-secret", mode, cert},
                                    &error));
            arrived = fake.passwordArrived();
        }
        QCOMPARE(arrived, sent);
        if (!sent)
            QVERIFY2(error.contains("SSL"), qPrintable(error));
    }

private:
    // QTemporaryDir removes the folder when the test object is destroyed.
    QTemporaryDir home_;
};

QTEST_GUILESS_MAIN(TstConnectionSecurity)
#include "tst_connection_security.moc"
