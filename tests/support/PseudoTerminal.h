#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace vadu::test {

// The master side of a pseudo-terminal; a serial device under test opens its slave.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            slave_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~PseudoTerminal() {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    QString slavePath() const { return slave_; }
    // Everything written to the slave until `expected` bytes came or nothing came for
    // `waitMs` milliseconds.
    QByteArray read(int expected, int waitMs = 1000) {
        QByteArray bytes;
        while (bytes.size() < expected) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, waitMs) <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, int(n));
        }
        return bytes;
    }

private:
    int master_ = -1;
    QString slave_;
};

} // namespace vadu::test
