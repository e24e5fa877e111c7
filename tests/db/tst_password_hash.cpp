#include "db/PasswordHash.h"

#include <QtTest>

using vadu::db::PasswordHash;

class TstPasswordHash : public QObject {
    Q_OBJECT

private slots:
    void hashedFormIsSaltedAndVerifies() {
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
        QTest::newRow("plain text stored never matches") << "abc" << QVariant("abc") << false;
        QTest::newRow("garbled hash") << "abc" << QVariant("pbkdf2-sha256$x$$") << false;
        QTest::newRow("zero iterations") << "abc" << QVariant("pbkdf2-sha256$0$AAAA$AAAA") << false;
    }
    void emptyAndForeignStoredValues() {
        QFETCH(QString, entered);
        QFETCH(QVariant, stored);
        QFETCH(bool, matches);
        QCOMPARE(PasswordHash::verify(entered, stored), matches);
    }

    void emptyPasswordStaysEmpty() { QCOMPARE(PasswordHash::make(QString()), QString()); }
};

QTEST_GUILESS_MAIN(TstPasswordHash)
#include "tst_password_hash.moc"
