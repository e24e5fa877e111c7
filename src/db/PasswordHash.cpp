#include "db/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace vadu::db {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// What a stored value may ask of a check. The row is data like any other: a value with
// billions of iterations or a key of megabytes would hang every login that reads it, so
// anything outside these bounds never matches.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 1000000;
constexpr qsizetype kMinSaltBytes = 8;
constexpr qsizetype kMaxSaltBytes = 64;
constexpr qsizetype kMinKeyBytes = 16;
constexpr qsizetype kMaxKeyBytes = 64;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int bytes) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, quint64(bytes));
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString PasswordHash::make(const QString& password, int iterations) {
    if (password.isEmpty())
        return QString();
    iterations = std::clamp(iterations, kMinIterations, kMaxIterations); // what verify accepts
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derive(password, salt, iterations, kKeyBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool PasswordHash::isHashed(const QString& stored) {
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

bool PasswordHash::verify(const QString& entered, const QVariant& stored) {
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (text.isEmpty())
        return entered.isEmpty();
    if (entered.isEmpty() || !isHashed(text))
        return false;
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    // Base64 text longer than the largest accepted value is not decoded at all.
    constexpr qsizetype kMaxBase64 = (kMaxKeyBytes + 2) / 3 * 4;
    if (parts[2].size() > kMaxBase64 || parts[3].size() > kMaxBase64)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.size() < kMinSaltBytes || salt.size() > kMaxSaltBytes ||
        expected.size() < kMinKeyBytes || expected.size() > kMaxKeyBytes)
        return false;
    return constantTimeEquals(derive(entered, salt, iterations, int(expected.size())), expected);
}

} // namespace vadu::db
