/*
 * Tests for member leave requests: the field checks before a leave is stored, the approval and
 * withdrawal procedure and how it moves a card's end date, approvals racing from separate
 * processes, and the leave page with its query panel and code boxes. Each test builds its own
 * database fixture and seeds the member cards, so no state carries over between slots. The binary
 * has two roles: started with "--approve" it is a child process that approves one leave and prints
 * the answer, which lets twoApprovals and approvalWhileTheLeaveIsEdited run approvals from
 * separate database connections.
 */
#include "MemberFixtures.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/DateFilter.h"
#include "members/MembersScreens.h"
#include "members/leave/MemberLeave.h"
#include "members/leave/THY_leavefrm.h"
#include "shell/ScreenCatalogue.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"
#include "support/PageFixtures.h"
#include "support/QueryRefusal.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::members;
using framework::DataSet;

namespace {

// Parses an ISO date; an empty or malformed text gives an invalid QDate, which is how the insert
// cases below pass "no previous row".
QDate day(const char* text) {
    return QDate::fromString(QString::fromLatin1(text), "yyyy-MM-dd");
}

// Stores a leave created by u1; with no approver the shUser column is NULL, which the approval
// tests read back as an unapproved row (approver() then yields an empty string).
void addLeave(const char* lvDate, const char* card, const char* from, const char* to,
              const char* kind = "1", const char* approver = nullptr) {
    db::execute("INSERT INTO HY_Cardleave (lvDate, CardCode, lvBegDate, lvEndDate, MemberType, "
                "shUser, CreateUser) VALUES (:d, :c, :b, :e, :k, :u, 'u1')",
                {{"d", db::toDbDate(day(lvDate))},
                 {"c", QString::fromLatin1(card)},
                 {"b", db::toDbDate(day(from))},
                 {"e", db::toDbDate(day(to))},
                 {"k", QString::fromLatin1(kind)},
                 {"u", approver ? QVariant(QString::fromLatin1(approver)) : QVariant()}});
}

// A NULL CardCendDate reads as an invalid date and formats as an empty string, which is what the
// C0002 step expects for a card without an end date.
QString cardEnd(const char* card) {
    return db::readDate(db::scalar("SELECT CardEndDate FROM HY_Member WHERE CardCode = :c",
                                   {{"c", QString::fromLatin1(card)}}))
        .toString("yyyy-MM-dd");
}

// Yields an empty string both for an unapproved row and for a request that does not exist, so the
// "not found" step can compare against "".
QString approver(const char* lvDate, const char* card) {
    return db::scalar("SELECT shUser FROM HY_Cardleave WHERE lvDate = :d AND CardCode = :c",
                      {{"d", db::toDbDate(day(lvDate))}, {"c", QString::fromLatin1(card)}})
        .toString();
}

// Collects one field of every row in order; each value is cut to at most 10 characters, so a
// date-time would compare as yyyy-MM-dd.
QStringList column(DataSet* ds, const QString& field) {
    QStringList out;
    for (int row = 0; row < ds->rowCount(); ++row)
        out << ds->valueAt(row, ds->fieldIndex(field)).toString().left(10);
    return out;
}

// Child: approves the leave of C0001 requested on 2026-03-01 and prints the answer.
int approveOnce(const QStringList& args) {
    // Exit code 2 lets the parent tell a failed database open apart from a finished approval,
    // which it requires to be 0.
    if (!test::openChildDatabase(args))
        return 2;
    // Flag "1" with user u1 approves, the same call as the first successful step of
    // approvalAndWithdrawal.
    const QString answer = runMemberlv("C0001", QDate(2026, 3, 1), "u1", "1");
    QTextStream(stdout) << answer << Qt::endl;
    return 0;
}

} // namespace

// Each slot opens its own TestDatabase and, for the page tests, its own login, clock, rights and
// scripted message boxes.
class TstMemberLeave : public QObject {
    Q_OBJECT

private slots:
    // The checks before a leave is stored, in their order, and the pair key.
    void leaveChecks() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        // Two requests for C0001, on 03-01 and 03-02, give the duplicate-key cases something to
        // collide with.
        addLeave("2026-03-01", "C0001", "2026-03-02", "2026-03-05");
        addLeave("2026-03-02", "C0001", "2026-03-10", "2026-03-12");
        // Cases run in field order: request day, blank card (" " counts as blank), unknown card,
        // start, end, end before start, then the duplicate key. The same day with another card is
        // accepted, so the key is the pair of request day and card.
        const struct {
            bool inserting;
            const char *lvDate, *card, *from, *to;
            const char* previous; // request day of the edited row (card C0001)
            const char* refusal;
            const char* field;
        } cases[] = {
            {true, "", "C0001", "2026-04-01", "2026-04-02", "", "请输入请假日期!", "lvDate"},
            {true, "2026-04-01", " ", "2026-04-01", "2026-04-02", "", "请输入会员卡号!",
             "CardCode"},
            {true, "2026-04-01", "NOPE", "2026-04-01", "2026-04-02", "",
             "会员卡号[NOPE]不存在,请查证!", "CardCode"},
            {true, "2026-04-01", "C0001", "", "2026-04-02", "", "请输入开始日期!", "lvBegDate"},
            {true, "2026-04-01", "C0001", "2026-04-01", "", "", "请输入结束日期!", "lvEndDate"},
            {true, "2026-04-01", "C0001", "2026-04-03", "2026-04-02", "",
             "结束日期不能早于开始日期!", "lvEndDate"},
            {true, "2026-03-01", "C0001", "2026-04-01", "2026-04-02", "",
             "[2026-03-01->C0001]不能建立重复数据,请查证!", ""},
            {true, "2026-03-01", "C0002", "2026-04-01", "2026-04-02", "", nullptr, ""},
            {false, "2026-03-02", "C0001", "2026-04-01", "2026-04-02", "2026-03-01",
             "[2026-03-02->C0001]不能建立重复数据,请查证!", ""},
            {false, "2026-03-01", "C0001", "2026-04-01", "2026-04-02", "2026-03-01", nullptr, ""},
            {true, "2026-04-01", "C0001", "2026-04-01", "2026-04-01", "", nullptr, ""},
        };
        for (const auto& c : cases) {
            LeaveInput in;
            in.inserting = c.inserting;
            // An empty text becomes a null QVariant to stand for a field left blank.
            in.lvDate = *c.lvDate ? db::toDbDate(day(c.lvDate)) : QVariant();
            in.cardCode = QString::fromUtf8(c.card);
            in.lvBegDate = *c.from ? db::toDbDate(day(c.from)) : QVariant();
            in.lvEndDate = *c.to ? db::toDbDate(day(c.to)) : QVariant();
            // For the two edit cases the edited row is C0001 on 03-01: keeping 03-01 is not a
            // duplicate of itself, while moving it to 03-02 collides with the other row.
            in.previousLvDate = day(c.previous);
            in.previousCardCode = QStringLiteral("C0001");
            const framework::Check got = checkLeave(in);
            // A null Check means the input was accepted, so it must match a case whose refusal is
            // nullptr.
            QCOMPARE(got ? got->text : QString(), QString::fromUtf8(c.refusal ? c.refusal : ""));
            if (got)
                QCOMPARE(got->field, QString::fromLatin1(c.field));
        }
    }

    // Approval stamps the row and extends the card once; withdrawal takes the days back.
    void approvalAndWithdrawal() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        // 2026-03-02 to 2026-03-11 counts both ends: 11 - 2 + 1 = 10 days.
        addLeave("2026-03-01", "C0001", "2026-03-02", "2026-03-11"); // 10 days
        addLeave("2026-03-01", "C0002", "2026-03-02", "2026-03-04"); // card without end date
        // 03-10 to 03-25 is 16 days and shares 03-10 and 03-11 with the first leave.
        addLeave("2026-03-20", "C0001", "2026-03-10", "2026-03-25"); // overlaps the first
        const struct {
            const char* card;
            const char* lvDate;
            const char* user;
            const char* flag;
            const char* answer;
            const char* endDate;
            const char* approvedBy;
        } steps[] = {
            {"C0001", "2026-03-01", "u1", "2", "该请假单未审核!", "2027-01-31", ""},
            {"C0001", "2026-03-01", "", "1", "审核用户不能为空!", "2027-01-31", ""},
            {"C0001", "2026-03-01", "u1", "1", "审核成功!", "2027-02-10", "u1"},
            {"C0001", "2026-03-01", "u2", "1", "该请假单已审核!", "2027-02-10", "u1"},
            {"C0001", "2026-03-20", "u1", "1", "请假期间与已审核的请假重叠,请查证!", "2027-02-10",
             ""},
            {"C0001", "2026-03-01", "u1", "2", "反审核成功!", "2027-01-31", ""},
            {"C0001", "2026-03-20", "u1", "1", "审核成功!", "2027-02-16", "u1"},
            {"C0001", "2026-03-01", "u1", "1", "请假期间与已审核的请假重叠,请查证!", "2027-02-16",
             ""},
            {"C0002", "2026-03-01", "u1", "1", "审核成功!", "", "u1"},
            {"C0001", "2026-09-09", "u1", "1", "该请假单不存在,请刷新!", "2027-02-16", ""},
        };
        // Steps depend on each other. The seeded end date 2027-01-31 plus 10 days gives
        // 2027-02-10; a second approval by u2 leaves u1 stamped; withdrawal gives back the 10
        // days; the 16-day leave then gives 2027-02-16 and blocks the first. C0002's missing end
        // date stays empty, and a missing request changes nothing.
        for (const auto& s : steps) {
            QCOMPARE(runMemberlv(s.card, day(s.lvDate), s.user, s.flag),
                     QString::fromUtf8(s.answer));
            QCOMPARE(cardEnd(s.card), QString::fromLatin1(s.endDate));
            QCOMPARE(approver(s.lvDate, s.card), QString::fromLatin1(s.approvedBy));
        }
        // an ended leave stays approved
        db::execute("UPDATE HY_Cardleave SET CancelDate = '2026-03-15' WHERE CardCode = 'C0001' "
                    "AND lvBegDate = '2026-03-10'");
        QCOMPARE(runMemberlv("C0001", day("2026-03-20"), "u1", "2"),
                 QStringLiteral("该请假单已销假,不能反审核!"));
        QCOMPARE(cardEnd("C0001"), QStringLiteral("2027-02-16"));
    }

    // Two workstations approving one leave: one succeeds, the end date moves once.
    void twoApprovals() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        addLeave("2026-03-01", "C0001", "2026-03-02", "2026-03-11");
        // Two child processes each try to approve the same 10-day leave; each must exit normally
        // so its printed answer can be trusted.
        const auto runs = test::runChildren(test::childArguments("--approve", fixture), 2);
        QStringList answers;
        for (const auto& r : runs) {
            QVERIFY2(r.finished && r.exitCode == 0, r.errors.constData());
            answers << QString::fromUtf8(r.output).trimmed();
        }
        // Sorting removes any dependence on which child answered first.
        answers.sort();
        QCOMPARE(answers, (QStringList{"审核成功!", "该请假单已审核!"}));
        // 2027-01-31 plus 10 days once; a second extension would give 2027-02-20.
        QCOMPARE(cardEnd("C0001"), QStringLiteral("2027-02-10"));
    }

    // A leave approved while another workstation saves new dates into it: the approval waits
    // for the row and moves the card by the saved leave's 20 days, not the 10 it had before.
    void approvalWhileTheLeaveIsEdited() {
        test::TestDatabase fixture;
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        test::seedMemberCards();
        addLeave("2026-03-01", "C0001", "2026-03-02", "2026-03-11");
        // HeldRows keeps an uncommitted update open on its own connection, holding the leave row
        // while the child starts.
        test::HeldRows editing(fixture);
        QVERIFY(editing.isOk());
        QVERIFY(editing.run("UPDATE HY_Cardleave SET lvEndDate = :e WHERE CardCode = 'C0001'",
                            {{"e", db::toDbDate(day("2026-03-21"))}}));
        auto approving = test::startChild(test::childArguments("--approve", fixture));
        // Committing only after the child is seen waiting makes sure the approval really queued
        // behind the edit rather than running before it.
        QVERIFY(editing.waitForWaiter());
        QVERIFY(editing.commit());
        QVERIFY(approving->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(approving->readAllStandardOutput()).trimmed(),
                 QStringLiteral("审核成功!"));
        // The committed leave runs from 03-02 to 03-21, 20 days, so 2027-01-31 becomes 2027-02-20.
        QCOMPARE(cardEnd("C0001"), QStringLiteral("2027-02-20"));
    }

    // 审核 reads the list again through the query panel: a date refused there and left with
    // 取消 is told again after "审核成功!", the panel shown, and the list keeps its leaves.
    void approvalMeetsARefusedQueryDate() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        // The fixed clock decides which leaves the page lists when it opens.
        FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        TPubDM dm;
        QVERIFY(dm.openLogin("u1"));
        addLeave("2026-03-01", "C0001", "2026-03-02", "2026-03-11");
        addLeave("2026-03-02", "J0001", "2026-03-04", "2026-03-06", "2");
        test::FixedRights rights;
        ScriptedMessages boxes(true);
        THY_leavefrm page;
        page.resize(1200, 760);
        page.show();
        QCOMPARE(column(page.MainData, "CardCode"), (QStringList{"C0001", "J0001"}));
        page.edtQJBegDate->setTicked(true);
        // The text returned here is the refusal the test expects to see again after the approval.
        const QString refusal = test::refuseQueryDate(page, page.edtQJBegDate->dateEdit());
        QVERIFY(test::moveTo(page.MainData, "CardCode", "J0001"));
        // Clearing the boxes leaves only the messages raised by the approval, whose last two are
        // checked.
        boxes.clear();
        page.DataGridDBTableView2->setFocus();
        page.actShenHe->trigger();
        QCOMPARE(boxes.texts().mid(boxes.texts().size() - 2),
                 (QStringList{QStringLiteral("审核成功!"), refusal}));
        QVERIFY(!page.pnlGongYChaX->isHidden());
        QCOMPARE(column(page.MainData, "CardCode"), (QStringList{"C0001", "J0001"}));
    }

    // The page: today's leaves first, approved rows locked, approval through the procedure,
    // withdrawal passing the approver, the kind filter, a new row saved with its kind.
    void leavePage() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        const QDate today = QDate(2026, 3, 5);
        // With the clock on 2026-03-05, S0001's leave requested on 2026-02-01 is absent from the
        // initial list.
        FixedClock clock(QDateTime(today, QTime(10, 0)));
        TPubDM dm;
        QVERIFY(dm.openLogin("u1"));
        // C0001's leave is stored already approved by u9, so the page opens on a locked row.
        addLeave("2026-03-01", "C0001", "2026-03-02", "2026-03-11", "1", "u9");
        addLeave("2026-03-02", "J0001", "2026-03-04", "2026-03-06", "2");
        addLeave("2026-02-01", "S0001", "2026-02-02", "2026-02-03", "3");
        test::FixedRights rights;
        ScriptedMessages boxes(true);
        THY_leavefrm page;
        page.resize(1200, 760);
        page.show();
        QCOMPARE(column(page.MainData, "CardCode"), (QStringList{"C0001", "J0001"}));
        QVERIFY(page.G3->isHidden());
        QVERIFY(!page.GImg->isHidden()); // first row approved
        test::shoot(page, "leave-page");
        page.DataGridDBTableView2->setFocus();
        page.actEdit->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("已审核不能编辑"));
        QVERIFY(!page.MainData->isEditing());
        page.actDelete->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("已审核不能删除"));
        // Withdrawal ("2") uses the row's approver u9, approval ("1") the logged-in user u1.
        QCOMPARE(page.procedureUser("2"), QStringLiteral("u9"));
        QCOMPARE(page.procedureUser("1"), QStringLiteral("u1"));
        page.actFanShen->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("反审核成功!"));
        QVERIFY(test::moveTo(page.MainData, "CardCode", "J0001"));
        // After withdrawing C0001, J0001's unapproved leave is approved and stays the current row
        // with the approved marker shown.
        page.actShenHe->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("审核成功!"));
        QCOMPARE(approver("2026-03-02", "J0001"), QStringLiteral("u1"));
        QCOMPARE(page.MainData->text("CardCode"), QStringLiteral("J0001"));
        QVERIFY(!page.GImg->isHidden());
        // kind filter, every leave
        page.edtQJQJ->setTicked(false);
        page.grpMemType->button(3)->setChecked(true);
        page.actOKExecute();
        QCOMPARE(column(page.MainData, "CardCode"), QStringList{"S0001"});
        page.grpMemType->button(0)->setChecked(true);
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 3);
        // a new row: defaults, refused end date, then stored with the card's kind
        page.DataGridDBTableView2->setFocus();
        page.actInset->trigger();
        QVERIFY(page.MainData->isEditing());
        QVERIFY(!page.G3->isHidden());
        QCOMPARE(db::readDate(page.MainData->value("lvDate")), today);
        QCOMPARE(page.MainData->text("CreateUser"), QStringLiteral("u1"));
        test::shoot(page, "leave-page-edit");
        page.MainData->setValue("CardCode", "J0001");
        // 2026-03-04, one day before the clock's date, is refused and the row stays in editing.
        page.MainData->setValue("lvEndDate", db::toDbDate(today.addDays(-1)));
        page.actSave->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("结束日期不能早于开始日期!"));
        QVERIFY(page.MainData->isEditing());
        // 2026-03-07 is accepted; MemberType is never set by the test, so the stored "2" comes
        // from J0001's card.
        page.MainData->setValue("lvEndDate", db::toDbDate(today.addDays(2)));
        page.actSave->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT MemberType FROM HY_Cardleave WHERE CardCode = 'J0001' "
                            "AND lvDate = :d",
                            {{"d", db::toDbDate(today)}})
                     .toString(),
                 QStringLiteral("2"));
    }

    // A card or user typed into a box with a pick icon is a pick from its list when the box is
    // left: the leave's card fills the member's name and card type as the member window does,
    // the query panel's boxes fill their names; an unknown code and one in the wrong case are
    // refused with "[code]不存在,请查证!" and kept.
    void typedCodesArePicks_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name"); // the name it fills, empty: refused
        // A code must match exactly: "j0001" and "U1" are refused, while the surrounding spaces of
        // " C0001 " are dropped.
        QTest::newRow("leave card") << "edtCardCode"
                                    << "J0001"
                                    << "李娜";
        QTest::newRow("leave card, wrong case") << "edtCardCode"
                                                << "j0001"
                                                << "";
        QTest::newRow("leave card, unknown") << "edtCardCode"
                                             << "ZZ9"
                                             << "";
        QTest::newRow("query card") << "edtHYKH"
                                    << " C0001 "
                                    << "张伟";
        QTest::newRow("query card, unknown") << "edtHYKH"
                                             << "ZZ9"
                                             << "";
        QTest::newRow("query user") << "edtDJYH"
                                    << "u1"
                                    << "前台一";
        QTest::newRow("query user, wrong case") << "edtSHYH"
                                                << "U1"
                                                << "";
        QTest::newRow("query user, unknown") << "edtSHYH"
                                             << "ZZ9"
                                             << "";
    }
    void typedCodesArePicks() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        test::TestDatabase fixture;
        test::seedMemberCards();
        FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        TPubDM dm;
        QVERIFY(dm.openLogin("u1"));
        test::FixedRights rights;
        ScriptedMessages boxes(true);
        THY_leavefrm page;
        page.resize(1200, 760);
        page.show();
        // The page must be the active window for setFocus and the Tab key to move focus and run
        // the leave-box check.
        QApplication::setActiveWindow(&page);
        const bool entry = box == QLatin1String("edtCardCode");
        // The leave's card box only exists on a new row in editing; the other boxes are on the
        // query panel opened by actQuery.
        if (entry) {
            page.DataGridDBTableView2->setFocus();
            page.actInset->trigger();
            QVERIFY(page.MainData->isEditing());
        } else {
            page.actQuery->trigger();
        }
        auto* edit = page.findChild<QLineEdit*>(box);
        QVERIFY(edit && edit->isVisible());
        boxes.clear();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // Tab leaves the box, which is when the typed code is checked as a pick.
        QTest::keyClick(edit, Qt::Key_Tab);
        const QString shownName = entry ? page.MainData->text("MemberName")
                                        : page.findChild<QLineEdit*>(box + u'M')->text();
        if (!name.isEmpty()) {
            QVERIFY2(boxes.shown().empty(), qPrintable(boxes.lastText()));
            QCOMPARE(edit->text(), typed.trimmed());
            QCOMPARE(shownName, name);
            if (entry) {
                QCOMPARE(page.MainData->text("CardCode"), typed);
                QCOMPARE(page.MainData->text("CardTypeName"), QStringLiteral("金卡"));
            }
            return;
        }
        // A refusal shows exactly one box, keeps the typed text untrimmed, fills no name and
        // returns focus to the box.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("[%1]不存在,请查证!").arg(typed)});
        QCOMPARE(edit->text(), typed);
        QCOMPARE(shownName, QString());
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void entryOpensThePage() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        // The screens must be registered before the catalogue can return a factory for "actHYQJ".
        members::registerScreens();
        const auto factory = shell::ScreenCatalogue::instance().pageFactory("actHYQJ");
        QVERIFY(factory);
        // The factory is called with no parent, so unique_ptr owns and deletes the page.
        std::unique_ptr<QWidget> page(factory(nullptr));
        QVERIFY(qobject_cast<THY_leavefrm*>(page.get()));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Child mode is checked before QTest runs, so the same binary serves as the approving child;
    // only the arguments after the flag go to it.
    if (args.value(1) == QLatin1String("--approve"))
        return approveOnce(args.mid(2));
    TstMemberLeave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_member_leave.moc"
