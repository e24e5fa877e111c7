/*
 * Sets up a front desk on a fresh database for admission tests. db_ is built before dm_, and
 * clock_ after both, before the constructor body logs in, opens the workstation's configuration
 * and seeds card, wristband, locker, venue and reason rows. Static helpers run SQL, change
 * settings and add members from a Member record with defaults. They also build admission input and
 * run the check-then-admit path, turning each outcome into one string for easy comparison.
 */
#pragma once

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "frontdesk/operations/Admission.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QString>
#include <memory>

namespace vadu::test {

// A club's front desk on a fresh database: user "admin" logged in on workstation DESK1, card
// type "01" (12 months), wristbands W01..W05 (W04 stopped, W05 'XP'), lockers L01 and L02,
// venue V01, cancellation reasons, and the clock at 2026-05-10 10:00.
class DeskFixture {
public:
    static QDate today() { return QDate(2026, 5, 10); }

    // The clock is fixed at 10:00 on today().
    DeskFixture() : clock_(QDateTime(today(), QTime(10, 0))) {
        dm_.openLogin(QStringLiteral("admin"));
        // The workstation row is created only if it is missing, then opened, so setLocal changes
        // DESK1's values.
        db::insertLocalConfigIfMissing(QStringLiteral("DESK1"));
        dm_.openLocalConfig(QStringLiteral("DESK1"));
        seedCardType(
            {.CardTypeCode = "01", .CardTypeName = "金卡", .ValidMonths = 12, .OrderID = 1});
        run("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName) VALUES ('01', '男宾')");
        run("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, ShouPaiChipCode, "
            "isStop, Status) VALUES ('W01', '01', '1号手牌', 'CHIPW01', 'n', 'KX'), "
            "('W02', '01', '2号手牌', NULL, 'n', 'KX'), ('W03', '01', '3号手牌', NULL, 'n', 'KX'), "
            "('W04', '01', '4号手牌', NULL, 'y', 'KX'), ('W05', '01', '5号手牌', NULL, 'n', 'XP')");
        run("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName) VALUES ('01', "
            "'大柜')");
        run("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, Status, "
            "vouCode) VALUES ('L01', '01', '1号柜', 'KX', ''), ('L02', '01', '2号柜', 'KX', '')");
        run("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName) VALUES ('01', '球场')");
        run("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, Status, vouCode) "
            "VALUES ('V01', '01', '1号场', 'KX', '')");
        run("INSERT INTO Sp_Reason (ReasonCode, ReasonName, ReasonType, OrderID) VALUES "
            "('01', '刷错卡', '2', 1)");
    }

    static void run(const char* sql) { db::execute(QString::fromUtf8(sql)); }

    // Only changes an existing setting: an unknown code matches no row, and the UPDATE changes
    // nothing.
    static void setIni(const QString& code, const QString& value) {
        db::execute(QStringLiteral("UPDATE Sys_iniSet SET iniValue = :v WHERE iniCode = :c"),
                    {{"v", value}, {"c", code}});
    }
    void setLocal(const QString& field, const QString& value) {
        dm_.setLocalConfigValue(field, value);
    }

    // The defaults describe an active member with a balance of 100 and 10 uses, no overdraft, and
    // a validity range that contains today().
    struct Member {
        QString card, chip;
        QString kind = QStringLiteral("1");
        double balance = 100, uses = 10;
        QDate end = QDate(2027, 1, 1);
        QDate start = QDate(2026, 1, 1);
        QString status = QStringLiteral("1");
        QString overdraft = QStringLiteral("n");
        double limit = 0;
        QString passwordHash;
    };
    static void addMember(const Member& m) {
        // With no chip given, the chip code is "X-" plus the card, so card 1001 gets X-1001 and
        // distinct cards get distinct chips.
        seedMember({.CardCode = m.card,
                    .ChipCode = m.chip.isEmpty() ? QStringLiteral("X-") + m.card : m.chip,
                    .MemberType = m.kind,
                    .CardPwd = m.passwordHash,
                    .CardStatus = m.status,
                    .CardYuE = m.balance,
                    .CardTime = m.uses,
                    .CardJiFen = 5,
                    .XFMoneyTotal = 0,
                    .XFTimeTotal = 0,
                    .isOverdraft = m.overdraft,
                    .Overdraft = m.limit,
                    .CardStartDate = m.start, // an invalid date is written as NULL
                    .CardEndDate = m.end});
    }

    // The input of an admission as the admission page gathers it with the given settings.
    static frontdesk::AdmissionInput input(const QString& card, double fee = 0, double uses = 1) {
        frontdesk::AdmissionInput in;
        in.cardText = card;
        in.entryFee = fee;
        // The fee text is the number as text: 0 gives "0", and 12.5 gives "12.5".
        in.entryFeeText = QString::number(fee);
        in.entryUses = uses;
        in.businessDate = today();
        // Shift 01 on DESK1 by admin, matching the login and workstation the constructor opened.
        in.shiftCode = QStringLiteral("01");
        in.machineName = QStringLiteral("DESK1");
        in.userId = QStringLiteral("admin");
        return in;
    }

    // check, then admit with the prompts' answers (what the page does).
    static QString admit(frontdesk::AdmissionInput in) {
        // Each outcome becomes one string: the check's refusal text, "database error: " plus a
        // message for a returned or thrown database error, "ok:" plus the voucher code, or the
        // admission's own refusal text.
        try {
            const frontdesk::AdmissionCheck check = frontdesk::checkAdmission(in);
            // A refused check returns before anything is admitted.
            if (check.refused())
                return check.refusalText();
            const frontdesk::AdmissionResult r = frontdesk::admitMember(in);
            if (!r.error.isEmpty())
                return QStringLiteral("database error: ") + r.error;
            return r.ok() ? QStringLiteral("ok:") + r.vouCode : r.refusalText();
        } catch (const db::DbError& e) {
            return QStringLiteral("database error: ") + e.message();
        }
    }

    static QVariant value(const QString& sql, const QVariantMap& binds = {}) {
        return db::scalar(sql, binds);
    }

    TestDatabase& database() { return db_; }
    FixedClock& clock() { return clock_; }

private:
    TestDatabase db_;
    TPubDM dm_;
    FixedClock clock_;
};

} // namespace vadu::test
