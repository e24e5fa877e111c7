/*
 * Tests saving and deleting members through saveMember and deleteMember, each on its own test
 * database seeded by seedMembers. The checks cover the order and texts of the save's refusals,
 * password hashing, and zero figures on new cards and on upgraded older ones. They also cover that
 * an edit writes only the columns it changed and never the card's money, renaming a card with its
 * image and hobby rows, and refusals for a deleted member or one with ledger rows. main doubles as
 * the child process the concurrency tests start: given --register-card or --change-balance, it
 * runs that one step against the parent's database and exits instead of running the tests.
 */
#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "members/operations/MemberSave.h"
#include "support/ChildProcesses.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <algorithm>
#include <cstdio>

using namespace vadu;
using namespace vadu::members;

namespace {

// Card types 01 (12 months) and 02; member C001 (count card, chip X001, document ID1,
// balance 100) with an image row and one hobby.
void seedMembers() {
    // Two card types give the members valid type codes. C001's card number, chip and document
    // number are the values the duplicate checks below run into.
    test::seedCardTypes(
        {{.CardTypeCode = "01", .CardTypeName = "金卡", .DiscountRate = 1, .ValidMonths = 12},
         {.CardTypeCode = "02", .CardTypeName = "银卡", .DiscountRate = 0.9, .ValidMonths = 6}});
    test::seedMember({.CardCode = "C001",
                      .ChipCode = "X001",
                      .MemberType = "2",
                      .CardTypeCode = "01",
                      .MemberName = "李四",
                      .CardStatus = "1",
                      .CardYuE = 100,
                      .FkDate = QDate(2026, 1, 1),
                      .CardEndDate = QDate(2027, 1, 1),
                      .IDNumber = "ID1"});
    // The image is bound as bytes; later tests compare it to jpeg-bytes to see it moved with a
    // renamed card.
    db::execute("INSERT INTO HY_Photo (CardCode, Photo1) VALUES ('C001', :b)",
                {{"b", QByteArray("jpeg-bytes")}});
    db::execute("INSERT INTO HY_AiHao (CardCode, AiHaoTypeCode, AiHaoCode) VALUES "
                "('C001', '01', '001')");
}

// One ledger row is enough for a rename or a delete to be refused. vouCode is made unique per card
// by the CZ prefix.
void addLedgerRow(const QString& card) {
    db::execute("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                "CardTypeCode) VALUES (:v, '2026-02-01', 'CZ', :c, '2', '01')",
                {{"v", "CZ" + card}, {"c", card}});
}

// The values a page would hand over for a new member C100 with chip X100. Mobile and IDNumber are
// empty, so the mobile and document checks pass unless a row sets them.
QVariantMap newMember() {
    return {{"MemberName", "张三"},
            {"ChipCode", "X100"},
            {"CardCode", "C100"},
            {"CardTypeCode", "01"},
            {"MemberType", "1"},
            {"CardStatus", "1"},
            {"Mobile", ""},
            {"FkDate", QDate(2026, 3, 1)},
            {"CardEndDate", QDate(2027, 3, 1)},
            {"Certificate_ID", "1"},
            {"IDNumber", ""}};
}

// Reads the whole member row, then keeps only the page's field names, matched case-insensitively,
// so the map looks the same on SQLite and PostgreSQL. A missing row gives an empty map.
QVariantMap storedMember(const QString& card) {
    const auto row = db::firstRow("SELECT * FROM HY_Member WHERE CardCode = :c", {{"c", card}});
    QVariantMap values;
    if (row)
        for (int i = 0; i < row->count(); ++i)
            values.insert(row->fieldName(i), row->value(i));
    // Field names come back in lower case from PostgreSQL: map them to the page's names.
    QVariantMap named;
    // Only newMember's keys and CardYuE are kept, so no other column can show up as a value the
    // edit hands over.
    for (const QString& key : newMember().keys() + QStringList{"CardYuE", "MemberName"})
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                named.insert(key, it.value());
    return named;
}

// Values start equal to the stored ones, so saveMember sees only the fields a test changes
// afterwards as changed.
MemberInput editOf(const QString& card) {
    MemberInput input;
    input.inserting = false;
    input.original = storedMember(card);
    input.values = input.original;
    return input;
}

// Child mode: another workstation registering `card` with chip `chip`; prints the refusal.
int registerCard(const QStringList& args) {
    // Exit code 2 means the child could not open the database; the parent requires 0.
    if (!test::openChildDatabase(args))
        return 2;
    MemberInput input;
    input.values = newMember();
    input.values["CardCode"] = args.value(4);
    // The process id is appended to the chip so two children never clash on the chip, only on the
    // card number.
    input.values["ChipCode"] = args.value(5) + QString::number(QCoreApplication::applicationPid());
    const SaveResult r = saveMember(input, MemberSettings{"0", 0});
    // The parent reads standard output: "saved" or the refusal text, with no line break, so the
    // answers compare exactly.
    std::printf("%s", r.ok() ? "saved" : r.message().toUtf8().constData());
    db::Database::close();
    return 0;
}

// Child mode: a recharge elsewhere changes the balance of `card`.
int changeBalance(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    // Adds 400 to the stored balance of the card given as argument 4, behind the back of an edit
    // already read. For C001 the balance goes from 100 to 500.
    db::execute("UPDATE HY_Member SET CardYuE = CardYuE + 400 WHERE CardCode = :c",
                {{"c", args.value(4)}});
    db::Database::close();
    return 0;
}

} // namespace

class TstMemberSave : public QObject {
    Q_OBJECT

private slots:
    // The checks of the save, in order; an empty message means the member is saved.
    void checks_data() {
        // Columns: whether C001 is edited or C100 added, the values changed over that input, the
        // validity setting, the per-document card limit, and the message expected.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QString>("validity");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("message");
        const QString cardTaken = "会员卡号已存在,请重新输入!";
        const QString chipTaken = "卡芯号已存在,请重新输入!";
        // clang-format off
        QTest::newRow("blank name first") << false << QVariantMap{{"MemberName", "  "}, {"ChipCode", ""}} << "0" << 0 << "请输入会员姓名!";
        QTest::newRow("chip before card") << false << QVariantMap{{"ChipCode", " "}, {"CardCode", ""}} << "0" << 0 << "请输入卡芯号!";
        QTest::newRow("card number") << false << QVariantMap{{"CardCode", ""}} << "0" << 0 << "请输入会员卡号!";
        // C001 is a count card of member type 2 and the new member is type 1; the number is
        // refused all the same.
        QTest::newRow("card number of another kind") << false << QVariantMap{{"CardCode", "C001"}} << "0" << 0 << cardTaken;
        // Blanks around the number are trimmed before the lookup, so " C001 " still hits C001.
        QTest::newRow("card number with blanks") << false << QVariantMap{{"CardCode", " C001 "}} << "0" << 0 << cardTaken;
        // Chips and card numbers are checked against each other. A chip equal to another card's
        // number, or a card number equal to another card's chip, gives the chip message as this
        // row and the next two expect.
        QTest::newRow("chip of another card") << false << QVariantMap{{"ChipCode", "X001"}} << "0" << 0 << chipTaken;
        QTest::newRow("chip equal to another card number") << false << QVariantMap{{"ChipCode", "C001"}} << "0" << 0 << chipTaken;
        QTest::newRow("card number equal to another chip") << false << QVariantMap{{"CardCode", "X001"}} << "0" << 0 << chipTaken;
        QTest::newRow("card type") << false << QVariantMap{{"CardTypeCode", " "}} << "0" << 0 << "请选择卡类型!";
        // A ten-digit mobile is refused while eleven digits pass; the base input's empty mobile
        // passes too.
        QTest::newRow("mobile of 10") << false << QVariantMap{{"Mobile", "1390000000"}} << "0" << 0 << "请输入正确的手机号!";
        QTest::newRow("mobile of 11") << false << QVariantMap{{"Mobile", "13900000000"}} << "0" << 0 << "";
        // With validity "0" an empty end date is refused; with "1" the same input is saved.
        QTest::newRow("end date when counted from issue") << false << QVariantMap{{"CardEndDate", QVariant()}} << "0" << 0 << "请选择有效日期!";
        QTest::newRow("no end date when counted from first entry") << false << QVariantMap{{"CardEndDate", QVariant()}} << "1" << 0 << "";
        // C001 already holds document ID1. With limit 1 a second card for ID1 is refused and the
        // message names the count; with limit 2 it passes.
        QTest::newRow("document at its limit on add")
            << false << QVariantMap{{"IDNumber", "ID1"}} << "0" << 1
            << "此证件号码已办理【1】张会员卡,如有需要请在系统参数界面配置【200140】参数!";
        QTest::newRow("document below its limit") << false << QVariantMap{{"IDNumber", "ID1"}} << "0" << 2 << "";
        // An edit of C001 keeping its own number, chip and document is not counted against itself,
        // even at limit 1.
        QTest::newRow("edit keeps own number") << true << QVariantMap{{"MemberName", "李四四"}} << "0" << 0 << "";
        QTest::newRow("edit keeps document at its limit") << true << QVariantMap{{"MemberName", "李四四"}} << "0" << 1 << "";
        QTest::newRow("edit to another document at its limit") << true << QVariantMap{{"IDNumber", "ID2"}} << "0" << 0 << "";
        // An apostrophe and a percent sign in the name and the card number are stored as typed.
        QTest::newRow("apostrophe and percent stored literally")
            << false << QVariantMap{{"MemberName", "O'Neil 100%"}, {"CardCode", "C'9%"}} << "0" << 0
            << "";
        // clang-format on
    }
    void checks() {
        QFETCH(bool, editing);
        QFETCH(QVariantMap, changes);
        QFETCH(QString, validity);
        QFETCH(int, limit);
        QFETCH(QString, message);
        // Each row gets its own fixture and seed, so no row sees another's saves.
        test::TestDatabase fixture;
        seedMembers();
        MemberInput input = editing ? editOf("C001") : MemberInput{};
        if (!editing)
            input.values = newMember();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            input.values[it.key()] = it.value();
        const SaveResult r = saveMember(input, MemberSettings{validity, limit});
        QCOMPARE(r.message(), message);
        // A refusal writes nothing; for an add, no C100 row may exist.
        if (!message.isEmpty()) {
            if (!editing)
                QVERIFY(!db::exists("SELECT CardCode FROM HY_Member WHERE CardCode = 'C100'"));
            return;
        }
        // The card number is trimmed as the save trims it, so the stored row is found.
        const QString card = input.values.value("CardCode").toString().trimmed();
        const QVariantMap stored = storedMember(card);
        QCOMPARE(stored.value("MemberName").toString(),
                 input.values.value("MemberName").toString());
        // Every saved member has its image row.
        QVERIFY(db::exists("SELECT CardCode FROM HY_Photo WHERE CardCode = :c", {{"c", card}}));
        // For a new card under validity "0", the start date is expected to equal FkDate.
        if (!editing && validity == "0")
            QCOMPARE(db::readDate(db::scalar("SELECT CardStartDate FROM HY_Member WHERE "
                                             "CardCode = :c",
                                             {{"c", card}})),
                     QDate(2026, 3, 1));
    }

    // The password is stored hashed and only when one was typed.
    void passwordIsHashed() {
        test::TestDatabase fixture;
        seedMembers();
        MemberInput input;
        input.values = newMember();
        input.newPassword = QStringLiteral("8642");
        QVERIFY(saveMember(input, MemberSettings{"0", 0}).ok());
        const QVariant stored = db::scalar("SELECT CardPwd FROM HY_Member WHERE CardCode = 'C100'");
        // The stored value differs from the typed text yet verifies against it.
        QVERIFY(stored.toString() != "8642");
        QVERIFY(db::PasswordHash::verify("8642", stored));
        // This edit sets no newPassword, and the old hash must still verify afterwards.
        MemberInput edit = editOf("C100");
        edit.values["MemberName"] = "张三丰";
        QVERIFY(saveMember(edit, MemberSettings{"0", 0}).ok());
        QVERIFY(db::PasswordHash::verify(
            "8642", db::scalar("SELECT CardPwd FROM HY_Member WHERE CardCode = 'C100'")));
    }

    // A new card holds nothing yet, and says so: its balance, uses, points and their totals
    // are stored as 0 (never empty), whether the page handed them over empty or not at all.
    void newCardFiguresAreZero_data() {
        QTest::addColumn<bool>("handedEmpty");
        QTest::newRow("not handed over") << false;
        QTest::newRow("handed over empty") << true;
    }
    void newCardFiguresAreZero() {
        QFETCH(bool, handedEmpty);
        test::TestDatabase fixture;
        seedMembers();
        // The ten running figures of a card; each must read 0 after the save, never NULL.
        const QStringList figures{"CardYuE",      "CardTime",     "CardJiFen",   "CZMoneyTotal",
                                  "XFMoneyTotal", "CZTimeTotal",  "XFTimeTotal", "JiFenTotal",
                                  "CardShipFree", "ShipFreeTotal"};
        MemberInput input;
        input.values = newMember();
        if (handedEmpty)
            for (const QString& f : figures)
                input.values.insert(f, QVariant(QMetaType(QMetaType::Double)));
        const SaveResult r = saveMember(input, MemberSettings{"0", 0});
        QVERIFY2(r.ok(), qPrintable(r.message()));
        for (const QString& f : figures) {
            const QVariant v = db::scalar(
                QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = 'C100'").arg(f));
            QVERIFY2(!v.isNull() && v.toDouble() == 0, qPrintable(f));
        }
    }

    // Cards of an older database with empty figures get 0 from the upgrade; figures already
    // there stay as they are.
    void olderCardsGetZeroFigures() {
        test::TestDatabase fixture;
        test::seedMember({.CardCode = "E1"});
        test::seedMember({.CardCode = "E2", .CardYuE = 12.5, .CardJiFen = 3});
        // The upgrade step is found by the ending of its id. Its statements run over rows seeded
        // before, as an older database would hold them: E1 with no figures, E2 with a balance of
        // 12.5 and 3 points.
        const auto step = std::find_if(
            db::SchemaRegistry::instance().migrations().begin(),
            db::SchemaRegistry::instance().migrations().end(),
            [](const db::Migration& m) { return m.id.endsWith("-card-figures-zero"); });
        QVERIFY(step != db::SchemaRegistry::instance().migrations().end());
        for (const QString& statement : db::splitStatements(step->ddl))
            db::execute(statement);
        const QString read = QStringLiteral(
            "SELECT CardYuE, CardTime, CardJiFen, CZMoneyTotal, XFMoneyTotal, CZTimeTotal, "
            "XFTimeTotal, JiFenTotal, CardShipFree, ShipFreeTotal FROM HY_Member WHERE "
            "CardCode = :c");
        const auto e1 = db::firstRow(read, {{"c", "E1"}});
        QVERIFY(e1);
        for (int i = 0; i < e1->count(); ++i)
            QVERIFY2(!e1->value(i).isNull() && e1->value(i).toDouble() == 0,
                     qPrintable(e1->fieldName(i)));
        const auto e2 = db::firstRow(read, {{"c", "E2"}});
        // Columns 0 and 2 are CardYuE and CardJiFen, the two E2 was seeded with, and they keep
        // their values.
        QCOMPARE(e2->value(0).toDouble(), 12.5);
        QCOMPARE(e2->value(2).toDouble(), 3.0);
    }

    // A balance changed elsewhere between reading and saving survives the save.
    void onlyChangedColumnsAreWritten() {
        test::TestDatabase fixture;
        seedMembers();
        MemberInput edit = editOf("C001");
        edit.values["MemberName"] = "李四改";
        // The child runs to its end before the save, so the balance is already 500 when the edit,
        // read at 100, is written.
        const auto runs =
            test::runChildren(test::childArguments("--change-balance", fixture, {"C001"}), 1);
        QVERIFY2(runs.front().finished && runs.front().exitCode == 0, runs.front().errors);
        QVERIFY(saveMember(edit, MemberSettings{"0", 0}).ok());
        // A balance of 500 shows the save wrote MemberName and left CardYuE as the other process
        // set it.
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(),
                 500.0);
        QCOMPARE(db::scalar("SELECT MemberName FROM HY_Member WHERE CardCode = 'C001'").toString(),
                 QStringLiteral("李四改"));
    }

    // The card's money is never written by an edit, whatever the page hands over: it moves
    // only through the card postings. The other edits of the same save are kept.
    void editedMoneyIsNotWritten_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("typed");
        // clang-format off
        QTest::newRow("balance") << "CardYuE" << QVariant(99999.0);
        QTest::newRow("uses") << "CardTime" << QVariant(50.0);
        QTest::newRow("points") << "CardJiFen" << QVariant(1000.0);
        QTest::newRow("recharged in all") << "CZMoneyTotal" << QVariant(1.0);
        QTest::newRow("spent in all") << "XFMoneyTotal" << QVariant(0.0);
        QTest::newRow("points in all") << "JiFenTotal" << QVariant(7.0);
        QTest::newRow("fee") << "CardShipFree" << QVariant(300.0);
        QTest::newRow("fees in all") << "ShipFreeTotal" << QVariant(300.0);
        // Clearing the balance to null is not written either.
        QTest::newRow("balance cleared") << "CardYuE" << QVariant();
        // clang-format on
    }
    void editedMoneyIsNotWritten() {
        QFETCH(QString, column);
        QFETCH(QVariant, typed);
        test::TestDatabase fixture;
        seedMembers();
        const QString read = QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = 'C001'");
        const QVariant before = db::scalar(read.arg(column));
        MemberInput edit = editOf("C001");
        edit.values[column] = typed;
        edit.values["MemberName"] = "李四改";
        const SaveResult r = saveMember(edit, MemberSettings{"0", 0});
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // Compared as text with the value read before the save, so a null stays null and a number
        // stays the same number.
        QCOMPARE(db::scalar(read.arg(column)).toString(), before.toString());
        QCOMPARE(db::scalar(read.arg("MemberName")).toString(), QStringLiteral("李四改"));
    }

    // Two workstations registering one card number at once: one is saved, the other told.
    void twoWorkstationsRegisterOneNumber() {
        test::TestDatabase fixture;
        seedMembers();
        // Two children register R1 at the same time. Sorted, the answers must be one "saved" and
        // one card-taken message, with exactly one R1 row.
        const auto runs =
            test::runChildren(test::childArguments("--register-card", fixture, {"R1", "CHIP"}), 2);
        QStringList answers;
        for (const auto& run : runs) {
            QVERIFY2(run.finished && run.exitCode == 0, run.errors);
            answers << QString::fromUtf8(run.output);
        }
        answers.sort();
        QCOMPARE(answers, (QStringList{"saved", "会员卡号已存在,请重新输入!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Member WHERE CardCode = 'R1'").toInt(), 1);
    }

    // Before the first ledger row a new card number takes the image and hobby rows along;
    // afterwards the number is fixed.
    void cardNumberChange_data() {
        QTest::addColumn<bool>("ledger");
        QTest::newRow("no ledger rows") << false;
        QTest::newRow("with a ledger row") << true;
    }
    void cardNumberChange() {
        QFETCH(bool, ledger);
        test::TestDatabase fixture;
        seedMembers();
        if (ledger)
            addLedgerRow("C001");
        MemberInput edit = editOf("C001");
        edit.values["CardCode"] = "C002";
        // Hobbies 001 and 002 replace the seeded 001, so two rows under C002 show they moved with
        // the new number.
        edit.hobbies = {{"01", "001"}, {"01", "002"}};
        const SaveResult r = saveMember(edit, MemberSettings{"0", 0});
        if (ledger) {
            // With a ledger row the rename is refused through refusalText, and the member stays
            // under C001.
            QCOMPARE(r.refusalText(), QStringLiteral("会员卡号[C001]已有卡交易记录,不能修改卡号!"));
            QVERIFY(db::exists("SELECT CardCode FROM HY_Member WHERE CardCode = 'C001'"));
            return;
        }
        QVERIFY(r.ok());
        QVERIFY(!db::exists("SELECT CardCode FROM HY_Member WHERE CardCode = 'C001'"));
        QCOMPARE(db::scalar("SELECT Photo1 FROM HY_Photo WHERE CardCode = 'C002'").toByteArray(),
                 QByteArray("jpeg-bytes"));
        QVERIFY(!db::exists("SELECT CardCode FROM HY_Photo WHERE CardCode = 'C001'"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_AiHao WHERE CardCode = 'C002'").toInt(), 2);
        QVERIFY(!db::exists("SELECT CardCode FROM HY_AiHao WHERE CardCode = 'C001'"));
    }

    // Images: a loaded picture is written, an emptied one cleared, others kept.
    void imagesAndHobbies() {
        test::TestDatabase fixture;
        seedMembers();
        MemberInput edit = editOf("C001");
        // An empty byte array clears Photo1 to NULL and a non-empty one is written to TwoCode.
        // Image columns not named keep their contents.
        edit.images = {{"TwoCode", QByteArray("code")}, {"Photo1", QByteArray()}};
        edit.hobbies = {{"02", "010"}};
        QVERIFY(saveMember(edit, MemberSettings{"0", 0}).ok());
        const auto row =
            db::firstRow("SELECT Photo1, TwoCode FROM HY_Photo WHERE CardCode = 'C001'");
        QVERIFY(row);
        QVERIFY(row->value(0).isNull());
        QCOMPARE(row->value(1).toByteArray(), QByteArray("code"));
        QCOMPARE(db::scalar("SELECT AiHaoCode FROM HY_AiHao WHERE CardCode = 'C001'").toString(),
                 QStringLiteral("010"));
    }

    // A member deleted on another workstation while being edited: the save is refused and
    // writes nothing (no image or hobby rows left under the number).
    void editOfDeletedMember() {
        test::TestDatabase fixture;
        seedMembers();
        MemberInput edit = editOf("C001");
        edit.values["MemberName"] = "李四改";
        edit.hobbies = {{"02", "010"}};
        // The member and its side rows vanish after editOf read them, as when another workstation
        // deletes the member.
        db::execute("DELETE FROM HY_Member WHERE CardCode = 'C001'");
        db::execute("DELETE FROM HY_AiHao WHERE CardCode = 'C001'");
        db::execute("DELETE FROM HY_Photo WHERE CardCode = 'C001'");
        const SaveResult r = saveMember(edit, MemberSettings{"0", 0});
        QCOMPARE(r.refusalText(), QStringLiteral("会员卡号[C001]已不存在!"));
        // It is a refusal, not an error: error stays empty and the text comes through refusalText.
        QVERIFY(r.error.isEmpty());
        QVERIFY(!db::exists("SELECT CardCode FROM HY_Photo WHERE CardCode = 'C001'"));
        QVERIFY(!db::exists("SELECT CardCode FROM HY_AiHao WHERE CardCode = 'C001'"));
    }

    void deleteMember_data() {
        QTest::addColumn<bool>("ledger");
        QTest::newRow("no history") << false;
        QTest::newRow("with history") << true;
    }
    void deleteMember() {
        QFETCH(bool, ledger);
        test::TestDatabase fixture;
        seedMembers();
        if (ledger)
            addLedgerRow("C001");
        // The second argument is the caption of the page the delete comes from.
        const SaveResult r = members::deleteMember("C001", "储值卡会员");
        const bool left = db::exists("SELECT CardCode FROM HY_Member WHERE CardCode = 'C001'");
        const int photos = db::scalar("SELECT COUNT(*) FROM HY_Photo").toInt();
        const int hobbies = db::scalar("SELECT COUNT(*) FROM HY_AiHao").toInt();
        if (ledger) {
            QCOMPARE(r.refusalText(), QStringLiteral("会员卡号[C001]已有卡交易记录,不能删除!"));
            QVERIFY(left);
            // With a ledger row both the image row and the hobby row are kept: 2 rows in all.
            QCOMPARE(photos + hobbies, 2);
            return;
        }
        QVERIFY(r.ok());
        QVERIFY(!left);
        QCOMPARE(photos + hobbies, 0);
        // A successful delete leaves a log row with DO_TH '5'.
        QCOMPARE(db::scalar("SELECT Memo FROM SYS_LOG WHERE DO_TH = '5'").toString(),
                 QStringLiteral("删除会员相关资料"));
    }
};

// main is written by hand instead of using a test macro, so that the same executable serves as the
// child process. args.mid(2) drops the program and the mode; openChildDatabase reads the first
// remaining arguments and the card sits at index 4.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--register-card"))
        return registerCard(args.mid(2));
    if (args.value(1) == QLatin1String("--change-balance"))
        return changeBalance(args.mid(2));
    TstMemberSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_member_save.moc"
