/*
 * Qt Test suite that drives the front-desk admission (TSY_KRRC), leaving (TSY_KRLC) and
 * not-yet-left (TSY_KRWLC) pages against a database seeded by DeskFixture. Each test builds its
 * fixture, rights, scripted message boxes and sound recorder first, then seeds members and visits
 * with seedVisits, and only then constructs and shows the page, which loads its list from those
 * rows. The pages are driven through key clicks on the card field or direct action calls. Each
 * test then checks the list row count, the hint line, the boxes raised and the stored rows. The
 * failure tests install FailingWrites on SY_OpenOrder so one write fails, and they check that it
 * is rolled back and reported.
 */
#include "DeskFixture.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "frontdesk/FrontdeskScreens.h"
#include "frontdesk/pages/MemberInfoPanel.h"
#include "frontdesk/pages/TSY_KRLC.h"
#include "frontdesk/pages/TSY_KRRC.h"
#include "frontdesk/pages/TSY_KRWLC.h"
#include "frontdesk/sound/PlayResultSound.h"
#include "shell/ScreenCatalogue.h"
#include "support/DbFailure.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;
using test::DeskFixture;
using Member = DeskFixture::Member;

namespace {

using test::shoot;

// Gives every page the same 1280x760 size and waits until it is exposed, so the list has loaded
// and shoot captures a laid-out window.
void showPage(QWidget& page) {
    page.resize(1280, 760);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

// Adds members M1..M6 and four visits dated today: KD0001 (M1) and KD0003 (M3) open, KD0002 (M2 on
// wristband W02) checked out, and KD0004, a walk-in on W03 with no card, checked out.
void seedVisits() {
    for (int i = 1; i <= 6; ++i) {
        Member m{QStringLiteral("M%1").arg(i)};
        // Member kinds cycle 1, 2, 3: for i = 4, (4 - 1) % 3 + 1 gives 1, and i = 6 gives 3.
        m.kind = QString::number((i - 1) % 3 + 1);
        DeskFixture::addMember(m);
    }
    // M1..M3 inside; M2's visit checked out; a walk-in on W03, checked out.
    const auto visit = [](const QString& vou, const QString& card, const QString& kind,
                          const QString& band, const QString& checkedOut) {
        // Every visit is status '0', type 'SP', card type '01', created by admin at 09:30. A
        // walk-in with an empty card also gets an empty member name.
        db::execute(QStringLiteral(
                        "INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, CardCode, "
                        "MemberName, MemberType, CardTypeCode, ShouPaiCode, RCFree, isCheckOut, "
                        "CreateUser, CreateDateTime) VALUES (:v, :d, 'SP', '0', :c, :n, :k, '01', "
                        ":b, 0, :co, 'admin', :t)"),
                    {{"v", vou},
                     {"d", db::toDbDateTime(QDateTime(DeskFixture::today(), {}))},
                     {"c", card},
                     {"n", card.isEmpty() ? QString() : QStringLiteral("会员") + card},
                     {"k", kind},
                     {"b", band},
                     {"co", checkedOut},
                     {"t", db::toDbDateTime(QDateTime(DeskFixture::today(), QTime(9, 30)))}});
        // A visit holding a wristband marks it ZY in Bas_ShouPai; the leave and cancel checks
        // later expect it back at KX once released.
        if (!band.isEmpty())
            db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :b",
                        {{"b", band}});
    };
    visit("KD0001", "M1", "1", "", "n");
    visit("KD0002", "M2", "2", "W02", "y");
    visit("KD0003", "M3", "3", "", "n");
    // The walk-in has no card and no member kind, so it can only be found by its wristband code.
    visit("KD0004", "", "", "W03", "y");
}

} // namespace

class TstDeskScreens : public QObject {
    Q_OBJECT

private slots:
    // registerScreens must leave a built screen in the catalogue for each of the three menu
    // actions.
    void registered() {
        frontdesk::registerScreens();
        for (const char* action : {"actKRRC", "actKRLC", "actWLCKR"})
            QVERIFY(shell::ScreenCatalogue::instance().isBuilt(QString::fromLatin1(action)));
    }

    void admissionPage() {
        DeskFixture desk;
        test::FixedRights rights;
        ScriptedMessages boxes;
        SoundRecorder sounds;
        // With these two settings M4's balance goes from 100.00 to 85.00 on admission, as the
        // checks below show.
        DeskFixture::setIni("200150", "15");
        DeskFixture::setIni("100100", "0");
        // With isRCSRSP set to y the test expects exactly one wristband prompt per admission.
        // promptInput records the prompt text and answers W01.
        desk.setLocal("isRCSRSP", "y");
        desk.setLocal("isFaileVoice", "y");
        seedVisits();
        TSY_KRRC page;
        QStringList prompts;
        page.promptInput = [&](const QString& prompt) -> std::optional<QString> {
            prompts << prompt;
            return QStringLiteral("W01");
        };
        showPage(page);
        // Only M1 and M3 count as inside.
        QCOMPARE(page.MainData->rowCount(), 2); // M2 checked out, the walk-in has no card
        QCOMPARE(page.footer->text(), QStringLiteral("行数：2"));
        QVERIFY(!page.pnlInfo->isVisible());

        page.edtCardCode->setText("M4");
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        QCOMPARE(prompts, QStringList{"请输入手牌号"});
        QVERIFY(page.pnlInfo->isVisible());
        // The info panel shows the balance after the fee, which is 85.00 for M4.
        QCOMPARE(page.pnlInfo->fieldText("CardYuE"), QStringLiteral("85.00"));
        QCOMPARE(page.MainData->rowCount(), 3);
        QVERIFY(page.edtCardCode->text().isEmpty());
        QCOMPARE(page.RefreshGate, QStringLiteral("y"));
        shoot(page, "TSY_KRRC");

        // A refusal goes to the hint line with the failure sound, never to a box.
        page.edtCardCode->setText("M4");
        // The same card a second time is refused because M4 is already inside.
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        QCOMPARE(page.lblHint->text(), QStringLiteral("会员卡号[M4]已入场!"));
        QCOMPARE(sounds.last(), QString()); // no Voice file in the test folder
        QVERIFY(boxes.texts().isEmpty());

        // Cancelling the new entry gives the fee back and frees the wristband.
        QVERIFY(test::moveTo(page.MainData, "CardCode", "M4"));
        // The question is the only box, and the row count falling back to 2 shows the cancel went
        // ahead.
        page.actDeleteExecute();
        QCOMPARE(boxes.texts().size(), 1); // the question
        QCOMPARE(page.MainData->rowCount(), 2);
        // The refund restores the balance to exactly 100.0, and the wristband W01 goes back to KX.
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'M4'").toDouble(),
                 100.0);
        QCOMPARE(db::scalar("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'W01'").toString(),
                 QStringLiteral("KX"));

        // An admission that goes through clears the earlier refusal from the hint line.
        QCOMPARE(page.lblHint->text(), QStringLiteral("会员卡号[M4]已入场!"));
        page.edtCardCode->setText("M4");
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        QCOMPARE(page.MainData->rowCount(), 3);
        // A successful admission empties the hint line.
        QCOMPARE(page.lblHint->text(), QString());

        // No member detail dialog registered: a double-click opens nothing.
        page.showMemberDetail(0);
    }

    // An admission that was committed stays reported as done when the list read after it
    // fails: the box names the failed refresh, and the visit and its fee are stored.
    void admissionCommittedThenRefreshFails() {
        DeskFixture desk;
        test::FixedRights rights;
        ScriptedMessages boxes;
        SoundRecorder sounds;
        DeskFixture::setIni("200150", "15");
        DeskFixture::setIni("100100", "0");
        desk.setLocal("isRCSRSP", "n");
        seedVisits();
        TSY_KRRC page;
        // No wristband is given. isRCSRSP is n here, and the prompt would get nullopt anyway.
        page.promptInput = [](const QString&) -> std::optional<QString> { return std::nullopt; };
        showPage(page);
        // Pointing the list at a missing table makes the reload after the committed insert fail,
        // while the insert and the fee deduction themselves succeed.
        page.MainData->setSql(QStringLiteral("SELECT * FROM NoSuchVisitList"));

        page.edtCardCode->setText("M4");
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.lastText().startsWith(QStringLiteral("入场成功,但刷新显示失败:")),
                 qPrintable(boxes.lastText()));
        QCOMPARE(page.lblHint->text(), QString()); // no failure on the hint line
        // Exactly one visit row for M4 and a deducted balance prove the admission was kept despite
        // the failed reload.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE CardCode = 'M4'").toInt(), 1);
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'M4'").toDouble(),
                 85.0);
        QVERIFY(page.edtCardCode->text().isEmpty());
        // As in a clean admission, the card field is emptied and RefreshGate is y.
        QCOMPARE(page.RefreshGate, QStringLiteral("y"));
    }

    void leavingPage() {
        DeskFixture desk;
        test::FixedRights rights;
        seedVisits();
        TSY_KRLC page;
        // A zero delay lets the checks right after the key click see the leave's result.
        page.leaveDelayMs = 0;
        showPage(page);
        // The leaving list includes M2's checked-out visit but not the walk-in, which has no card.
        QCOMPARE(page.MainData->rowCount(), 3); // M1, M2 (checked out), M3
        shoot(page, "TSY_KRLC");
        page.edtCardCode->setText("M2");
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        QCOMPARE(page.lblHint->text(), QStringLiteral("会员卡号[M2]刷卡离场成功"));
        QCOMPARE(page.MainData->rowCount(), 2);
        // Leaving releases M2's wristband W02 back to KX.
        QCOMPARE(db::scalar("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'W02'").toString(),
                 QStringLiteral("KX"));
        page.edtCardCode->setText("M9");
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        // An unknown card gets the not-entered-or-unpaid refusal on the hint line.
        QCOMPARE(page.lblHint->text(), QStringLiteral("会员卡号[M9]未入场或有消费未结账,请查证"));
    }

    void notYetLeftPage() {
        DeskFixture desk;
        test::FixedRights rights;
        ScriptedMessages boxes;
        seedVisits();
        // M2's checked-out visit holds a rented locker; the new workstation's row leaves
        // isJZCWGKX unset, so 清场 keeps it rented.
        db::execute("UPDATE SY_OpenOrder SET ChuWuGuiCode = 'L01' WHERE vouCode = 'KD0002'");
        // Locker L01 is marked rented (LZ) under KD0002, so the clear-all below can be checked to
        // leave it alone.
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'LZ', vouCode = 'KD0002' WHERE "
                    "ChuWuGuiCode = 'L01'");
        TSY_KRWLC page;
        page.leaveDelayMs = 0;
        showPage(page);
        // This page lists all four seeded visits, including the walk-in.
        QCOMPARE(page.MainData->rowCount(), 4);
        shoot(page, "TSY_KRWLC");
        // 离场 on a visit not checked out.
        QVERIFY(test::moveTo(page.MainData, "vouCode", "KD0001"));
        // KD0001 is not checked out, so the single leave is refused on the hint line.
        page.actFanShenExecute();
        QCOMPARE(page.lblHint->text(), QStringLiteral("此单还未结账,请先结账"));
        // The walk-in leaves by its wristband code.
        page.edtCardCode->setText("W03");
        // The walk-in is found by typing its wristband code W03, and its row drops from the list.
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        QCOMPARE(page.lblHint->text(), QStringLiteral("[W03]离场成功"));
        QCOMPARE(page.MainData->rowCount(), 3);
        // 清场: the checked-out M2 leaves, the others are skipped.
        page.actShenHeExecute();
        // The confirmation question is the only box raised.
        QCOMPARE(boxes.texts(), QStringList{"此操作只处理已结账单据,确定要清场吗?"});
        QCOMPARE(db::scalar("SELECT isLC FROM SY_OpenOrder WHERE vouCode = 'KD0002'").toString(),
                 QStringLiteral("y"));
        // Two visits have left: KD0004 earlier by wristband and KD0002 by the clear-all. The open
        // KD0001 and KD0003 were skipped.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE isLC = 'y'").toInt(), 2);
        QCOMPARE(
            db::scalar("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L01'").toString(),
            QStringLiteral("LZ"));
        // Clear-all does not reload the list, so the count stays at 3 even though KD0002 left.
        QCOMPARE(page.MainData->rowCount(), 3); // not reloaded
    }

    // A leave the database fails is rolled back and told in an error box with the database's
    // message; the hint line says only that it failed. 清场 lets the other visits leave and
    // names the failed one in its box, even when a later visit's success is on the hint line.
    void leaveFailuresAreShown() {
        // One scenario per leave path. notYetLeftPage picks TSY_KRWLC over TSY_KRLC, failedHint is
        // the expected hint line, and boxStart is the expected start of the error box.
        struct Case {
            const char* name;
            std::function<void(VisitListPage&)> run; // on the page the case opens
            bool notYetLeftPage;
            QString failedHint;
            QString boxStart;
            QStringList leftAfter; // the visits left at the end
        };
        // Builds a runner that types a code into the card field and presses Return, shared by the
        // card and wristband cases.
        const auto typeCode = [](const QString& code) {
            return [code](VisitListPage& page) {
                page.edtCardCode->setText(code);
                QTest::keyClick(page.edtCardCode, Qt::Key_Return);
            };
        };
        // Every case tries to make KD0002 leave, which the fault makes fail. In the clear-all case
        // KD0004 still leaves, and its success is the last hint.
        const QList<Case> cases{
            {"leave by card",
             typeCode("M2"),
             false,
             "会员卡号[M2]刷卡离场失败",
             "会员卡号[M2]刷卡离场失败\n",
             {}},
            {"typed code", typeCode("W02"), true, "[W02]离场失败", "[W02]离场失败\n", {}},
            {"single leave",
             [](VisitListPage& page) {
                 QVERIFY(test::moveTo(page.MainData, "vouCode", "KD0002"));
                 // The single-leave case is flagged for TSY_KRWLC, so the page made for it is that
                 // type.
                 static_cast<TSY_KRWLC&>(page).actFanShen->trigger();
             },
             true,
             "客人离场失败",
             "客人离场失败\n",
             {}},
            {"clear all",
             [](VisitListPage& page) { static_cast<TSY_KRWLC&>(page).actShenHe->trigger(); }, true,
             "单号[KD0004]离场成功",
             "清场未全部完成,以下单据未离场:\n单号[KD0002]离场失败:", QStringList{"KD0004"}},
        };
        // Each iteration builds its own fixture, rights, boxes and seeded visits.
        for (const Case& c : cases) {
            DeskFixture desk;
            test::FixedRights rights;
            ScriptedMessages boxes(true);
            seedVisits();
            // Makes any UPDATE of the KD0002 row in SY_OpenOrder fail with an error containing
            // "test fault".
            const test::FailingWrites fault(QStringLiteral("SY_OpenOrder"),
                                            QStringLiteral("UPDATE"),
                                            QStringLiteral("NEW.vouCode = 'KD0002'"));
            // Owns whichever page the case selects through the shared VisitListPage base.
            std::unique_ptr<VisitListPage> page;
            if (c.notYetLeftPage) {
                auto* krwlc = new TSY_KRWLC;
                krwlc->leaveDelayMs = 0;
                page.reset(krwlc);
            } else {
                auto* krlc = new TSY_KRLC;
                krlc->leaveDelayMs = 0;
                page.reset(krlc);
            }
            showPage(*page);
            c.run(*page);
            // Keeps only boxes that carry the database message, dropping the clear-all
            // confirmation question.
            const QStringList errors = boxes.texts().filter(QStringLiteral("test fault"));
            QVERIFY2(errors.size() == 1, c.name);
            QVERIFY2(errors.first().startsWith(c.boxStart), qPrintable(errors.first()));
            QCOMPARE(page->lblHint->text(), c.failedHint);
            // The failed leave is rolled back: KD0002 keeps isLC n and its wristband W02 stays ZY.
            QCOMPARE(
                db::scalar("SELECT isLC FROM SY_OpenOrder WHERE vouCode = 'KD0002'").toString(),
                QStringLiteral("n"));
            QCOMPARE(
                db::scalar("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'W02'").toString(),
                QStringLiteral("ZY"));
            QStringList left;
            // The total count of left visits must equal the per-visit list, so no visit outside
            // the four seeded ones has left.
            const auto rows = db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE isLC = 'y'");
            for (const char* vou : {"KD0001", "KD0002", "KD0003", "KD0004"})
                if (db::scalar("SELECT isLC FROM SY_OpenOrder WHERE vouCode = :v", {{"v", vou}})
                        .toString() == QLatin1String("y"))
                    left << vou;
            // On mismatch the message shows the case name and the visits that actually left, for
            // example "clear all: KD0004,KD0002".
            QVERIFY2(left == c.leftAfter, qPrintable(c.name + (": " + left.join(','))));
            QCOMPARE(rows.toInt(), c.leftAfter.size());
        }
    }

    // An admission the database fails is rolled back and told in an error box with the
    // database's message; the hint line only says that it failed.
    void admissionFailureIsShown() {
        DeskFixture desk;
        test::FixedRights rights;
        ScriptedMessages boxes;
        DeskFixture::setIni("200150", "15");
        DeskFixture::setIni("100100", "0");
        desk.setLocal("isRCSRSP", "n");
        seedVisits();
        TSY_KRRC page;
        page.promptInput = [](const QString&) -> std::optional<QString> { return std::nullopt; };
        showPage(page);
        // The fault is installed after the page has loaded, so only the admission's INSERT fails.
        const test::FailingWrites fault(QStringLiteral("SY_OpenOrder"), QStringLiteral("INSERT"));
        page.edtCardCode->setText("M4");
        QTest::keyClick(page.edtCardCode, Qt::Key_Return);
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.lastText().startsWith(QStringLiteral("入场失败\n")) &&
                     boxes.lastText().contains(QStringLiteral("test fault")),
                 qPrintable(boxes.lastText()));
        QCOMPARE(page.lblHint->text(), QStringLiteral("入场失败"));
        // Nothing is stored for M4, and the balance stays at 100.0, so the fee deduction was
        // rolled back with the insert.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE CardCode = 'M4'").toInt(), 0);
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'M4'").toDouble(),
                 100.0);
    }
};

// QTEST_MAIN supplies main and runs the private slots in declaration order; the moc include
// provides the Q_OBJECT code for this class.
QTEST_MAIN(TstDeskScreens)
#include "tst_desk_screens.moc"
