#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace vadu::db {

// Stored passwords (user passwords, member card passwords): salted PBKDF2-SHA256 in a
// self-describing text form "pbkdf2-sha256$<iterations>$<salt base64>$<key base64>".
// An empty password is stored as the empty text, so an empty stored password (or NULL) still
// matches an empty entry and "has a password" stays a test for a non-empty column.
class PasswordHash {
public:
    static constexpr int kDefaultIterations = 100000;

    // The stored form of `password` with a fresh random salt; "" for an empty password.
    // `iterations` is kept within what verify accepts.
    static QString make(const QString& password, int iterations = kDefaultIterations);

    // Whether `entered` matches the stored value (a NULL or empty stored value matches only an
    // empty entry; a value that is not in the stored form never matches, nor one whose
    // iterations (1000 to 1000000), salt (8 to 64 bytes) or key (16 to 64 bytes) are out of
    // bounds). Compares in constant time.
    static bool verify(const QString& entered, const QVariant& stored);

    // Whether a stored value is in the hashed form.
    static bool isHashed(const QString& stored);

    // Whether some entry can match the stored value: it is empty (or NULL), or a hash in the
    // stored form whose every part is well formed and within the bounds verify accepts.
    static bool canMatch(const QVariant& stored);

private:
    struct Parts {
        int iterations;
        QByteArray salt;
        QByteArray key;
    };
    // The parts of a stored hash; nothing unless the whole text is well formed: the scheme,
    // decimal iterations without sign or leading zero, salt and key in strict, padded base64,
    // each within its bounds.
    static std::optional<Parts> parse(const QString& stored);
};

} // namespace vadu::db
