/*
 * Exercises member admission at the front desk against a test database built by DeskFixture. Each
 * case creates its own fixture and stages member, leave and visit rows. It then calls
 * checkAdmission, admitMember or DeskFixture::admit, which answers "ok:" followed by the new visit
 * number, or else the refusal text. Results are read straight from HY_Member, SY_OpenOrder,
 * HY_Cardio, HY_Cardleave and Bas_ShouPai, so each test shows what an admission writes and that a
 * refusal writes nothing. The helpers below insert rows without the desk operations, so a test can
 * start from states, such as a member already inside, that admission itself would refuse to
 * create.
 */
#include "DeskFixture.h"
#include "db/PasswordHash.h"
#include "frontdesk/operations/Admission.h"

#include <QtTest>
#include <functional>

using namespace vadu;
using namespace vadu::frontdesk;
using test::DeskFixture;
using Member = DeskFixture::Member;

namespace {

// Reads one column of the member row with card number `card` as text; the column name is spliced
// into the query and the card is bound.
QString cardValue(const QString& card, const QString& column) {
    return db::scalar(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = :c").arg(column),
                      {{"c", card}})
        .toString();
}

// Same lookup, parsed as a date through db::readDate; firstEntryDates compares an unset end or
// start date with a null QDate.
QDate cardDate(const QString& card, const QString& column) {
    return db::readDate(db::scalar(
        QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = :c").arg(column), {{"c", card}}));
}

// Runs an unbound query and returns its first value as an int; used here for COUNT(*) checks.
int count(const QString& sql) {
    return db::scalar(sql).toInt();
}

// Stages a leave from `begin` to `end`, recorded three days before it begins. An approved leave
// carries the user "admin" and an unapproved one a null QString. The refusal cases show that only
// approved leaves covering today refuse entry.
void addLeave(const QString& card, const QDate& begin, const QDate& end, bool approved = true) {
    db::execute(QStringLiteral("INSERT INTO HY_Cardleave (lvDate, CardCode, lvBegDate, lvEndDate, "
                               "shUser) VALUES (:lv, :c, :b, :e, :u)"),
                {{"lv", db::toDbDate(begin.addDays(-3))},
                 {"c", card},
                 {"b", db::toDbDate(begin)},
                 {"e", db::toDbDate(end)},
                 {"u", approved ? QStringLiteral("admin") : QString()}});
}

// A visit of `card` in the given state.
void addBillVisit(const QString& vou, const QString& card, const QString& checkedOut,
                  const QString& left, const QString& cancelled = QStringLiteral("n")) {
    // The flags go to isCheckOut, isLC and isCancel; refusalsInOrder shows that a visit counts as
    // inside while it is neither left nor cancelled, even when checked out.
    db::execute(QStringLiteral("INSERT INTO SY_OpenOrder (vouCode, vouType, Status, CardCode, "
                               "isCheckOut, isLC, isCancel) VALUES (:v, 'SP', '0', :c, :co, :lc, "
                               ":ca)"),
                {{"v", vou}, {"c", card}, {"co", checkedOut}, {"lc", left}, {"ca", cancelled}});
}

} // namespace

class TstDeskAdmission : public QObject {
    Q_OBJECT

private slots:
    // Each refusal of the checks, in their order, and the cards that pass them.
    void refusalsInOrder() {
        // A case's setup runs on the new fixture before admission, and fee and uses are passed to
        // DeskFixture::input. Expected is either the exact refusal text or "ok", which accepts any
        // answer beginning "ok:".
        struct Case {
            const char* name;
            std::function<void(DeskFixture&)> setup;
            QString card;
            double fee, uses;
            QString expected; // "ok" or the refusal
        };
        // The second case's text, quotes and all, is looked up as a literal card number and is
        // reported as not existing.
        const QList<Case> cases{
            {"empty box", [](DeskFixture&) {}, "", 0, 1, "请刷卡..."},
            {"unknown card, text bound", [](DeskFixture&) {}, "' or 1=1 --", 0, 1,
             "会员卡号[' or 1=1 --]不存在!"},
            {"stopped",
             [](DeskFixture&) {
                 Member m{"C1"};
                 // Card status "2" is refused as stopped; status "3" in the next case is refused
                 // as lost.
                 m.status = "2";
                 DeskFixture::addMember(m);
             },
             "C1", 0, 1, "会员卡号[C1]已禁用!"},
            {"lost, typed as chip number",
             [](DeskFixture&) {
                 // The lost card is typed by its chip number, and the refusal quotes the number as
                 // typed, CHIP1, not the card number C1.
                 Member m{"C1", "CHIP1"};
                 m.status = "3";
                 DeskFixture::addMember(m);
             },
             "CHIP1", 0, 1, "会员卡号[CHIP1]已挂失!"},
            {"checked out but not left is inside",
             [](DeskFixture&) {
                 DeskFixture::addMember(Member{"C1"});
                 addBillVisit("KD-OLD", "C1", "y", "n");
             },
             "C1", 0, 1, "会员卡号[C1]已入场!"},
            {"left and cancelled visits are not inside",
             [](DeskFixture&) {
                 DeskFixture::addMember(Member{"C1"});
                 addBillVisit("KD-A", "C1", "y", "y");
                 addBillVisit("KD-B", "C1", "n", "n", "y");
             },
             "C1", 0, 1, "ok"},
            {"expired yesterday",
             [](DeskFixture&) {
                 Member m{"C1"};
                 // The end date counts as a valid day: a card ending yesterday is refused and one
                 // ending today, below, passes.
                 m.end = DeskFixture::today().addDays(-1);
                 DeskFixture::addMember(m);
             },
             "C1", 0, 1, "会员卡号[C1]已过卡有效期!"},
            {"ends today",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.end = DeskFixture::today();
                 DeskFixture::addMember(m);
             },
             "C1", 0, 1, "ok"},
            {"no end date",
             [](DeskFixture&) {
                 Member m{"C1"};
                 // An unset end date gets the same expiry refusal as a past one.
                 m.end = QDate();
                 DeskFixture::addMember(m);
             },
             "C1", 0, 1, "会员卡号[C1]已过卡有效期!"},
            {"leave in force, 200180 '1'",
             [](DeskFixture&) {
                 DeskFixture::addMember(Member{"C1"});
                 // The leave runs from yesterday to five days ahead, so it covers today and the
                 // entry is refused.
                 addLeave("C1", DeskFixture::today().addDays(-1), DeskFixture::today().addDays(5));
             },
             "C1", 0, 1, "会员卡号[C1]处于请假状态,请先销假!"},
            {"leave not approved",
             [](DeskFixture&) {
                 DeskFixture::addMember(Member{"C1"});
                 // Unapproved, so it refuses nothing even though it starts today.
                 addLeave("C1", DeskFixture::today(), DeskFixture::today().addDays(5), false);
             },
             "C1", 0, 1, "ok"},
            {"leave approved for a later date",
             [](DeskFixture&) {
                 DeskFixture::addMember(Member{"C1"});
                 // Approved but starting tomorrow, so today is not covered.
                 addLeave("C1", DeskFixture::today().addDays(1), DeskFixture::today().addDays(5));
             },
             "C1", 0, 1, "ok"},
            {"balance short, no overdraft",
             [](DeskFixture&) {
                 Member m{"C1"};
                 // Without overdraft, a balance of 10 against a fee of 20 is refused, and the text
                 // quotes both figures.
                 m.balance = 10;
                 DeskFixture::addMember(m);
             },
             "C1", 20, 1, "会员卡号[C1]卡中余额[10]不足入场费用[20], 请及时充值!"},
            {"balance short, overdraft limit 0 sets no limit",
             [](DeskFixture&) {
                 Member m{"C1"};
                 // With overdraft on and the limit left at zero, even a balance of -500 passes a
                 // fee of 20.
                 m.balance = -500;
                 m.overdraft = "y";
                 DeskFixture::addMember(m);
             },
             "C1", 20, 1, "ok"},
            {"balance short beyond the overdraft limit",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.balance = 10;
                 m.overdraft = "y";
                 // The shortfall of 20 - 10 = 10 is more than the limit of 5, so this is refused.
                 // With a limit of 10 in the next case the same shortfall fits, so a shortfall
                 // equal to the limit passes.
                 m.limit = 5;
                 DeskFixture::addMember(m);
             },
             "C1", 20, 1, "会员卡号[C1]卡中余额[10]不足入场费用[20], 请及时充值!"},
            {"balance short within the overdraft limit",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.balance = 10;
                 m.overdraft = "y";
                 m.limit = 10;
                 DeskFixture::addMember(m);
             },
             "C1", 20, 1, "ok"},
            {"count card without uses",
             [](DeskFixture&) {
                 Member m{"C1"};
                 // Kind "2" is a count card; with zero uses it is refused, and the text quotes the
                 // uses held.
                 m.kind = "2";
                 m.uses = 0;
                 DeskFixture::addMember(m);
             },
             "C1", 0, 1, "会员卡号[C1]卡中次数[0]小余1, 请及时充值!"},
            // An entry takes one use whatever 200160 holds, and uses never go below zero.
            {"count card without uses, 200160 0.5",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.kind = "2";
                 m.uses = 0;
                 DeskFixture::addMember(m);
             },
             "C1", 0, 0.5, "会员卡号[C1]卡中次数[0]小余1, 请及时充值!"},
            {"count card with half a use, 200160 0.5",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.kind = "2";
                 // Half a use is below the one use an entry takes, so 0.5 is refused as well.
                 m.uses = 0.5;
                 DeskFixture::addMember(m);
             },
             "C1", 0, 0.5, "会员卡号[C1]卡中次数[0.5]小余1, 请及时充值!"},
            {"count card with 2 uses, 200160 3",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.kind = "2";
                 // Setting 3 still takes one use, so two uses, and in the next case one, are
                 // enough.
                 m.uses = 2;
                 DeskFixture::addMember(m);
             },
             "C1", 0, 3, "ok"},
            {"count card with one use, 200160 3",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.kind = "2";
                 m.uses = 1;
                 DeskFixture::addMember(m);
             },
             "C1", 0, 3, "ok"},
            {"count card without uses, 200160 0 takes none",
             [](DeskFixture&) {
                 Member m{"C1"};
                 m.kind = "2";
                 // Setting 0 takes no use, so a card with none still passes.
                 m.uses = 0;
                 DeskFixture::addMember(m);
             },
             "C1", 0, 0, "ok"},
        };
        for (const Case& c : cases) {
            DeskFixture desk;
            c.setup(desk);
            AdmissionInput in = DeskFixture::input(c.card, c.fee, c.uses);
            const QString answer = DeskFixture::admit(in);
            QVERIFY2(c.expected == QLatin1String("ok") ? answer.startsWith(QLatin1String("ok:"))
                                                       : answer == c.expected,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), answer)));
            // Each refusal must also leave HY_Cardio empty, so no charge row exists for a refused
            // card.
            if (c.expected != QLatin1String("ok"))
                QCOMPARE(count("SELECT COUNT(*) FROM HY_Cardio"), 0);
        }
    }

    // What an admission writes: the visit under the card number, the charge through the
    // ledger and the member row, for each kind of card.
    void chargesByKind() {
        // Each card starts at a balance of 100 and 10 uses. rcFree and rcCharge are the visit's
        // isRCFree flag and RCFree amount, and ledgerRows counts the HY_Cardio rows written.
        struct Case {
            const char* name;
            QString kind;
            double fee, uses;
            double balanceAfter, usesAfter;
            QString rcFree;
            double rcCharge;
            int ledgerRows;
        };
        // Stored value with fee 15 goes from 100 to 85, with RCFree 15 and one ledger row. With
        // fee 0 nothing is charged, the flag stays "n" and no row is written. A count card ignores
        // the fee and goes from 10 to 9 uses, with RCFree 1. A period card (kind "3") is charged
        // nothing even with fee 15.
        const QList<Case> cases{
            {"stored value with fee", "1", 15, 1, 85, 10, "y", 15, 1},
            {"stored value without fee", "1", 0, 1, 100, 10, "n", 0, 0},
            {"count card", "2", 15, 1, 100, 9, "y", 1, 1},
            {"count card, 200160 3 takes one use", "2", 0, 3, 100, 9, "y", 1, 1},
            {"count card, 200160 0.5 takes one use", "2", 0, 0.5, 100, 9, "y", 1, 1},
            {"count card, 200160 0", "2", 0, 0, 100, 10, "n", 0, 0},
            {"period card", "3", 15, 1, 100, 10, "n", 0, 0},
        };
        for (const Case& c : cases) {
            DeskFixture desk;
            // Admitted by the chip number CHIP1; the visit must still record the card number C1.
            Member m{"C1", "CHIP1"};
            m.kind = c.kind;
            DeskFixture::addMember(m);
            const QString answer = DeskFixture::admit(DeskFixture::input("CHIP1", c.fee, c.uses));
            QVERIFY2(answer.startsWith(QLatin1String("ok:")), qPrintable(answer));
            // Drops the "ok:" prefix to get the visit number.
            const QString vou = answer.mid(3);
            const auto visit = db::firstRow(
                QStringLiteral("SELECT * FROM SY_OpenOrder WHERE vouCode = :v"), {{"v", vou}});
            QVERIFY(visit);
            QCOMPARE(visit->value("CardCode").toString(), QStringLiteral("C1"));
            QCOMPARE(visit->value("vouType").toString(), QStringLiteral("SP"));
            QCOMPARE(visit->value("MemberType").toString(), c.kind);
            QCOMPARE(visit->value("isRCFree").toString(), c.rcFree);
            QCOMPARE(visit->value("RCFree").toDouble(), c.rcCharge);
            QCOMPARE(visit->value("NumOfPeople").toInt(), 1);
            QCOMPARE(visit->value("CreateUser").toString(), QStringLiteral("admin"));
            QCOMPARE(visit->value("MC_NM").toString(), QStringLiteral("DESK1"));
            QCOMPARE(cardValue("C1", "CardYuE").toDouble(), c.balanceAfter);
            QCOMPARE(cardValue("C1", "CardTime").toDouble(), c.usesAfter);
            QCOMPARE(count("SELECT COUNT(*) FROM HY_Cardio"), c.ledgerRows);
            // Every kind, charged or not, stamps LastXFDateTime with the fixture's today at 10:00.
            QCOMPARE(db::readDateTime(db::scalar("SELECT LastXFDateTime FROM HY_Member")),
                     QDateTime(DeskFixture::today(), QTime(10, 0)));
            // The ledger row is tied to the visit by lvouCode, uses bill_no "XF" and a memo chosen
            // by kind, and records the balance and uses after the charge, not before it.
            if (c.ledgerRows) {
                const auto ledger = db::firstRow(QStringLiteral("SELECT * FROM HY_Cardio"));
                QCOMPARE(ledger->value("lvouCode").toString(), vou);
                QCOMPARE(ledger->value("bill_no").toString(), QStringLiteral("XF"));
                QCOMPARE(ledger->value("Memo").toString(),
                         c.kind == "1" ? QStringLiteral("刷卡入场扣减金额")
                                       : QStringLiteral("刷卡入场扣减次数"));
                QCOMPARE(ledger->value("CardYuE").toDouble(), c.balanceAfter);
                QCOMPARE(ledger->value("CardTime").toDouble(), c.usesAfter);
            }
        }
        // A card with its last use: the check passes, but uses that fell meanwhile are refused
        // by the admission's own check; with one use again it goes down to none.
        DeskFixture desk;
        Member m{"C2"};
        m.kind = "2";
        m.uses = 1;
        DeskFixture::addMember(m);
        const AdmissionInput in = DeskFixture::input("C2", 0, 3);
        QVERIFY(frontdesk::checkAdmission(in).ok());
        db::execute("UPDATE HY_Member SET CardTime = 0.4 WHERE CardCode = 'C2'");
        QCOMPARE(DeskFixture::admit(in),
                 QStringLiteral("会员卡号[C2]卡中次数[0.4]小余1, 请及时充值!"));
        QCOMPARE(frontdesk::admitMember(in).refusalText(),
                 QStringLiteral("会员卡号[C2]卡中次数[0.4]小余1, 请及时充值!"));
        // Neither refused admission left a visit row behind.
        QCOMPARE(count("SELECT COUNT(*) FROM SY_OpenOrder"), 0);
        db::execute("UPDATE HY_Member SET CardTime = 1 WHERE CardCode = 'C2'");
        // With setting 3 the admission takes a single use, so CardTime goes from 1 to 0 and
        // XFTimeTotal goes to 1.
        QVERIFY(DeskFixture::admit(in).startsWith("ok:"));
        QCOMPARE(cardValue("C2", "CardTime").toDouble(), 0.0);
        QCOMPARE(cardValue("C2", "XFTimeTotal").toDouble(), 1.0);
    }

    void leaveAtEntry() {
        const QDate today = DeskFixture::today();
        DeskFixture desk;
        // With 200180 set to "0", a leave in force no longer refuses the entry as it does in
        // refusalsInOrder; the admission ends the leave instead, as the steps below show.
        DeskFixture::setIni("200180", "0");
        Member m{"C1"};
        m.balance = 10;
        m.end = QDate(2026, 12, 31);
        DeskFixture::addMember(m);
        // The leave runs from two days ago to four days ahead, so it covers today.
        addLeave("C1", today.addDays(-2), today.addDays(4));
        // A refusal after the leave test (balance) keeps the leave and the end date.
        QCOMPARE(DeskFixture::admit(DeskFixture::input("C1", 20)),
                 QStringLiteral("会员卡号[C1]卡中余额[10]不足入场费用[20], 请及时充值!"));
        // A null CancelDate means the leave is still open.
        QVERIFY(db::scalar("SELECT CancelDate FROM HY_Cardleave").isNull());
        QCOMPARE(cardDate("C1", "CardEndDate"), QDate(2026, 12, 31));
        // A wrong password too (the stranger does not shorten the card).
        db::execute("UPDATE HY_Member SET CardPwd = :p", {{"p", db::PasswordHash::make("1234")}});
        // A fee of 5 against the balance of 10, so only the password can refuse here.
        AdmissionInput in = DeskFixture::input("C1", 5);
        in.password = "9999";
        QCOMPARE(DeskFixture::admit(in), QStringLiteral("会员卡号[C1]密码输入错误!"));
        QVERIFY(db::scalar("SELECT CancelDate FROM HY_Cardleave").isNull());
        QCOMPARE(cardDate("C1", "CardEndDate"), QDate(2026, 12, 31));
        // Admitted: the leave ends today, the end date goes back by the 5 unused days
        // (today to the leave's last day, both included).
        in.password = "1234";
        QVERIFY(DeskFixture::admit(in).startsWith("ok:"));
        QCOMPARE(db::readDate(db::scalar("SELECT CancelDate FROM HY_Cardleave")), today);
        QCOMPARE(cardDate("C1", "CardEndDate"), QDate(2026, 12, 26));
        // The fee of 5 came off the balance of 10.
        QCOMPARE(cardValue("C1", "CardYuE").toDouble(), 5.0);
        // The next entry finds no leave in force and leaves the end date alone.
        db::execute("UPDATE SY_OpenOrder SET isLC = 'y'");
        QVERIFY(DeskFixture::admit(in).startsWith("ok:"));
        QCOMPARE(cardDate("C1", "CardEndDate"), QDate(2026, 12, 26));
    }

    void firstEntryDates() {
        const QDate today = DeskFixture::today();
        struct Case {
            const char* name;
            QString setting;
            QDate end;
            QString expected;
            QDate endAfter;
        };
        // With setting "1", a card whose start date is unset gets an end date twelve months from
        // today on admission, and that date replaces any stored one. With "0", an unset end date
        // is refused as expired and a stored one is kept.
        const QList<Case> cases{
            {"200170 '1', never admitted, no end date", "1", QDate(), "ok", today.addMonths(12)},
            {"200170 '1', stored end date replaced", "1", QDate(2026, 6, 1), "ok",
             today.addMonths(12)},
            {"200170 '0', no end date", "0", QDate(), "会员卡号[P1]已过卡有效期!", QDate()},
            {"200170 '0', end date kept", "0", QDate(2026, 6, 1), "ok", QDate(2026, 6, 1)},
        };
        for (const Case& c : cases) {
            DeskFixture desk;
            Member m{"P1"};
            m.kind = "3";
            m.start = QDate();
            m.end = c.end;
            DeskFixture::addMember(m);
            AdmissionInput in = DeskFixture::input("P1");
            in.endDateFromFirstEntry = c.setting == "1";
            const QString answer = DeskFixture::admit(in);
            QVERIFY2(c.expected == "ok" ? answer.startsWith("ok:") : answer == c.expected,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), answer)));
            QCOMPARE(cardDate("P1", "CardEndDate"), c.endAfter);
            // Admission sets the start date to today, while a refusal leaves it unset.
            QCOMPARE(cardDate("P1", "CardStartDate"), c.expected == "ok" ? today : QDate());
        }
    }

    void wristbandAndPassword() {
        struct Case {
            const char* name;
            QString band;
            QString password;
            QString expected;
        };
        // An empty or "n" wristband answer brings the prompt back. The wrong-password case shows
        // that the wristband is checked first and the password after it.
        const QList<Case> cases{
            {"prompt cancelled", "", "1234", "请输入手牌号"},
            {"answered n", "n", "1234", "请输入手牌号"},
            {"unknown wristband", "W99", "1234", "手牌号[W99]不存在!"},
            {"stopped wristband", "W04", "1234", "手牌号[W04]已停用!"},
            {"wristband marked XP", "W05", "1234", "手牌号[W05]已使用!"},
            {"wrong password after a good wristband", "W01", "0000", "会员卡号[C1]密码输入错误!"},
            {"wristband by its chip number", "CHIPW01", "1234", "ok"},
        };
        for (const Case& c : cases) {
            DeskFixture desk;
            Member m{"C1"};
            // The card gets a password hash for "1234".
            m.passwordHash = db::PasswordHash::make("1234", 1000);
            DeskFixture::addMember(m);
            AdmissionInput in = DeskFixture::input("C1", 10);
            // With a wristband required and a card password set, the check passes but asks for
            // both. The answers are then filled into the same input before admitMember.
            in.wristbandRequired = true;
            const AdmissionCheck check = checkAdmission(in);
            QVERIFY(check.ok());
            QVERIFY(check.askWristband);
            QVERIFY(check.askPassword);
            in.wristband = c.band;
            in.password = c.password;
            const AdmissionResult r = admitMember(in);
            if (c.expected == "ok") {
                QVERIFY2(r.ok(), qPrintable(r.message()));
                // Admitted through the chip number CHIPW01, the visit stores the wristband code
                // W01, and the wristband is marked ZY.
                QCOMPARE(DeskFixture::value("SELECT ShouPaiCode FROM SY_OpenOrder").toString(),
                         QStringLiteral("W01"));
                QCOMPARE(DeskFixture::value("SELECT Status FROM Bas_ShouPai "
                                            "WHERE ShouPaiCode = 'W01'")
                             .toString(),
                         QStringLiteral("ZY"));
                continue;
            }
            QCOMPARE(r.refusalText(), c.expected);
            // Nothing is left behind.
            QCOMPARE(count("SELECT COUNT(*) FROM SY_OpenOrder"), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM HY_Cardio"), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM Bas_ShouPai WHERE Status = 'ZY'"), 0);
            // 100 is the starting balance, so the fee of 10 was not taken.
            QCOMPARE(cardValue("C1", "CardYuE").toDouble(), 100.0);
        }
        // A wristband taken by another visit meanwhile.
        DeskFixture desk;
        DeskFixture::addMember(Member{"C1"});
        DeskFixture::addMember(Member{"C2"});
        DeskFixture::addMember(Member{"C3"});
        // Without a wristband the visit's wristband is the empty text, not NULL.
        QVERIFY(admitMember(DeskFixture::input("C3")).ok());
        QCOMPARE(count("SELECT COUNT(*) FROM SY_OpenOrder WHERE ShouPaiCode = ''"), 1);
        AdmissionInput first = DeskFixture::input("C1");
        first.wristbandRequired = true;
        first.wristband = "W02";
        // The first admission takes W02, and the second card's request for W02 is refused with the
        // in-use text. That leaves two visits, C3's and C1's.
        QVERIFY(admitMember(first).ok());
        AdmissionInput second = DeskFixture::input("C2");
        second.wristbandRequired = true;
        second.wristband = "W02";
        QCOMPARE(admitMember(second).refusalText(), QStringLiteral("手牌号[W02]已使用!"));
        QCOMPARE(count("SELECT COUNT(*) FROM SY_OpenOrder"), 2);
    }

    // The admission's own checks run again inside its transaction.
    void admitChecksAgain() {
        DeskFixture desk;
        DeskFixture::addMember(Member{"C1"});
        AdmissionInput in = DeskFixture::input("C1", 10);
        QVERIFY(checkAdmission(in).ok());
        db::execute("UPDATE HY_Member SET CardStatus = '3'");
        QCOMPARE(admitMember(in).refusalText(), QStringLiteral("会员卡号[C1]已挂失!"));
        db::execute("UPDATE HY_Member SET CardStatus = '1'");
        // Back at status "1", the card is admitted once for 10. A second admission finds it
        // inside, and the balance of 90 shows only one charge.
        QVERIFY(admitMember(in).ok());
        QCOMPARE(admitMember(in).refusalText(), QStringLiteral("会员卡号[C1]已入场!"));
        QCOMPARE(cardValue("C1", "CardYuE").toDouble(), 90.0);
    }
};

QTEST_MAIN(TstDeskAdmission)
#include "tst_desk_admission.moc"
