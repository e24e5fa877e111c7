/*
 * Builds one INSERT for each seeded row from the header's test structs. Each seeding function
 * fills a Row column by column, skipping optional fields left empty. Row then writes the statement
 * with one named placeholder per column and binds the collected values through db::execute.
 * Members, card types and both recharge-tier tables go through the same Row, so the column order
 * follows the order of the set() calls.
 */
#include "support/MemberSeed.h"

#include "db/Dialect.h"
#include "db/Sql.h"

#include <QStringList>
#include <QVariantMap>

namespace vadu::test {

namespace {

// Column names and their bound values for one INSERT; unset optional columns are left out.
class Row {
public:
    // A column set again keeps its place and takes the later value.
    void set(const QString& column, const QVariant& value) {
        // columns_ keeps the statement's column order and binds_ holds the values by name. Only
        // the first set of a column appends it, so a later set replaces the value without moving
        // the column.
        if (!binds_.contains(column))
            columns_ << column;
        binds_.insert(column, value);
    }
    void set(const char* column, const QVariant& value) { set(QLatin1String(column), value); }
    // An empty optional adds neither a column nor a bind, so the table's default or NULL applies
    // to it.
    template <typename T> void set(const char* column, const std::optional<T>& value) {
        if (value)
            set(column, toDb(*value));
    }
    void insertInto(const char* table) const {
        QStringList placeholders;
        for (const QString& c : columns_)
            placeholders << QLatin1Char(':') + c;
        db::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(table), columns_.join(QLatin1String(", ")),
                             placeholders.join(QLatin1String(", "))),
                    binds_);
    }

private:
    // The non-template overloads below win for QDate and QDateTime and send them through the db
    // layer's conversions; any other type is wrapped unchanged.
    template <typename T> static QVariant toDb(const T& value) {
        return QVariant::fromValue(value);
    }
    static QVariant toDb(const QDate& value) { return db::toDbDate(value); }
    static QVariant toDb(const QDateTime& value) { return db::toDbDateTime(value); }

    QStringList columns_;
    QVariantMap binds_;
};

// Writes one row per tier into a tier table whose rate and amount column names differ by table; an
// empty list writes nothing.
void seedTiers(const char* table, const char* rateColumn, const char* moneyColumn,
               const QString& cardType, std::initializer_list<TopUpTier> tiers) {
    for (const TopUpTier& t : tiers) {
        Row row;
        row.set("CardTypeCode", cardType);
        row.set("TopUpMoney", t.TopUpMoney);
        row.set(rateColumn, t.Rate);
        row.set(moneyColumn, t.Money);
        row.insertInto(table);
    }
}

} // namespace

void seedMember(const MemberSeed& m) {
    Row row;
    row.set("CardCode", m.CardCode);
    // Required columns get defaults when left empty: the chip code falls back to the card code,
    // and the name to 会员 plus the card code, so card A001 gives 会员A001.
    row.set("ChipCode", m.ChipCode.isEmpty() ? m.CardCode : m.ChipCode);
    row.set("MemberType", m.MemberType);
    row.set("CardTypeCode", m.CardTypeCode);
    row.set("MemberName",
            m.MemberName.isEmpty() ? QStringLiteral("会员") + m.CardCode : m.MemberName);
    row.set("CardPwd", m.CardPwd);
    row.set("CardStatus", m.CardStatus);
    row.set("CardYuE", m.CardYuE);
    row.set("CardTime", m.CardTime);
    row.set("CardJiFen", m.CardJiFen);
    row.set("CZMoneyTotal", m.CZMoneyTotal);
    row.set("XFMoneyTotal", m.XFMoneyTotal);
    row.set("CZTimeTotal", m.CZTimeTotal);
    row.set("XFTimeTotal", m.XFTimeTotal);
    row.set("JiFenTotal", m.JiFenTotal);
    row.set("CardShipFree", m.CardShipFree);
    row.set("ShipFreeTotal", m.ShipFreeTotal);
    row.set("isOverdraft", m.isOverdraft);
    row.set("Overdraft", m.Overdraft);
    row.set("FkDate", m.FkDate);
    row.set("CardStartDate", m.CardStartDate);
    row.set("CardEndDate", m.CardEndDate);
    row.set("ConsultantPnl", m.ConsultantPnl);
    row.set("TrainerPnl", m.TrainerPnl);
    row.set("SalePnl", m.SalePnl);
    row.set("Sex", m.Sex);
    row.set("Birthday", m.Birthday);
    row.set("Certificate_ID", m.Certificate_ID);
    row.set("IDNumber", m.IDNumber);
    row.set("Mobile", m.Mobile);
    row.set("HJAddress", m.HJAddress);
    row.set("MaritalStatus", m.MaritalStatus);
    row.set("CreateUser", m.CreateUser);
    row.set("CreateDateTime", m.CreateDateTime);
    // Set last, so an entry here replaces the value of a field of the same name and keeps that
    // column where it already stood.
    for (auto it = m.OtherColumns.cbegin(); it != m.OtherColumns.cend(); ++it)
        row.set(it.key(), it.value());
    row.insertInto("HY_Member");
}

void seedMembers(std::initializer_list<MemberSeed> members) {
    for (const MemberSeed& m : members)
        seedMember(m);
}

void seedCardType(const CardTypeSeed& t) {
    Row row;
    row.set("CardTypeCode", t.CardTypeCode);
    row.set("CardTypeName", t.CardTypeName);
    row.set("DiscountRate", t.DiscountRate);
    row.set("ValidMonths", t.ValidMonths);
    row.set("isTopUpTc", t.isTopUpTc);
    row.set("isItemTypeDiscount", t.isItemTypeDiscount);
    row.set("isItemPrice", t.isItemPrice);
    row.set("OrderID", t.OrderID);
    row.set("isStop", t.isStop);
    row.insertInto("HY_CardType");
}

void seedCardTypes(std::initializer_list<CardTypeSeed> types) {
    for (const CardTypeSeed& t : types)
        seedCardType(t);
}

void seedTopUpGifts(const QString& cardType, std::initializer_list<TopUpTier> tiers) {
    seedTiers("HY_CardTypeTopUpGive", "GiveRate", "GiveMoney", cardType, tiers);
}

void seedTopUpCommissions(const QString& cardType, std::initializer_list<TopUpTier> tiers) {
    seedTiers("HY_CardTypeTopUpTc", "TcRate", "TcMoney", cardType, tiers);
}

} // namespace vadu::test
