/*
 * Covers how a visit ends: cancelEntry and the wristband board's cancelBill giving back the entry
 * charge, leaving by card, by typed code or by a single row, and the release of wristbands, venues
 * and lockers. Visits are admitted through admitMember where the charge matters, and staged
 * directly through the helpers where only the resources matter. The helpers mark wristbands,
 * venues and lockers as taken. Each test then reads SY_OpenOrder flags, the Bas_ShouPai,
 * Bas_ChangDi and Bas_ChuWuGui statuses, SY_ChuWu rentals, the HY_Cardio ledger and SYS_LOG. That
 * shows what was closed, freed or refunded and what was left alone.
 */
#include "DeskFixture.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/BillCancel.h"
#include "frontdesk/lockers/LockerRental.h"
#include "frontdesk/operations/EntryCancel.h"
#include "frontdesk/operations/Leaving.h"
#include "frontdesk/operations/ResourceRelease.h"
#include "frontdesk/operations/VisitLists.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;
using test::DeskFixture;
using Member = DeskFixture::Member;

namespace {

// Runs a query with optional binds and returns its first value as text.
QString field(const QString& sql, const QVariantMap& binds = {}) {
    return db::scalar(sql, binds).toString();
}

// Reads one column of the visit with number `vou`; the column name is spliced into the query.
QString visitFlag(const QString& vou, const QString& column) {
    return field(QStringLiteral("SELECT %1 FROM SY_OpenOrder WHERE vouCode = :v").arg(column),
                 {{"v", vou}});
}

QString bandStatus(const QString& code) {
    return field("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = :c", {{"c", code}});
}

// A visit on the premises holding the given resources.
void addVisit(const QString& vou, const QString& card, const QString& band,
              const QString& locker = {}, const QString& venue = {},
              const QString& checkedOut = QStringLiteral("n"),
              const QString& type = QStringLiteral("SP")) {
    // Writes the visit with Status '0', then marks a given wristband ZY and a given venue ZY with
    // this visit's number. A locker is only written onto the visit; rentLocker is what marks it
    // taken.
    db::execute(QStringLiteral("INSERT INTO SY_OpenOrder (vouCode, vouType, Status, CardCode, "
                               "ShouPaiCode, ChuWuGuiCode, ChangDiCode, isCheckOut) VALUES (:v, "
                               ":t, '0', :c, :b, :l, :vn, :co)"),
                {{"v", vou},
                 {"t", type},
                 {"c", card},
                 {"b", band},
                 {"l", locker},
                 {"vn", venue},
                 {"co", checkedOut}});
    if (!band.isEmpty())
        db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :b", {{"b", band}});
    if (!venue.isEmpty())
        db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE ChangDiCode = :c",
                    {{"v", vou}, {"c", venue}});
}

void rentLocker(const QString& rental, const QString& locker, const QString& holder,
                const QString& bill) {
    // The locker is marked LZ and held by `holder`, while the SY_ChuWu rental by card C1 points at
    // `bill` through opvouCode. leaveByCardCases rents L02 for KD1 under another holder to show
    // that the two can differ.
    db::execute("UPDATE Bas_ChuWuGui SET Status = 'LZ', vouCode = :h WHERE ChuWuGuiCode = :l",
                {{"h", holder}, {"l", locker}});
    db::execute(
        QStringLiteral("INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, "
                       "CardTypeCode, ChuWuGuiCode, opvouCode) VALUES (:r, :d, 'C1', '1', "
                       "'01', :l, :b)"),
        {{"r", rental}, {"d", db::toDbDate(DeskFixture::today())}, {"l", locker}, {"b", bill}});
}

void addLine(const QString& line, const QString& vou, const QString& checkedOut,
             const QString& cancelled) {
    // Only the line number, the visit and the two flags are set.
    db::execute(QStringLiteral("INSERT INTO SY_OrderDetail (kvouCode, vouCode, isCheckOut, "
                               "isCancel) VALUES (:k, :v, :co, :ca)"),
                {{"k", line}, {"v", vou}, {"co", checkedOut}, {"ca", cancelled}});
}

} // namespace

class TstDeskLeaving : public QObject {
    Q_OBJECT

private slots:
    // Cancelling an admission made on W01 with fee 15 gives back exactly what was taken, unless
    // the visit has an unpaid line.
    void cancellation() {
        struct Case {
            const char* name;
            QString kind;
            QStringList lines; // "checkedOut,cancelled" per line
            QString expected;  // "ok" or the refusal
            double balanceAfter, usesAfter;
            int ledgerRows;
            double entryUses = 1; // 200160
        };
        // Traced from 100 and 10 uses with fee 15. A stored-value admission charges 15 and the
        // cancellation returns it, giving 100 and two ledger rows. A count card takes one use and
        // gets it back, with setting 0.5 as well, and lines already paid or cancelled do not
        // block. A period card writes no ledger row at all. An unpaid line refuses, leaving 85 and
        // only the charge row.
        const QList<Case> cases{
            {"stored value, no lines", "1", {}, "ok", 100, 10, 2},
            {"count card, paid and cancelled lines", "2", {"y,n", "n,y"}, "ok", 100, 10, 2},
            {"count card, 200160 0.5: its one use back", "2", {}, "ok", 100, 10, 2, 0.5},
            {"period card, no ledger row", "3", {}, "ok", 100, 10, 0},
            {"one unpaid line refuses",
             "1",
             {"y,n", "n,n"},
             "单号[%1]已产生了消费,不允许取消!",
             85,
             10,
             1},
        };
        for (const Case& c : cases) {
            DeskFixture desk;
            Member m{"C1"};
            m.kind = c.kind;
            DeskFixture::addMember(m);
            AdmissionInput in = DeskFixture::input("C1", 15, c.entryUses);
            // Admitted on W01 so the test can see the cancellation free it.
            in.wristbandRequired = true;
            in.wristband = "W01";
            const AdmissionResult admitted = admitMember(in);
            QVERIFY2(admitted.ok(), qPrintable(admitted.message()));
            const QString vou = admitted.vouCode;
            for (int i = 0; i < c.lines.size(); ++i) {
                const QStringList f = c.lines.at(i).split(',');
                addLine(QStringLiteral("XD%1").arg(i), vou, f.at(0), f.at(1));
            }
            // The present fee differs from the one charged: the charge itself comes back.
            const CancelEntryResult r = cancelEntry({vou, "boss", "01", "02"});
            // The unpaid-line refusal quotes the visit number.
            const QString expected = c.expected.contains("%1") ? c.expected.arg(vou) : c.expected;
            QCOMPARE(r.ok() ? QStringLiteral("ok") : r.message(), expected);
            QCOMPARE(field("SELECT CardYuE FROM HY_Member").toDouble(), c.balanceAfter);
            QCOMPARE(field("SELECT CardTime FROM HY_Member").toDouble(), c.usesAfter);
            QCOMPARE(field("SELECT COUNT(*) FROM HY_Cardio").toInt(), c.ledgerRows);
            if (c.expected != "ok") {
                // A refused cancellation keeps the visit open and the wristband taken, and writes
                // no log.
                QCOMPARE(visitFlag(vou, "isCancel"), QStringLiteral("n"));
                QCOMPARE(bandStatus("W01"), QStringLiteral("ZY"));
                QCOMPARE(field("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = '取消会员入场'").toInt(),
                         0);
                continue;
            }
            QCOMPARE(visitFlag(vou, "isCancel"), QStringLiteral("y"));
            QCOMPARE(visitFlag(vou, "CancelUser"), QStringLiteral("boss"));
            QCOMPARE(visitFlag(vou, "CancelReasonCode"), QStringLiteral("01"));
            QCOMPARE(db::readDateTime(db::scalar("SELECT CancelDateTime FROM SY_OpenOrder")),
                     QDateTime(DeskFixture::today(), QTime(10, 0)));
            // Cancelling frees W01 (KX).
            QCOMPARE(bandStatus("W01"), QStringLiteral("KX"));
            QCOMPARE(field("SELECT Memo FROM SYS_LOG WHERE MA_NM = '取消会员入场'"),
                     QStringLiteral("单号[%1]会员卡号[C1]取消原因[01]").arg(vou));
            if (c.ledgerRows) {
                // The refund row is the one that adds money or uses back.
                const auto back = db::firstRow("SELECT * FROM HY_Cardio WHERE AddMoney > 0 "
                                               "OR AddTime > 0");
                QVERIFY(back);
                QCOMPARE(back->value("Memo").toString(),
                         c.kind == "1" ? QStringLiteral("刷卡入场取消返还金额")
                                       : QStringLiteral("刷卡入场取消返还次数"));
                QCOMPARE(back->value("lvouCode").toString(), vou);
                QCOMPARE(back->value("BanCiCode").toString(), QStringLiteral("02"));
            }
            // No second refund.
            QCOMPARE(cancelEntry({vou, "boss", "", "02"}).refusalText(), billNoLongerOpenText());
            // The refused second cancellation leaves the ledger count unchanged.
            QCOMPARE(field("SELECT COUNT(*) FROM HY_Cardio").toInt(), c.ledgerRows);
        }
    }

    // An entry charge comes back once, by whichever cancellation comes first: the entry
    // cancellation or the wristband board's "开单取消", which gives it back in its own
    // transaction through the same refund. The other cancellation is then refused and gives
    // nothing, and the cancelled visit leaves the admission list, so a member admitted again is
    // listed once. Fee 15 or one use; the card starts at 100 and 10 uses.
    void entryChargeBackOnce() {
        // boardFirst picks which of the two cancellations runs first.
        struct Case {
            const char* name;
            QString kind;
            bool boardFirst;
        };
        const QList<Case> cases{
            {"stored value, entry cancellation first", "1", false},
            {"stored value, board first", "1", true},
            {"count card, entry cancellation first", "2", false},
            {"count card, board first", "2", true},
        };
        for (const Case& c : cases) {
            DeskFixture desk;
            Member m{"C1"};
            m.kind = c.kind;
            DeskFixture::addMember(m);
            // Uses the same input each time, so in the board-first cases the readmission takes W01
            // again once the board has freed it.
            const auto admit = [] {
                AdmissionInput in = DeskFixture::input("C1", 15, 1);
                in.wristbandRequired = true;
                in.wristband = "W01";
                return admitMember(in);
            };
            const AdmissionResult admitted = admit();
            QVERIFY2(admitted.ok(), qPrintable(admitted.message()));
            const QString vou = admitted.vouCode;
            // Collects the visit numbers on the Inside list under an empty filter.
            const auto listed = [&] {
                QVariantMap binds;
                const QString sql = visitListSql(VisitList::Inside, VisitFilter{}, &binds);
                QStringList codes;
                db::Sql q(sql);
                q.bind(binds).exec();
                while (q.next())
                    codes << q.value("vouCode").toString();
                return codes;
            };
            const auto entry = [&](const QString& v) { return cancelEntry({v, "boss", "", "02"}); };
            const auto balance = [] { return field("SELECT CardYuE FROM HY_Member").toDouble(); };
            const auto uses = [] { return field("SELECT CardTime FROM HY_Member").toDouble(); };
            if (c.boardFirst) {
                // cancelBill's last argument is the code that the refund row records as BanCiCode,
                // "03" here.
                QVERIFY2(cancelBill(vou, "W01", "", "03").ok(), c.name);
                QCOMPARE(balance(), 100.0);
                QCOMPARE(uses(), 10.0);
                // After the board's refund the visit's isRCFree is "n", as it is after the entry
                // cancellation in the other branch.
                QCOMPARE(visitFlag(vou, "isRCFree"), QStringLiteral("n"));
                const auto back = db::firstRow("SELECT BanCiCode, lvouCode FROM HY_Cardio "
                                               "WHERE AddMoney > 0 OR AddTime > 0");
                QVERIFY2(back, c.name);
                QCOMPARE(back->value("BanCiCode").toString(), QStringLiteral("03"));
                QCOMPARE(back->value("lvouCode").toString(), vou);
                // A second cancellation on the board gives nothing.
                QCOMPARE(cancelBill(vou, "W01", "", "03").refusalText(), billClosedText());
                QCOMPARE(listed(), QStringList{});
                // Admitted again on the freed wristband: only the live visit is inside.
                const AdmissionResult again = admit();
                QVERIFY2(again.ok(), qPrintable(again.message()));
                QCOMPARE(listed(), QStringList{again.vouCode});
                QCOMPARE(entry(vou).refusalText(), billNoLongerOpenText());
                // The refused entry cancellation keeps the board's CancelUser, "admin", and writes
                // no log.
                QCOMPARE(visitFlag(vou, "CancelUser"), QStringLiteral("admin"));
                QCOMPARE(field("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = '取消会员入场'").toInt(),
                         0);
                // Cancels the second visit too, so the shared checks below find the card back at
                // 100 and 10 uses and the list empty.
                QVERIFY2(entry(again.vouCode).ok(), c.name);
            } else {
                QVERIFY2(entry(vou).ok(), c.name);
                QCOMPARE(cancelBill(vou, "W01", "", "03").refusalText(), billClosedText());
                QCOMPARE(visitFlag(vou, "isRCFree"), QStringLiteral("n"));
            }
            QCOMPARE(entry(vou).refusalText(), billNoLongerOpenText());
            QCOMPARE(listed(), QStringList{});
            QCOMPARE(balance(), 100.0);
            QCOMPARE(uses(), 10.0);
            // Each admission's charge and its one return.
            QCOMPARE(field("SELECT COUNT(*) FROM HY_Cardio").toInt(), c.boardFirst ? 4 : 2);
            QCOMPARE(visitFlag(vou, "isCancel"), QStringLiteral("y"));
            QCOMPARE(bandStatus("W01"), QStringLiteral("KX"));
        }
    }

    // A cancelled admission gives its charge back to the card it was taken from, in the unit it
    // was taken in, once, whichever card the bill carries after a locker was rented for it: card
    // A (stored value, count or period; fee 15 or one use) is admitted on W01, then a locker
    // (rent 7) is paid by A itself or by another card (S stored value, C count, P period), then
    // the visit is cancelled on the board (开单取消) or on the entry list (删除). Every card
    // starts at 100 and 10 uses.
    void entryChargeBackToTheCardCharged() {
        // Three admission kinds, five locker payers and two ways of cancelling give 30 runs, each
        // on its own fixture.
        const QList<std::pair<QString, QString>> admitted{
            {"stored value", "1"}, {"count", "2"}, {"period", "3"}};
        const QList<std::pair<QString, QString>> lockers{{"no locker", ""},
                                                         {"locker paid by A", "A"},
                                                         {"locker paid by stored-value S", "S"},
                                                         {"locker paid by count C", "C"},
                                                         {"locker paid by period P", "P"}};
        for (const auto& [kindName, kind] : admitted) {
            for (const auto& [lockerName, payer] : lockers) {
                for (const bool onBoard : {true, false}) {
                    const QString name =
                        QStringLiteral("%1 admission, %2, %3")
                            .arg(kindName, lockerName, onBoard ? "开单取消" : "会员入场's 删除");
                    DeskFixture desk;
                    // A takes the kind under test, while S, C and P keep fixed kinds.
                    for (const auto& [card, cardKind] :
                         {std::pair{"A", kind}, std::pair{"S", QString("1")},
                          std::pair{"C", QString("2")}, std::pair{"P", QString("3")}}) {
                        Member m{card};
                        m.kind = cardKind;
                        DeskFixture::addMember(m);
                    }
                    AdmissionInput in = DeskFixture::input("A", 15, 1);
                    in.wristbandRequired = true;
                    in.wristband = "W01";
                    const AdmissionResult admittedVisit = admitMember(in);
                    QVERIFY2(admittedVisit.ok(), qPrintable(name));
                    const QString vou = admittedVisit.vouCode;
                    // The rental is taken into the bill, which moves the visit's CardCode to the
                    // payer, as checked below.
                    if (!payer.isEmpty()) {
                        RentalInput rent;
                        rent.ChuWuGuiCode = "L01";
                        rent.CardCode = payer;
                        // The payer's own card kind goes onto the rental.
                        rent.MemberType = field(
                            "SELECT MemberType FROM HY_Member WHERE CardCode = :c", {{"c", payer}});
                        rent.CardTypeCode = "01";
                        rent.BegDate = rent.EndDate = DeskFixture::today();
                        rent.HireType = "LZ";
                        rent.rent = 7;
                        rent.opvouCode = vou;
                        rent.takeIntoBill = true;
                        rent.BanCiCode = "01";
                        const DeskOutcome rented = frontdesk::rentLocker(rent);
                        QVERIFY2(rented.ok(), qPrintable(name + ": " + rented.message()));
                        QCOMPARE(visitFlag(vou, "CardCode"), payer);
                    }
                    const auto cancel = [&]() -> QString {
                        if (onBoard) {
                            const DeskOutcome r = cancelBill(vou, "W01", "", "02");
                            return r.ok() ? QString() : r.message();
                        }
                        const CancelEntryResult r = cancelEntry({vou, "boss", "", "02"});
                        return r.ok() ? QString() : r.message();
                    };
                    const QString refused = cancel();
                    QVERIFY2(refused.isEmpty(), qPrintable(name + ": " + refused));
                    QCOMPARE(visitFlag(vou, "isCancel"), QStringLiteral("y"));
                    // The other cancellation finds the visit closed and gives nothing more.
                    if (onBoard)
                        QCOMPARE(cancelEntry({vou, "boss", "", "02"}).refusalText(),
                                 billNoLongerOpenText());
                    else
                        QCOMPARE(cancelBill(vou, "W01", "", "02").refusalText(), billClosedText());

                    const auto card = [](const QString& code) {
                        return QStringLiteral("%1 %2")
                            .arg(field("SELECT CardYuE FROM HY_Member WHERE CardCode = :c",
                                       {{"c", code}})
                                     .toDouble())
                            .arg(field("SELECT CardTime FROM HY_Member WHERE CardCode = :c",
                                       {{"c", code}})
                                     .toDouble());
                    };
                    // Only the rent stays taken, from the card that paid it.
                    for (const QString code : {"A", "S", "C", "P"}) {
                        // Each payer, whatever its kind, ends at 93 and 10 uses (100 less the rent
                        // of 7). Every other card, A included when it did not pay, is back at 100
                        // and 10.
                        const QString expected =
                            QStringLiteral("%1 10").arg(code == payer ? 93 : 100);
                        QVERIFY2(card(code) == expected,
                                 qPrintable(QStringLiteral("%1: card %2 holds %3, expected %4")
                                                .arg(name, code, card(code), expected)));
                    }
                    const auto back = db::firstRow(
                        "SELECT CardCode, MemberType, Memo, AddMoney, AddTime, lvouCode FROM "
                        "HY_Cardio WHERE Memo LIKE '刷卡入场取消%'");
                    // One refund row for stored-value and count admissions, none for a period
                    // card.
                    QCOMPARE(field("SELECT COUNT(*) FROM HY_Cardio WHERE Memo LIKE "
                                   "'刷卡入场取消%'")
                                 .toInt(),
                             kind == "3" ? 0 : 1);
                    if (kind == "3")
                        continue;
                    QVERIFY2(back, qPrintable(name));
                    // The refund goes to A even when the bill now carries the payer's card.
                    QCOMPARE(back->value("CardCode").toString(), QStringLiteral("A"));
                    QCOMPARE(back->value("MemberType").toString(), kind);
                    QCOMPARE(back->value("lvouCode").toString(), vou);
                    QCOMPARE(back->value("Memo").toString(),
                             kind == "1" ? QStringLiteral("刷卡入场取消返还金额")
                                         : QStringLiteral("刷卡入场取消返还次数"));
                    // Stored value gets 15 in money back and a count card gets 1 use, never both.
                    QCOMPARE(back->value("AddMoney").toDouble(), kind == "1" ? 15.0 : 0.0);
                    QCOMPARE(back->value("AddTime").toDouble(), kind == "2" ? 1.0 : 0.0);
                }
            }
        }
    }

    // Leaving by card closes a visit and frees what it holds, depending on the locker setting.
    void leaveByCardCases() {
        DeskFixture desk;
        // With isChuWuGuiSetKX at "2", leaving frees the visit's locker; the part at the end, with
        // "1", keeps it.
        desk.setLocal("isChuWuGuiSetKX", "2");
        DeskFixture::addMember(Member{"ABC1", "CHIPA"});
        DeskFixture::addMember(Member{"C2"});
        DeskFixture::addMember(Member{"C3"});
        // ABC1 holds W01, L01 (its own rental plus a locker of another bill), V01.
        addVisit("KD1", "ABC1", "W01", "L01", "V01");
        rentLocker("CW1", "L01", "KD1", "KD1");
        // CW2 rents L02 for KD1 while Bas_ChuWuGui shows KD-OTHER holding it.
        rentLocker("CW2", "L02", "KD-OTHER", "KD1");
        addVisit("KD2", "C2", "W02");
        addLine("XD1", "KD2", "n", "n"); // unpaid
        QVERIFY(anyVisitMayLeaveByCard());

        // An empty card box is refused with the failure sound.
        LeaveResult r = leaveByCard({"", true, "admin"});
        QCOMPARE(r.refusalText(), QStringLiteral("请刷卡..."));
        QCOMPARE(r.sound, LeaveResult::Sound::Failure);
        // A card whose visit has an unpaid line is answered as not inside, without a sound.
        r = leaveByCard({"C2", true, "admin"});
        QCOMPARE(r.refusalText(), QStringLiteral("会员卡号[C2]未入场或有消费未结账,请查证"));
        QCOMPARE(r.sound, LeaveResult::Sound::None);
        QVERIFY(!r.left);
        // A text with quotes is matched literally and finds no visit.
        r = leaveByCard({"' or 1=1 --", true, "admin"});
        QVERIFY(!r.left);
        // Surrounding spaces are ignored: " ABC1 " finds ABC1's visit.
        r = leaveByCard({" ABC1 ", true, "admin"});
        QVERIFY(r.left);
        QCOMPARE(r.hint, QStringLiteral("会员卡号[ABC1]刷卡离场成功"));
        QCOMPARE(r.sound, LeaveResult::Sound::Success);
        // Leaving marks the visit left and checked out and stamps LCDateTime. It also frees the
        // wristband, the venue and L01, clearing both holders.
        QCOMPARE(visitFlag("KD1", "isLC"), QStringLiteral("y"));
        QCOMPARE(visitFlag("KD1", "isCheckOut"), QStringLiteral("y"));
        QVERIFY(!db::scalar("SELECT LCDateTime FROM SY_OpenOrder WHERE vouCode = 'KD1'").isNull());
        QCOMPARE(bandStatus("W01"), QStringLiteral("KX"));
        QCOMPARE(field("SELECT Status FROM Bas_ChangDi"), QStringLiteral("KX"));
        QCOMPARE(field("SELECT vouCode FROM Bas_ChangDi"), QString());
        QCOMPARE(field("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L01'"),
                 QStringLiteral("KX"));
        QCOMPARE(field("SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L01'"), QString());
        // The locker of another bill is kept; both rentals of the visit are closed.
        QCOMPARE(field("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L02'"),
                 QStringLiteral("LZ"));
        // Both of KD1's rentals are closed by admin with opvouCode emptied, CW2 included, even
        // though L02 stays rented.
        QCOMPARE(field("SELECT COUNT(*) FROM SY_ChuWu WHERE shUser = 'admin' AND opvouCode = ''")
                     .toInt(),
                 2);
        // Left already: not found again.
        QVERIFY(!leaveByCard({"ABC1", true, "admin"}).left);

        // With lockers freed at checkout the locker stays rented; a chip number finds it.
        desk.setLocal("isChuWuGuiSetKX", "1");
        // KD3 holds only L01, with no wristband.
        addVisit("KD3", "C3", "", "L01");
        rentLocker("CW3", "L01", "KD3", "KD3");
        db::execute("UPDATE HY_Member SET ChipCode = 'chip3' WHERE CardCode = 'C3'");
        r = leaveByCard({"chip3", false, "admin"});
        QVERIFY(r.left);
        QCOMPARE(field("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L01'"),
                 QStringLiteral("LZ"));
        // The kept rental keeps its bill reference.
        QCOMPARE(field("SELECT opvouCode FROM SY_ChuWu WHERE vouCode = 'CW3'"),
                 QStringLiteral("KD3"));
    }

    // A typed number finds only the visit whose number it is, letter case included, also where
    // two visits would match: by card (a card number before a chip number) and by code (a
    // wristband before a venue).
    void leavingComparesNumbersExactly() {
        DeskFixture desk;
        // M2's chip number "cd1" differs from card CD1 only in letter case, and so do cards CD2
        // and cd2.
        DeskFixture::addMember(Member{"CD1", "CHIP-1"});
        DeskFixture::addMember(Member{"M2", "cd1"});
        DeskFixture::addMember(Member{"CD2"});
        DeskFixture::addMember(Member{"cd2"});
        addVisit("KD1", "CD1", "W01");
        addVisit("KD2", "M2", "W02");
        addVisit("KD3", "CD2", "W03");
        addVisit("KD4", "cd2", "W04");
        // KD5 is a checked-out walk-in on W05, and KD6 a checked-out venue party (type CD) on
        // venue "w05".
        addVisit("KD5", "", "W05", "", "", "y");
        addVisit("KD6", "", "", "", "w05", "y", "CD");
        struct Step {
            const char* typed;
            bool byCard;
            const char* leaves; // empty: no visit leaves
        };
        // "cd1" by card finds M2 by its chip, not CD1, and "Cd1" matches nothing. "cd2" finds card
        // cd2's KD4. By code, "w05" finds the venue visit KD6, not wristband W05, and "W05" finds
        // KD5. "w05" again finds nothing, since KD6 has already left.
        const Step steps[] = {
            {"cd1", true, "KD2"}, // the chip cd1, not the card CD1
            {"Cd1", true, ""},     {"cd2", true, "KD4"}, {"w05", false, "KD6"}, // the venue
            {"W05", false, "KD5"}, {"w05", false, ""},
        };
        QStringList left;
        for (const Step& s : steps) {
            const LeaveResult r = s.byCard ? leaveByCard({s.typed, true, "admin"})
                                           : leaveByTypedCode({s.typed, true, "admin"});
            // An empty expected visit number means the step must leave nothing.
            QVERIFY2(r.left == (*s.leaves != 0), s.typed);
            if (r.left) {
                QCOMPARE(r.vouCode, QString::fromLatin1(s.leaves));
                left << r.vouCode;
            }
            // After each step the left visits must be exactly those expected so far, so no other
            // visit was closed along the way.
            QStringList now;
            db::Sql q("SELECT vouCode FROM SY_OpenOrder WHERE isLC = 'y' ORDER BY vouCode");
            q.exec();
            while (q.next())
                now << q.value(0).toString();
            left.sort();
            QCOMPARE(now, left);
        }
        // The cards that did not leave keep their wristbands.
        QCOMPARE(bandStatus("W01"), QStringLiteral("ZY"));
        QCOMPARE(bandStatus("W03"), QStringLiteral("ZY"));
        // W02 was freed when KD2 left by chip number.
        QCOMPARE(bandStatus("W02"), QStringLiteral("KX"));
    }

    void notYetLeft() {
        DeskFixture desk;
        // A walk-in guest (no card) on W01 with locker L01, checked out; a member on W02 not
        // checked out; a venue party on V01, checked out; a shop sale.
        addVisit("KD1", "", "W01", "L01", "", "y");
        rentLocker("CW1", "L01", "KD1", "KD1");
        addVisit("KD2", "C2", "W02");
        addVisit("KD3", "", "", "", "V01", "y", "CD");
        addVisit("CS1", "", "W03", "", "", "y", "CS");

        // Typed code.
        LeaveResult r = leaveByTypedCode({"", true, "admin"});
        // An empty code is refused with the failure sound.
        QCOMPARE(r.refusalText(), QStringLiteral("请输入手牌号/场地..."));
        QCOMPARE(r.sound, LeaveResult::Sound::Failure);
        // An unknown code gives no text and no sound.
        r = leaveByTypedCode({"W99", true, "admin"});
        QVERIFY(r.text().isEmpty());
        QCOMPARE(r.sound, LeaveResult::Sound::None);
        r = leaveByTypedCode({"W03", true, "admin"}); // the shop sale is not on the list
        QVERIFY(r.text().isEmpty());
        // A visit that is not checked out is refused.
        r = leaveByTypedCode({"W02", true, "admin"});
        QCOMPARE(r.refusalText(), QStringLiteral("此单还未结账,请先结账"));
        QCOMPARE(r.sound, LeaveResult::Sound::Failure);
        r = leaveByTypedCode({"W01", true, "admin"});
        QVERIFY(r.left);
        QCOMPARE(r.hint, QStringLiteral("[W01]离场成功"));
        QCOMPARE(visitFlag("KD1", "isLC"), QStringLiteral("y"));
        QVERIFY(!db::scalar("SELECT LCDateTime FROM SY_OpenOrder WHERE vouCode = 'KD1'").isNull());
        QCOMPARE(field("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L01'"),
                 QStringLiteral("KX"));
        // The locker is freed and the rental's opvouCode emptied.
        QCOMPARE(field("SELECT opvouCode FROM SY_ChuWu"), QString());
        QCOMPARE(bandStatus("W01"), QStringLiteral("ZY")); // left to checkout

        // Single leave: refused before checkout, then by venue code... by the page's row.
        QCOMPARE(leaveVisit({"KD2", true, "admin"}).refusalText(),
                 QStringLiteral("此单还未结账,请先结账"));
        QCOMPARE(visitFlag("KD2", "isLC"), QStringLiteral("n"));
        // The single leave by row refuses KD2 before checkout, as the typed code did, and the
        // checked-out venue party KD3 leaves by its row.
        r = leaveVisit({"KD3", true, "admin"});
        QVERIFY(r.left);
        QCOMPARE(r.hint, QStringLiteral("客人离场成功"));
        // 离场 and 清场 do not know when the guest really left: the leaving time stays unset.
        QVERIFY(db::scalar("SELECT LCDateTime FROM SY_OpenOrder WHERE vouCode = 'KD3'").isNull());
        QCOMPARE(field("SELECT Status FROM Bas_ChangDi"), QStringLiteral("ZY")); // venues untouched
        QVERIFY(!leaveVisit({"KD3", true, "admin"}).left);                       // no second leave
    }

    // Single leave of a checked-out visit holding W01 and locker L01, once freeing the locker and
    // once keeping it.
    void singleLeaveLockerSetting() {
        struct Case {
            const char* name;
            bool freeLocker;
            QString lockerAfter;
            QString closedBy;
        };
        // The second field of leaveVisit's input decides the locker. True frees L01 and closes the
        // rental as admin; false keeps L01 rented and leaves the rental without a closing user. In
        // both cases Bas_ChuWuGui keeps KD1 as holder and the wristband is freed.
        const QList<Case> cases{{"isJZCWGKX 'n' frees", true, "KX", "admin"},
                                {"isJZCWGKX 'y' keeps", false, "LZ", ""}};
        for (const Case& c : cases) {
            DeskFixture desk;
            addVisit("KD1", "C1", "W01", "L01", "", "y");
            rentLocker("CW1", "L01", "KD1", "KD1");
            QVERIFY(leaveVisit({"KD1", c.freeLocker, "admin"}).left);
            QCOMPARE(field("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L01'"),
                     c.lockerAfter);
            QCOMPARE(field("SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'L01'"),
                     QStringLiteral("KD1"));
            // COALESCE turns a null shUser into the empty text expected in the kept case.
            QCOMPARE(field("SELECT COALESCE(shUser, '') FROM SY_ChuWu"), c.closedBy);
            QCOMPARE(field("SELECT opvouCode FROM SY_ChuWu"), QStringLiteral("KD1"));
            QCOMPARE(bandStatus("W01"), QStringLiteral("KX"));
        }
    }

    // Releases never free what another bill holds now.
    void releasesRespectOtherBills() {
        DeskFixture desk;
        // KD1 takes W01 and V01, then KD2 is given W01 and the venue's holder becomes KD2, so KD2
        // now holds both.
        addVisit("KD1", "", "W01", "", "V01", "y");
        addVisit("KD2", "", "", "", "", "n");
        db::execute("UPDATE SY_OpenOrder SET ShouPaiCode = 'W01' WHERE vouCode = 'KD2'");
        db::execute("UPDATE Bas_ChangDi SET vouCode = 'KD2'");
        // Freeing for KD1 changes nothing and returns 0, because KD2 holds both; for KD2 each call
        // returns 1.
        QCOMPARE(freeWristband("W01", "KD1"), 0);
        QCOMPARE(freeVenue("V01", "KD1"), 0);
        QCOMPARE(freeWristband("W01", "KD2"), 1);
        QCOMPARE(freeVenue("V01", "KD2"), 1);
        QCOMPARE(freeWristband("W04", "KD1"), 0); // not in use
    }
};

QTEST_MAIN(TstDeskLeaving)
#include "tst_desk_leaving.moc"
