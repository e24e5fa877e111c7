#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <optional>

namespace vadu::test {

// One HY_Member row for a test, named by column and filled with designated initialisers:
//   seedMember({.CardCode = "A001", .CardStatus = "1", .CardYuE = 100});
// The columns the table requires have defaults (chip number = card number, stored-value kind,
// card type '01', name "会员" + card number); every other column is written only when it is
// set and stays NULL otherwise, as a row inserted with a shorter column list would.
struct MemberSeed {
    QString CardCode;
    QString ChipCode;         // empty: the card number
    QString MemberType = "1"; // 1 stored value, 2 count, 3 period
    QString CardTypeCode = "01";
    QString MemberName; // empty: "会员" + card number
    std::optional<QString> CardPwd;
    std::optional<QString> CardStatus; // 1 normal, 2 frozen, 3 lost
    std::optional<double> CardYuE;
    std::optional<double> CardTime;
    std::optional<double> CardJiFen;
    std::optional<double> CZMoneyTotal;
    std::optional<double> XFMoneyTotal;
    std::optional<double> CZTimeTotal;
    std::optional<double> XFTimeTotal;
    std::optional<double> JiFenTotal;
    std::optional<double> CardShipFree;
    std::optional<double> ShipFreeTotal;
    std::optional<QString> isOverdraft;
    std::optional<double> Overdraft;
    std::optional<QDate> FkDate;
    std::optional<QDate> CardStartDate;
    std::optional<QDate> CardEndDate;
    std::optional<QString> ConsultantPnl;
    std::optional<QString> TrainerPnl;
    std::optional<QString> SalePnl;
    std::optional<QString> Sex;
    std::optional<QDate> Birthday;
    std::optional<QString> Certificate_ID;
    std::optional<QString> IDNumber;
    std::optional<QString> Mobile;
    std::optional<QString> HJAddress;
    std::optional<QString> MaritalStatus;
    std::optional<QString> CreateUser;
    std::optional<QDateTime> CreateDateTime;
    // Further columns by name (values as the database takes them), for a test that picks
    // the column at run time; a column named here replaces the field of the same name.
    QVariantMap OtherColumns;
};

// Inserts the member through the db layer, every value bound.
void seedMember(const MemberSeed& member);
void seedMembers(std::initializer_list<MemberSeed> members);

// One HY_CardType row; unset columns take the table's defaults.
struct CardTypeSeed {
    QString CardTypeCode;
    QString CardTypeName;
    std::optional<double> DiscountRate;
    std::optional<double> ValidMonths;
    std::optional<QString> isTopUpTc;
    std::optional<QString> isItemTypeDiscount;
    std::optional<QString> isItemPrice;
    std::optional<int> OrderID;
    std::optional<QString> isStop;
};

void seedCardType(const CardTypeSeed& type);
void seedCardTypes(std::initializer_list<CardTypeSeed> types);

// A recharge tier of a card type: the gift (HY_CardTypeTopUpGive: rate and amount given
// from TopUpMoney on) or the seller's commission (HY_CardTypeTopUpTc).
struct TopUpTier {
    double TopUpMoney = 0;
    double Rate = 0;
    double Money = 0;
};

void seedTopUpGifts(const QString& cardType, std::initializer_list<TopUpTier> tiers);
void seedTopUpCommissions(const QString& cardType, std::initializer_list<TopUpTier> tiers);

} // namespace vadu::test
