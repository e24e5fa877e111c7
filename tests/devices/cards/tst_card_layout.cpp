/*
 * Tests the pure card tables and conversions without any reader. These are the SLE4442 area
 * lookup, text stored as 16-bit units in a 16-byte area, hex parsing of the security code,
 * chip-type names, and Mifare serials printed as signed decimals.
 */
#include "devices/cards/IcChipTypes.h"
#include "devices/cards/Pub_MWRFIC.h"
#include "devices/cards/Sle4442Areas.h"

#include <QtTest>

using namespace vadu::devices;

class TstCardLayout : public QObject {
    Q_OBJECT

private slots:
    void areaTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::newRow("CardCode") << "CardCode" << 48 << 16;
        QTest::newRow("CardClient") << "CardClient" << 64 << 64;
        QTest::newRow("CardMoney") << "CardMoney" << 128 << 16;
        // Any name that does not match exactly, including a case difference and the empty name,
        // falls back to CardCode's offset 48 and length 16.
        QTest::newRow("letter case differs") << "cardmoney" << 48 << 16;
        QTest::newRow("unknown name") << "Balance" << 48 << 16;
        QTest::newRow("empty name") << "" << 48 << 16;
    }
    void areaTable() {
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(int, length);
        const Sle4442Area area = sle4442Area(name);
        QCOMPARE(area.offset, offset);
        QCOMPARE(area.length, length);
    }

    void encodeAndDecode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // clang-format off
        QTest::newRow("short text, zero fill") << "A12" << QByteArray::fromHex("410031003200") + QByteArray(10, '\0') << "A12";
        QTest::newRow("exactly 8 characters, no zero unit")
            << "12345678" << QByteArray::fromHex("31003200330034003500360037003800") << "12345678";
        // The ninth character does not fit and is dropped.
        QTest::newRow("longer text is cut at 8") << "123456789" << QByteArray::fromHex("31003200330034003500360037003800") << "12345678";
        QTest::newRow("chinese, little-endian units")
            << QStringLiteral("会员") << QByteArray::fromHex("1a4f5854000000000000000000000000")
            << QStringLiteral("会员");
        QTest::newRow("empty") << "" << QByteArray(16, '\0') << "";
        // clang-format on
    }
    void encodeAndDecode() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        // Encoding always fills the full 16 bytes, as the expected values show.
        QCOMPARE(encodeSle4442Text(text, 16).toHex(), bytes.toHex());
        QCOMPARE(decodeSle4442Text(bytes), readBack);
    }

    // Decoding ends at the first 16-bit unit that is zero, not at the first zero byte.
    void decodeStopsAtFirstZeroUnit() {
        // "AB", a zero unit, then "C": only the text before the zero unit counts.
        QCOMPARE(decodeSle4442Text(QByteArray::fromHex("4100420000004300")), QStringLiteral("AB"));
        // A zero high byte alone does not end the text.
        QCOMPARE(decodeSle4442Text(QByteArray::fromHex("0001")), QString(QChar(0x0100)));
    }

    void hexCode() {
        unsigned char code[3] = {};
        // Two hex digits per byte, either case. Too few digits for three bytes, or any non-hex
        // digit, makes it fail.
        QVERIFY(asc_hex(QStringLiteral("A1b2C3"), code, 3));
        QCOMPARE(int(code[0]), 0xA1);
        QCOMPARE(int(code[2]), 0xC3);
        QVERIFY(!asc_hex(QStringLiteral("A1B2C"), code, 3));
        QVERIFY(!asc_hex(QStringLiteral("A1B2CZ"), code, 3));
    }

    void chipTypeTable() {
        const QList<QPair<int, QString>> table = {
            {0, "未知卡型"},       {1, "AT24C01A卡"},    {2, "AT24C02卡"},  {3, "AT24C04卡"},
            {4, "AT24C08卡"},      {5, "AT24C16卡"},     {6, "AT24C64卡"},  {10, "AT45D041卡"},
            {12, "SSF1101卡"},     {13, "AT88SC1608卡"}, {20, "SLE4432卡"}, {21, "SLE4442卡"},
            {22, "SLE2042卡"},     {30, "SLE4418卡"},    {31, "SLE4428卡"}, {40, "SLE4404卡"},
            {41, "SLE4406卡"},     {50, "AT88SC101"},    {51, "AT88SC102"}, {52, "AT88SC1604卡"},
            {53, "AT88SC1604B卡"}, {60, "AT93C46A卡"},   {61, "AT93C46卡"}, {62, "AT93C57卡"},
        };
        for (const auto& [code, text] : table)
            QCOMPARE(icChipTypeText(code).value_or(QStringLiteral("<none>")), text);
        // Codes between or beyond the table's entries have no text at all.
        for (int code : {-1, 7, 11, 23, 54, 63, 255})
            QVERIFY2(!icChipTypeText(code), qPrintable(QString::number(code)));
    }

    void mifareCardNumbers_data() {
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("number");
        QTest::newRow("small") << quint32(123456) << "123456";
        QTest::newRow("2^31 - 1") << quint32(2147483647u) << "2147483647";
        QTest::newRow("2^31") << quint32(2147483648u) << "-2147483648";
        QTest::newRow("top bit set") << quint32(0xC0000000u) << "-1073741824";
    }
    void mifareCardNumbers() {
        QFETCH(quint32, serial);
        QFETCH(QString, number);
        // The serial is reinterpreted as a signed 32-bit value, so 2^31 prints as -2147483648.
        QCOMPARE(RfIcCardNumber(static_cast<int32_t>(serial)), number);
    }
};

QTEST_MAIN(TstCardLayout)
#include "tst_card_layout.moc"
