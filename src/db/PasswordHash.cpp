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

std::optional<PasswordHash::Parts> PasswordHash::parse(const QString& stored) {
    if (!isHashed(stored))
        return std::nullopt;
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return std::nullopt;
    // Iterations: plain decimal digits, no sign, blank or leading zero.
    const QString& count = parts[1];
    if (count.isEmpty() || count.size() > 7 || count.front() == QLatin1Char('0'))
        return std::nullopt;
    for (const QChar c : count)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int iterations = count.toInt();
    if (iterations < kMinIterations || iterations > kMaxIterations)
        return std::nullopt;
    // Base64 text longer than the largest accepted value is not decoded at all; anything that
    // is not strict base64 (stray characters, missing padding) is refused.
    constexpr qsizetype kMaxBase64 = (kMaxKeyBytes + 2) / 3 * 4;
    if (parts[2].size() > kMaxBase64 || parts[3].size() > kMaxBase64)
        return std::nullopt;
    const auto decode = [](const QString& text) -> std::optional<QByteArray> {
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.toBase64() != text.toLatin1())
            return std::nullopt;
        return decoded.decoded;
    };
    const std::optional<QByteArray> salt = decode(parts[2]);
    const std::optional<QByteArray> key = decode(parts[3]);
    if (!salt || !key || salt->size() < kMinSaltBytes || salt->size() > kMaxSaltBytes ||
        key->size() < kMinKeyBytes || key->size() > kMaxKeyBytes)
        return std::nullopt;
    return Parts{iterations, *salt, *key};
}

bool PasswordHash::canMatch(const QVariant& stored) {
    const QString text = stored.isNull() ? QString() : stored.toString();
    return text.isEmpty() || parse(text).has_value();
}

bool PasswordHash::verify(const QString& entered, const QVariant& stored) {
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (text.isEmpty())
        return entered.isEmpty();
    if (entered.isEmpty())
        return false;
    const std::optional<Parts> parts = parse(text);
    if (!parts)
        return false;
    return constantTimeEquals(
        derive(entered, parts->salt, parts->iterations, int(parts->key.size())), parts->key);
}

} // namespace vadu::db
