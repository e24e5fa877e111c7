/*
 * Seeds what the private-teaching purchase tests start from and builds their inputs: a card type,
 * trainers, member cards whose passwords are stored only as hashes, and a PurchaseInput on a fixed
 * date and shift. cardValue reads one member column back.
 */
#pragma once

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "orderdesk/privateteach/PurchaseOperations.h"
#include "support/MemberSeed.h"

#include <QDate>
#include <QString>

namespace vadu::test {

// Trainers HR0001 (price 120) and HR0002 (price 80), a staff member HR0009 who is no
// trainer, card type "01", user "admin" logged in.
inline void seedTrainers() {
    // HR0009 has isTrainer 'n' and a NULL TrainerPrice, so a purchase naming it points at a staff
    // row that is not a trainer.
    seedCardType({.CardTypeCode = "01", .CardTypeName = "金卡"});
    db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isTrainer, "
                "TrainerPrice) VALUES ('HR0001', '王教练', '01', '01', 'y', 120), "
                "('HR0002', '李教练', '01', '01', 'y', 80), "
                "('HR0009', '张会计', '01', '01', 'n', NULL)");
}

struct Card {
    QString code;
    double balance = 0;
    QString kind = QStringLiteral("1");
    QString overdraft = QStringLiteral("n");
    double limit = 0;
    QString status = QStringLiteral("1");
    QString password; // in clear; stored hashed
};

inline void addCard(const Card& c) {
    // Each card gets chip "CHIP-" plus its code, so C1 reads as CHIP-C1. It starts with 10 points,
    // both current and total, and no spending, and its clear password is hashed by
    // PasswordHash::make before storing.
    seedMember({.CardCode = c.code,
                .ChipCode = QStringLiteral("CHIP-") + c.code,
                .MemberType = c.kind,
                .CardPwd = db::PasswordHash::make(c.password, 1000),
                .CardStatus = c.status,
                .CardYuE = c.balance,
                .CardJiFen = 10,
                .XFMoneyTotal = 0,
                .JiFenTotal = 10,
                .isOverdraft = c.overdraft,
                .Overdraft = c.limit});
}

// Only card, price, hours, gift hours and trainer vary. Date and shift "01" are fixed; gift
// defaults to 0 and the trainer to HR0001.
inline orderdesk::PurchaseInput purchase(const QString& card, double price, double hours,
                                         double gift = 0, const QString& pnl = "HR0001") {
    orderdesk::PurchaseInput in;
    in.vouDate = QDate(2026, 12, 12);
    in.CardCode = card;
    in.pnl = pnl;
    in.Price = price;
    in.Number = hours;
    in.GiveNumber = gift;
    in.BanCiCode = QStringLiteral("01");
    return in;
}

// The column name is spliced into the text because only values can be bound; the card code is
// bound as :c.
inline double cardValue(const QString& card, const char* column) {
    return db::scalar(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = :c")
                          .arg(QLatin1String(column)),
                      {{"c", card}})
        .toDouble();
}

} // namespace vadu::test
