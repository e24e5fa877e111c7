/*
 * Tests the pinyin-code functions. GetPinYinCode turns text into initials or whole syllables,
 * GetPinYinCodeGbk does the same on raw GBK bytes, and toGbk and fromGbk convert between QString
 * and GBK. The table-driven rows pin down how the flags argument behaves, how max length cuts the
 * output, and how signs, full-width forms, numbered symbols and characters without a reading are
 * treated. Two more tests sweep every GB2312 ideograph for a reading and check the single reading
 * given to each of a set of characters.
 */
#include "framework/pinyin/GbkText.h"
#include "framework/pinyin/PinYinCode.h"
#include "framework/pinyin/PinyinData.h"

#include <QtTest>

using namespace vadu;

class TestPinyin : public QObject {
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void rawGbk_data();
    void rawGbk();
    void fixedReadings();
    void gb2312HasReadings();
    void gbkConversion();
};

void TestPinyin::codes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    // The literals are converted from UTF-8 so the characters reach the test as written.
    auto row = [](const char* name, const char* text, int flags, int max, const char* expected) {
        // clang-format off
        QTest::newRow(name) << QString::fromUtf8(text) << flags << max << QString::fromUtf8(expected);
        // clang-format on
    };
    // The item master's call: initials, "?" for no reading, letters and digits upper-cased.
    row("club", "健身中心", 2, 255, "JSZX");
    // ASCII lower-case letters are upper-cased, so ml becomes ML.
    row("cola", "可乐500ml", 2, 255, "KL500ML");
    row("signs dropped", "矿泉水(大)", 2, 255, "KQSD");
    // Under flag 0 the same unreadable characters vanish instead of giving ?.
    row("no readings", "佛给", 2, 255, "??");
    row("no readings, no mark", "佛给", 0, 255, "");
    row("bristle radical", "髟", 2, 255, "?");
    // Flag 1 gives whole syllables, and 3 combines that with the ? mark.
    row("whole syllables", "中国", 3, 255, "ZHONGGUO");
    row("six letters", "双", 1, 255, "SHUANG");
    // Greek letters give Latin letters even with no flags.
    row("greek", "αΩ", 0, 255, "AO");
    // θ gives TH under flag 0 as well; the next row shows ψ giving PS under flag 1.
    row("greek whole anyway", "θ", 0, 255, "TH");
    row("greek whole with flag", "θψ", 1, 255, "THPS");
    row("not a greek letter in its row", "\xE3\x82\xA1", 2, 255,
        "?"); // ァ (GBK A5A1) has no reading
    row("empty", "", 2, 255, "");
    // A negative flags value gives an empty result.
    row("negative flags", "健身中心", -1, 255, "");
    row("max length", "健身中心", 2, 3, "JSZ");
    // Max length counts output letters: ZHONGGUO has eight, so seven cuts the last syllable to GU.
    row("max length cuts a syllable", "中国", 3, 7, "ZHONGGU");
    row("max length zero", "健身中心", 2, 0, "");
    row("full-width capitals", "ＡＢ", 2, 255, "AB");
    // Full-width lower-case letters are not upper-cased, unlike ASCII ones.
    row("full-width small stay small", "ａｂ", 2, 255, "ab");
    row("full-width sign dropped", "Ａ！１", 2, 255, "A1");
    // Flag 4 keeps signs, here the full-width ! and in the next row the ASCII - and space, with
    // letters still upper-cased.
    row("full-width sign kept", "Ａ！", 4, 255, "A!");
    row("ascii signs kept and upper-cased", "a-b c", 4, 255, "A-B C");
    row("ascii signs dropped", "a-b c", 0, 255, "ABC");
    // Numbered symbols become their digits; circled, Roman, full-stop, parenthesised and
    // parenthesised-ideograph forms all do.
    row("circled numbers", "①②", 2, 255, "12");
    row("roman twelve", "Ⅻ", 2, 255, "12");
    row("small roman ten", "ⅹ", 0, 255, "10");
    // ⒛ gives 20 and ⒈ gives 1, so the result is 201.
    row("full stop numbers", "⒛⒈", 0, 255, "201");
    row("parenthesised", "⑴⒇", 0, 255, "120");
    row("parenthesised ideographs", "㈠㈩", 0, 255, "110");
    // Punctuation is handled like a character with no reading: ? under flag 2, nothing under flag
    // 0.
    row("punctuation row", "。、", 2, 255, "??");
    row("punctuation row unmarked", "。、", 0, 255, "");
    row("outside gbk",
        "\xF0\x9F\x98\x80"
        "A",
        2, 255, "A");
    // A character outside GBK is dropped, as the previous row shows with only A left, or becomes ?
    // when flag 4 keeps signs.
    row("outside gbk kept", "\xF0\x9F\x98\x80", 4, 255, "?");
    // Traced: 大, Ｂ, 杯, 咖, 啡 and 2 give D, B, B, K, F and 2, and the ASCII - is dropped under flag
    // 2.
    row("mixed", "大Ｂ杯-咖啡2", 2, 255, "DBBKF2");
}

void TestPinyin::codes() {
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    QCOMPARE(GetPinYinCode(text, flags, maxLength), expected);
}

void TestPinyin::rawGbk_data() {
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("expected");

    // clang-format off
    QTest::newRow("lone lead byte dropped") << QByteArray("\xBD\xA1\xC9", 3) << 2 << QByteArray("J");
    // The first two bytes form one character; the last byte has no partner, so it is dropped, or
    // kept as the raw byte under flag 4.
    QTest::newRow("lone lead byte kept") << QByteArray("\xBD\xA1\xC9", 3) << 4 << QByteArray("J\xC9", 2);
    // A lead byte followed by a byte below 0x80 is not paired: it is dropped and the 1 is kept.
    QTest::newRow("lead before a low byte is single") << QByteArray("\xC9" "1", 2) << 2 << QByteArray("1");
    // A trail byte below 0xA1 gives no reading: ? when marked, nothing under flag 0.
    QTest::newRow("row A2 below A1 marked") << QByteArray("\xA2\x50", 2) << 2 << QByteArray("?");
    QTest::newRow("row A2 below A1 unmarked") << QByteArray("\xA2\x50", 2) << 0 << QByteArray();
    // These two cells give nothing even with the ? mark flag.
    QTest::newRow("row A2 gap gives nothing") << QByteArray("\xA2\xAB\xA2\xE3", 4) << 2 << QByteArray();
    // 0xFF in either byte, and the very last cell, give ?.
    QTest::newRow("trail 0xFF has no reading") << QByteArray("\xB0\xFF", 2) << 2 << QByteArray("?");
    QTest::newRow("lead 0xFF has no reading") << QByteArray("\xFF\xA1", 2) << 2 << QByteArray("?");
    QTest::newRow("last row, last cell") << QByteArray("\xFE\xFE", 2) << 2 << QByteArray("?");
    // clang-format on
}

void TestPinyin::rawGbk() {
    QFETCH(QByteArray, gbk);
    QFETCH(int, flags);
    QFETCH(QByteArray, expected);
    // Max length 255 is used throughout, so no row is cut.
    QCOMPARE(GetPinYinCodeGbk(gbk, flags, 255), expected);
}

void TestPinyin::fixedReadings() {
    // Each character is looked up alone with flag 1 and must give the whole syllable listed for
    // it.
    const QString chars = QString::fromUtf8("行长重乐了还都着率调校朝藏薄差参曾单会得");
    const QStringList readings = {"HANG", "ZHANG", "ZHONG", "LE",   "LE",   "HUAN", "DOU",
                                  "ZHE",  "LV",    "TIAO",  "XIAO", "CHAO", "CANG", "BAO",
                                  "CHA",  "CAN",   "CENG",  "DAN",  "HUI",  "DE"};
    // Guards the pairing of characters and readings, twenty of each.
    QCOMPARE(chars.size(), readings.size());
    for (int i = 0; i < chars.size(); ++i)
        QCOMPARE(GetPinYinCode(chars.mid(i, 1), 1, 255), readings[i]);
}

// Every character of GB2312 has a reading, except the three the table leaves out.
void TestPinyin::gb2312HasReadings() {
    QStringList missing;
    // Leads 0xB0 to 0xF7 and trails 0xA1 to 0xFE cover 72 × 94 = 6768 cells; minus the five
    // skipped, these are the 6763 GB2312 ideographs.
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA)
                continue; // not assigned in GB2312
            QByteArray code(2, '\0');
            code[0] = static_cast<char>(lead);
            code[1] = static_cast<char>(trail);
            // Flag 0 turns a character without a reading into nothing, so an empty result marks a
            // missing one.
            if (GetPinYinCodeGbk(code, 0, 255).isEmpty())
                missing << fromGbk(code);
        }
    }
    // Only 佛, 给 and 髟 lack readings, in the sweep's order.
    QCOMPARE(missing.join(QString()), QString::fromUtf8("佛给髟"));
}

void TestPinyin::gbkConversion() {
    const QString text = QString::fromUtf8("健身ＡＢ①αA");
    // Six non-ASCII characters give two bytes each and the ASCII A gives one, thirteen bytes in
    // all.
    const QByteArray gbk = toGbk(text);
    QCOMPARE(gbk, QByteArray("\xBD\xA1\xC9\xED\xA3\xC1\xA3\xC2\xA2\xD9\xA6\xC1"
                             "A"));
    QCOMPARE(fromGbk(gbk), text);
    // A character GBK cannot hold becomes a single ? byte.
    QCOMPARE(toGbk(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                     "b")),
             QByteArray("a?b"));
}

// No application object is created, since only plain functions are tested.
QTEST_APPLESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
