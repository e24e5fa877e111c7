/*
 * Tests the stored password form "pbkdf2-sha256$iterations$salt$key", with salt and key in base64.
 * make derives it with a fresh salt and raises a count below 1000 to 1000; verify checks an entry
 * against a stored QVariant; canMatch says whether a stored value can match any entry. The rows
 * here show verify and canMatch refusing, without deriving anything, counts outside 1000 to
 * 1000000, salts outside 8 to 64 bytes and keys outside 16 to 64 bytes. A NULL or empty stored
 * value matches only an empty entry, and an empty password is made into an empty string.
 */
#include "db/PasswordHash.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPasswordDigestor>
#include <QtTest>

using vadu::db::PasswordHash;

class TstPasswordHash : public QObject {
    Q_OBJECT

private slots:
    void hashedFormIsSaltedAndVerifies() {
        // 1000 is the lowest count that make keeps and that verify accepts.
        const QString a = PasswordHash::make(QStringLiteral("秘密pass1"), 1000);
        const QString b = PasswordHash::make(QStringLiteral("秘密pass1"), 1000);
        QVERIFY(PasswordHash::isHashed(a));
        QVERIFY(a != b); // fresh salt each time
        QVERIFY(!a.contains(QStringLiteral("pass1")));
        QVERIFY(a.size() <= 200); // fits Sys_user.SU_PS
        QVERIFY(PasswordHash::verify(QStringLiteral("秘密pass1"), a));
        QVERIFY(PasswordHash::verify(QStringLiteral("秘密pass1"), b));
        QVERIFY(!PasswordHash::verify(QStringLiteral("秘密pass2"), a));
        QVERIFY(!PasswordHash::verify(QStringLiteral("秘密PASS1"), a));
        QVERIFY(!PasswordHash::verify(QString(), a));
    }

    void defaultIterationsRoundTrip() {
        const QString stored = PasswordHash::make(QStringLiteral("admin123"));
        // The count stands between two "$" separators, so this finds the default count in the
        // text.
        QVERIFY(stored.contains(QStringLiteral("$%1$").arg(PasswordHash::kDefaultIterations)));
        QVERIFY(PasswordHash::verify(QStringLiteral("admin123"), stored));
    }

    void emptyAndForeignStoredValues_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("matches");
        QTest::newRow("empty entry, NULL stored") << QString() << QVariant() << true;
        QTest::newRow("empty entry, empty stored") << QString() << QVariant(QString()) << true;
        QTest::newRow("entry, empty stored") << "x" << QVariant(QString()) << false;
        // Stored text that is not a hash never matches, even when it equals the entry.
        QTest::newRow("plain text stored never matches") << "abc" << QVariant("abc") << false;
        QTest::newRow("garbled hash") << "abc" << QVariant("pbkdf2-sha256$x$$") << false;
        QTest::newRow("zero iterations") << "abc" << QVariant("pbkdf2-sha256$0$AAAA$AAAA") << false;
    }

    // A stored value is data: one that asks for more work than a login may cost is refused at
    // once instead of hanging the check (the right password does not help).
    void outOfBoundsStoredValuesAreRefusedAtOnce_data() {
        QTest::addColumn<QString>("iterations");
        QTest::addColumn<int>("saltBytes");
        QTest::addColumn<int>("keyBytes");
        QTest::addColumn<bool>("matches");
        QTest::newRow("2^31-1 iterations") << "2147483647" << 16 << 32 << false;
        QTest::newRow("above the limit") << "1000001" << 16 << 32 << false;
        QTest::newRow("below the limit") << "999" << 16 << 32 << false;
        QTest::newRow("huge key") << "1000" << 16 << 1 << false; // 1 MiB, see below
        QTest::newRow("short key") << "1000" << 16 << 8 << false;
        QTest::newRow("huge salt") << "1000" << 100000 << 32 << false;
        QTest::newRow("short salt") << "1000" << 4 << 32 << false;
        QTest::newRow("lowest bounds") << "1000" << 8 << 16 << true;
        QTest::newRow("highest salt and key") << "1000" << 64 << 64 << true;
    }
    void outOfBoundsStoredValuesAreRefusedAtOnce() {
        QFETCH(QString, iterations);
        QFETCH(int, saltBytes);
        QFETCH(int, keyBytes);
        QFETCH(bool, matches);
        // A 1 MiB size cannot sit in the data table as a readable marker, so 1 stands for 1 << 20
        // = 1048576 bytes.
        if (keyBytes == 1)
            keyBytes = 1 << 20;
        const QByteArray salt(saltBytes, 's');
        // The right key for the password wherever the derivation is affordable.
        const QByteArray key =
            keyBytes <= 64 && iterations.toLongLong() <= 1000000
                ? QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "pw", salt,
                                                     iterations.toInt(), quint64(keyBytes))
                : QByteArray(keyBytes, 'k');
        // For example, 1000 iterations, a 16-byte salt and a 32-byte key give
        // "pbkdf2-sha256$1000$" followed by 24 base64 characters, "$" and 44 more.
        const QString stored = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                   .arg(iterations, QString::fromLatin1(salt.toBase64()),
                                        QString::fromLatin1(key.toBase64()));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(PasswordHash::verify(QStringLiteral("pw"), stored), matches);
        // Where the count, salt or key is out of bounds but derivation is affordable (999
        // iterations, a 100000-byte salt, an 8-byte key), the key is the right one and is still
        // refused. For 2147483647 iterations, passing within 2 seconds shows the count was refused
        // before any derivation.
        QVERIFY(clock.elapsed() < 2000);
    }

    void madeValuesStayWithinTheBounds() {
        const QString low = PasswordHash::make(QStringLiteral("pw"), 1);
        // A count of 1 is raised to 1000, and the result still verifies.
        QVERIFY(low.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
        QVERIFY(PasswordHash::verify(QStringLiteral("pw"), low));
    }
    void emptyAndForeignStoredValues() {
        QFETCH(QString, entered);
        QFETCH(QVariant, stored);
        QFETCH(bool, matches);
        QCOMPARE(PasswordHash::verify(entered, stored), matches);
    }

    // Whether a stored value can match any entry at all: a restore needs a super user whose
    // stored password can. The whole text is read strictly.
    void storedValuesThatCanMatch_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("canMatch");
        // Sixteen bytes give 24 base64 characters ending in "==", and 32 bytes give 44 ending in
        // one "=". Dropping the last key character below therefore leaves 43 characters with no
        // padding, which is refused.
        const QString salt = QString::fromLatin1(QByteArray(16, 's').toBase64());
        const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
        const auto hash = [](const QString& iterations, const QString& s, const QString& k) {
            return QVariant(QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(iterations, s, k));
        };
        // clang-format off
        QTest::newRow("NULL") << QVariant() << true;
        QTest::newRow("empty") << QVariant(QString()) << true;
        QTest::newRow("made hash") << QVariant(PasswordHash::make(QStringLiteral("pw"), 1000)) << true;
        QTest::newRow("well formed") << hash("1000", salt, key) << true;
        QTest::newRow("plain text") << QVariant("admin") << false;
        QTest::newRow("other scheme") << QVariant("md5$" + salt) << false;
        QTest::newRow("garbled") << QVariant("pbkdf2-sha256$x$$") << false;
        QTest::newRow("extra part") << QVariant(hash("1000", salt, key).toString() + "$x") << false;
        QTest::newRow("signed iterations") << hash("+1000", salt, key) << false;
        QTest::newRow("blank in iterations") << hash(" 1000", salt, key) << false;
        QTest::newRow("leading zero") << hash("01000", salt, key) << false;
        QTest::newRow("too many iterations") << hash("1000001", salt, key) << false;
        QTest::newRow("stray character in salt") << hash("1000", "*" + salt, key) << false;
        QTest::newRow("key without padding") << hash("1000", salt, key.left(key.size() - 1)) << false;
        // Eight bytes give 12 well-formed base64 characters, but the key is below the 16-byte
        // bound.
        QTest::newRow("short key") << hash("1000", salt, QString::fromLatin1(QByteArray(8, 'k').toBase64())) << false;
        QTest::newRow("empty salt") << hash("1000", QString(), key) << false;
        // clang-format on
    }
    void storedValuesThatCanMatch() {
        QFETCH(QVariant, stored);
        QFETCH(bool, canMatch);
        QCOMPARE(PasswordHash::canMatch(stored), canMatch);
        // A value that cannot match refuses every entry.
        if (!canMatch) {
            QVERIFY(!PasswordHash::verify(QStringLiteral("pw"), stored));
            QVERIFY(!PasswordHash::verify(QString(), stored));
        }
    }

    // Together with the NULL and empty rows above, this keeps an empty password stored as an empty
    // string, which only an empty entry matches.
    void emptyPasswordStaysEmpty() { QCOMPARE(PasswordHash::make(QString()), QString()); }
};

QTEST_GUILESS_MAIN(TstPasswordHash)
#include "tst_password_hash.moc"
