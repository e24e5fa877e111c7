/*
 * Validates, stores and deletes members, together with their picture row in HY_Photo and their
 * hobby rows in HY_AiHao. saveMember first runs checkMember outside any transaction; checkMember
 * normalises field spellings, trims codes and refuses in a fixed order. It then repeats the number
 * check inside runRefusable, locks a renumbered card's row before looking at its ledger, and
 * writes the member row, the picture row and the hobbies in that order. memberColumns limits what
 * the page may write, and cardMoneyColumns keeps balances out of edits. deleteMember follows the
 * same lock-then-ledger order as a posting.
 */
#include "members/operations/MemberSave.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace vadu::members {

using framework::Check;
using framework::Refusal;

namespace {

QString text(const QVariantMap& values, const char* column) {
    // A missing column gives empty text, so absent and blank fields are treated alike.
    return values.value(QString::fromLatin1(column)).toString().trimmed();
}

const QString kCardTaken = QStringLiteral("会员卡号已存在,请重新输入!");
const QString kChipTaken = QStringLiteral("卡芯号已存在,请重新输入!");

// A refusal in an information box that sends the operator to the member page's editor of
// `column` (named "edt" + column).
Refusal refusedAt(const QString& text, const char* column) {
    return Refusal::info(text, QStringLiteral("edt") + QLatin1String(column));
}

QString lockedText(const QString& card) {
    return QStringLiteral("会员卡号[%1]已有卡交易记录,不能修改卡号!").arg(card);
}

// Columns of HY_Member the page may write; lookup names of the view are never stored.
const QSet<QString>& memberColumns() {
    // Built once on first use; writeMemberRow drops any key outside this set.
    static const QSet<QString> columns = [] {
        QSet<QString> s;
        for (const char* c : {"CardCode",
                              "ChipCode",
                              "CardPwd",
                              "MemberType",
                              "CardTypeCode",
                              "CardStatus",
                              "MemberName",
                              "CardYuE",
                              "CardTime",
                              "CardJiFen",
                              "CZMoneyTotal",
                              "XFMoneyTotal",
                              "CZTimeTotal",
                              "XFTimeTotal",
                              "JiFenTotal",
                              "CardShipFree",
                              "ShipFreeTotal",
                              "isOverdraft",
                              "Overdraft",
                              "FkDate",
                              "CardStartDate",
                              "CardEndDate",
                              "LastXFDateTime",
                              "QXDateTime",
                              "SXDateTime",
                              "ConsultantPnl",
                              "TrainerPnl",
                              "SalePnl",
                              "Sex",
                              "Birthday",
                              "Certificate_ID",
                              "IDNumber",
                              "Country_ID",
                              "SF_Code",
                              "CS_Code",
                              "QY_Code",
                              "HJAddress",
                              "XJCountry_ID",
                              "XJSF_Code",
                              "XJCS_Code",
                              "XJQY_Code",
                              "XJAddress",
                              "MZ_Code",
                              "MaritalStatus",
                              "PoliticsStatus",
                              "Education_ID",
                              "SX",
                              "XZ",
                              "XX",
                              "ZJXYCode",
                              "ZYCode",
                              "ZWCode",
                              "SG",
                              "TZ",
                              "DianHua",
                              "DHFenJi",
                              "ChuanZhen",
                              "CZFenJi",
                              "Mobile",
                              "Email",
                              "QQ",
                              "WeiXin",
                              "WeiBo",
                              "ChePai",
                              "JJLLRXM",
                              "JJLLRGX",
                              "JJLLRDH",
                              "JJLLRDZ",
                              "HealthCardNumber",
                              "KQCardNumber",
                              "JSRCardNumber",
                              "Memo1",
                              "Memo2",
                              "CreateUser",
                              "CreateDateTime"})
            s.insert(QString::fromLatin1(c));
        return s;
    }();
    return columns;
}

// Columns of the card's money: set when a card is added, and afterwards moved only by the
// card postings (recharges, spending, transfers), each with its ledger row. An edit never
// writes them.
const QStringList& cardMoneyColumns() {
    // All of these are also members of memberColumns, so they pass the whitelist on insert and are
    // skipped only on edit.
    static const QStringList money{QStringLiteral("CardYuE"),      QStringLiteral("CardTime"),
                                   QStringLiteral("CardJiFen"),    QStringLiteral("CZMoneyTotal"),
                                   QStringLiteral("XFMoneyTotal"), QStringLiteral("CZTimeTotal"),
                                   QStringLiteral("XFTimeTotal"),  QStringLiteral("JiFenTotal"),
                                   QStringLiteral("CardShipFree"), QStringLiteral("ShipFreeTotal")};
    return money;
}

bool isCardMoneyColumn(const QString& column) {
    return cardMoneyColumns().contains(column);
}

// Field names as the member columns spell them (PostgreSQL reports them in lower case).
QVariantMap canonical(const QVariantMap& values) {
    // Lower-cased spelling maps to the member spelling, so "cardcode" becomes "CardCode"; a key
    // that is not a member column is kept as given and later skipped by writeMemberRow.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const QString& c : memberColumns())
            h.insert(c.toLower(), c);
        return h;
    }();
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.insert(names.value(it.key().toLower(), it.key()), it.value());
    return out;
}

// Codes are stored without surrounding blanks.
void trimCodes(QVariantMap& values) {
    for (const char* c : {"CardCode", "ChipCode", "CardTypeCode", "IDNumber", "Mobile"}) {
        const QString key = QString::fromLatin1(c);
        // A null value stays null rather than becoming empty text; only present, non-null values
        // are trimmed.
        if (values.contains(key) && !values.value(key).isNull())
            values[key] = values.value(key).toString().trimmed();
    }
}

// The chip number and card number each find one card: a chip number may match no other
// card's chip or card number, a card number no other card's chip number.
Check checkNumbers(const QString& card, const QString& chip, const QString& previousCard) {
    // One read of every other card whose card or chip number is one of the two numbers; on
    // edit the member's own row (by its card number as read) does not count.
    QString sql = QStringLiteral("SELECT CardCode, ChipCode FROM HY_Member WHERE (CardCode IN "
                                 "(:card, :chip) OR ChipCode IN (:card, :chip))");
    QVariantMap binds{{QStringLiteral("card"), card}, {QStringLiteral("chip"), chip}};
    // On insert previousCard is empty, so every card counts as another card.
    if (!previousCard.isEmpty()) {
        sql += QStringLiteral(" AND CardCode <> :old");
        binds.insert(QStringLiteral("old"), previousCard);
    }
    bool cardTaken = false, chipTaken = false, cardIsChip = false;
    db::Sql q(sql);
    q.bind(binds).exec();
    // All matching rows are read before any refusal, so the order of the refusals below decides
    // the message. For card "A1" and chip "C9", another row with ChipCode "A1" sets only
    // cardIsChip and gives the chip-taken text at the card editor.
    while (q.next()) {
        const QString otherCard = q.value(0).toString(), otherChip = q.value(1).toString();
        cardTaken = cardTaken || otherCard == card;
        chipTaken = chipTaken || otherChip == chip || otherCard == chip;
        cardIsChip = cardIsChip || otherChip == card;
    }
    if (cardTaken)
        return refusedAt(kCardTaken, "CardCode");
    if (chipTaken)
        return refusedAt(kChipTaken, "ChipCode");
    if (cardIsChip)
        return refusedAt(kChipTaken, "CardCode");
    return std::nullopt;
}

bool differs(const QVariant& a, const QVariant& b) {
    // Null and non-null count as equal when both render as empty text, so a cleared field that was
    // null is not written.
    if (a.isNull() != b.isNull())
        return !(a.toString().isEmpty() && b.toString().isEmpty());
    // Comparison is by text, so 1 and "1" are the same value.
    return a.toString() != b.toString();
}

void writeMemberRow(const MemberInput& input, const QString& previousCard) {
    QStringList columns;
    QVariantMap binds;
    for (auto it = input.values.cbegin(); it != input.values.cend(); ++it) {
        // CardPwd from the values is never written as given; a password is stored only through
        // newPassword, hashed.
        if (!memberColumns().contains(it.key()) || it.key() == QLatin1String("CardPwd"))
            continue;
        // An edit writes only changed, non-money columns, so a balance posted on another
        // workstation since the page was read is not overwritten.
        if (!input.inserting &&
            (isCardMoneyColumn(it.key()) || !differs(it.value(), input.original.value(it.key()))))
            continue;
        columns << it.key();
        binds.insert(QStringLiteral("v_") + it.key(), it.value());
    }
    // On edit this also adds CardPwd to the update when a new password was entered, even if
    // nothing else changed.
    if (input.newPassword) {
        columns << QStringLiteral("CardPwd");
        binds.insert(QStringLiteral("v_CardPwd"), db::PasswordHash::make(*input.newPassword));
    }
    if (input.inserting) {
        // A new card holds nothing yet: its balance, uses, points and their totals are
        // stored as 0, never empty, so every list and export reads 0.00.
        for (const QString& c : cardMoneyColumns()) {
            const QString bind = QStringLiteral("v_") + c;
            if (!columns.contains(c))
                columns << c;
            // A missing bind reads as an invalid QVariant, which is null, so a money column not
            // sent by the page is also stored as 0.
            if (binds.value(bind).isNull() || binds.value(bind).toString().isEmpty())
                binds.insert(bind, 0.0);
        }
        QStringList params;
        for (const QString& c : columns)
            params << QStringLiteral(":v_") + c;
        db::Sql(QStringLiteral("INSERT INTO HY_Member (%1) VALUES (%2)")
                    .arg(columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))))
            .bind(binds)
            .execute();
        return;
    }
    // An edit with no changed column issues no statement at all.
    if (columns.isEmpty())
        return;
    QStringList sets;
    for (const QString& c : columns)
        sets << QStringLiteral("%1 = :v_%1").arg(c);
    // The row is found by its card number as read, so a changed CardCode is written through SET
    // like any other column.
    binds.insert(QStringLiteral("old"), previousCard);
    const int rows = db::Sql(QStringLiteral("UPDATE HY_Member SET %1 WHERE CardCode = :old")
                                 .arg(sets.join(QLatin1Char(','))))
                         .bind(binds)
                         .execute();
    // Thrown as a refusal rather than returned, so the caller's refusable run handles it like any
    // other refusal.
    if (rows != 1) // deleted on another workstation meanwhile
        throw framework::Refused(QStringLiteral("会员卡号[%1]已不存在!").arg(previousCard));
}

void writeImageRow(const QString& card, const QString& previousCard,
                   const std::vector<ImageChange>& images) {
    static const QSet<QString> imageColumns{QStringLiteral("Photo1"), QStringLiteral("Photo2"),
                                            QStringLiteral("TwoCode"), QStringLiteral("ZhiWen1"),
                                            QStringLiteral("ZhiWen2")};
    // On renumber the picture and hobby rows follow the card before the picture update below looks
    // them up under the new number.
    if (!previousCard.isEmpty() && previousCard != card) {
        db::execute(QStringLiteral("UPDATE HY_Photo SET CardCode = :c WHERE CardCode = :old"),
                    {{QStringLiteral("c"), card}, {QStringLiteral("old"), previousCard}});
        db::execute(QStringLiteral("UPDATE HY_AiHao SET CardCode = :c WHERE CardCode = :old"),
                    {{QStringLiteral("c"), card}, {QStringLiteral("old"), previousCard}});
    }
    // One statement: an update of the changed pictures, or the insert of the row.
    QStringList columns;
    QVariantMap binds{{QStringLiteral("c"), card}};
    for (const ImageChange& image : images) {
        // Unknown columns are ignored, and for a column listed twice only the first change counts.
        if (!imageColumns.contains(image.column) || columns.contains(image.column))
            continue;
        columns << image.column;
        // Empty bytes are bound as a typed null QByteArray, so clearing a picture stores NULL.
        binds.insert(QStringLiteral("i_") + image.column,
                     image.bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                           : QVariant(image.bytes));
    }
    // The update also finds a row left behind under this number, so the insert never collides.
    int updated = 0;
    {
        QStringList sets;
        for (const QString& c : columns)
            sets << QStringLiteral("%1 = :i_%1").arg(c);
        // With no picture changed, the no-op SET still reports whether a row exists under this
        // card.
        if (sets.isEmpty())
            sets << QStringLiteral("CardCode = :c");
        updated = db::Sql(QStringLiteral("UPDATE HY_Photo SET %1 WHERE CardCode = :c")
                              .arg(sets.join(QLatin1Char(','))))
                      .bind(binds)
                      .execute();
    }
    // No row found: insert one holding CardCode plus the changed pictures.
    if (updated == 0) {
        QStringList params;
        for (const QString& c : columns)
            params << QStringLiteral(":i_") + c;
        db::Sql(QStringLiteral("INSERT INTO HY_Photo (%1) VALUES (%2)")
                    .arg((QStringList{QStringLiteral("CardCode")} + columns).join(QLatin1Char(',')),
                         (QStringList{QStringLiteral(":c")} + params).join(QLatin1Char(','))))
            .bind(binds)
            .execute();
    }
}

void writeHobbies(const QString& card, const std::vector<Hobby>& hobbies) {
    // The hobbies are replaced whole: the old rows go first, including any just moved over from
    // the previous number.
    db::execute(QStringLiteral("DELETE FROM HY_AiHao WHERE CardCode = :c"),
                {{QStringLiteral("c"), card}});
    QSet<QString> seen;
    for (const Hobby& h : hobbies) {
        // Empty codes are skipped and a code is kept once even under two type codes; the first
        // type wins.
        if (h.code.isEmpty() || seen.contains(h.code))
            continue;
        seen.insert(h.code);
        db::execute(QStringLiteral("INSERT INTO HY_AiHao (CardCode, AiHaoTypeCode, AiHaoCode) "
                                   "VALUES (:c, :t, :h)"),
                    {{QStringLiteral("c"), card},
                     {QStringLiteral("t"), h.typeCode},
                     {QStringLiteral("h"), h.code}});
    }
}

} // namespace

MemberSettings MemberSettings::read() {
    MemberSettings s;
    // Kept as trimmed text; checkMember compares it with "0".
    s.validityStart = GetIniSetValue(QStringLiteral("200170")).trimmed();
    bool ok = false;
    const int limit = GetIniSetValue(QStringLiteral("200140")).trimmed().toInt(&ok);
    // Text that does not parse as an integer gives 0, which checkMember treats as no limit.
    s.cardsPerDocument = ok ? limit : 0;
    return s;
}

namespace {

void lockMemberRow(const QString& cardCode) {
    // The dialect's FOR UPDATE suffix holds the row until the surrounding transaction ends; the
    // row read is discarded, and a missing card locks nothing.
    db::firstRow(QStringLiteral("SELECT CardCode FROM HY_Member WHERE CardCode = :c") +
                     db::Database::dialect().forUpdate(),
                 {{QStringLiteral("c"), cardCode}});
}

} // namespace

bool hasLedgerRows(const QString& cardCode) {
    // Any HY_Cardio row for the card counts.
    return db::exists(QStringLiteral("SELECT CardCode FROM HY_Cardio WHERE CardCode = :c"),
                      {{QStringLiteral("c"), cardCode}});
}

std::vector<std::pair<QString, QString>> memberHobbies(const QString& cardCode) {
    std::vector<std::pair<QString, QString>> hobbies;
    // The pairs are type code then hobby code, in the order the database returns them.
    db::Sql q(QStringLiteral("SELECT AiHaoTypeCode, AiHaoCode FROM HY_AiHao WHERE CardCode = :c"));
    q.bind(QStringLiteral("c"), cardCode).exec();
    while (q.next())
        hobbies.emplace_back(q.value(0).toString(), q.value(1).toString());
    return hobbies;
}

Check checkMember(MemberInput& input, const MemberSettings& settings) {
    // Both maps are canonicalised so that the member-spelled lookups below find the values
    // whatever case the driver reported.
    input.values = canonical(input.values);
    input.original = canonical(input.original);
    trimCodes(input.values);
    QVariantMap& v = input.values;
    const QString previousCard = input.inserting ? QString() : text(input.original, "CardCode");
    if (text(v, "MemberName").isEmpty())
        return refusedAt(QStringLiteral("请输入会员姓名!"), "MemberName");
    if (text(v, "ChipCode").isEmpty())
        return refusedAt(QStringLiteral("请输入卡芯号!"), "ChipCode");
    const QString card = text(v, "CardCode");
    if (card.isEmpty())
        return refusedAt(enterCardCodeText(), "CardCode");
    // The number check comes before the card-type and mobile checks, so a taken number is reported
    // first.
    if (auto refusal = checkNumbers(card, text(v, "ChipCode"), previousCard))
        return refusal;
    // A card with ledger rows keeps its number; the check runs only when the number actually
    // changed.
    if (!input.inserting && card != previousCard && hasLedgerRows(previousCard))
        return refusedAt(lockedText(previousCard), "CardCode");
    if (text(v, "CardTypeCode").isEmpty())
        return refusedAt(QStringLiteral("请选择卡类型!"), "CardTypeCode");
    const QString mobile = text(v, "Mobile");
    // Only the length is checked: any eleven characters pass.
    if (!mobile.isEmpty() && mobile.size() != 11)
        return refusedAt(QStringLiteral("请输入正确的手机号!"), "Mobile");
    // With validity start "0" an end date is required, and an insert takes its start date from
    // FkDate.
    if (settings.validityStart == QLatin1String("0")) {
        // Refused only when the value is neither a valid date nor non-blank text.
        if (!v.value(QStringLiteral("CardEndDate")).toDate().isValid() &&
            v.value(QStringLiteral("CardEndDate")).toString().trimmed().isEmpty())
            return refusedAt(QStringLiteral("请选择有效日期!"), "CardEndDate");
        if (input.inserting)
            v[QStringLiteral("CardStartDate")] = v.value(QStringLiteral("FkDate"));
    }
    const QString document = text(v, "IDNumber");
    // The limit is counted only for a new card or a changed document number, so an edit that keeps
    // its own number is not counted against itself.
    if (!document.isEmpty() && settings.cardsPerDocument > 0 &&
        (input.inserting || document != text(input.original, "IDNumber"))) {
        const int count = db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member "
                                                    "WHERE IDNumber = :d"),
                                     {{QStringLiteral("d"), document}})
                              .toInt();
        // The count includes all members with the document; with a limit of 2 and two cards
        // already issued, a third is refused.
        if (count >= settings.cardsPerDocument)
            return refusedAt(QStringLiteral("此证件号码已办理【%1】张会员卡,如有需要请在系统"
                                            "参数界面配置【200140】参数!")
                                 .arg(settings.cardsPerDocument),
                             "IDNumber");
    }
    return std::nullopt;
}

SaveResult saveMember(MemberInput input, const MemberSettings& settings) {
    try {
        // A database failure during the checks becomes the outcome's error text rather than a
        // refusal.
        if (Check refused = checkMember(input, settings))
            return framework::refusedWith<SaveResult>(*refused);
    } catch (const db::DbError& e) {
        SaveResult failed;
        failed.error = framework::errorText(e);
        return failed;
    }
    const QString card = text(input.values, "CardCode");
    const QString chip = text(input.values, "ChipCode");
    const QString previousCard = input.inserting ? QString() : text(input.original, "CardCode");
    bool keyViolation = false;
    const SaveResult result = framework::runRefusable<SaveResult>([&] {
        // Cleared at the start of the body so a flag from an earlier failure does not linger.
        keyViolation = false;
        // Again inside the transaction: another workstation may have taken the number or
        // posted a ledger row since the checks.
        framework::recheck(checkNumbers(card, chip, previousCard));
        // A renumbered card is locked before its ledger is looked at: a posting holds the row
        // while it writes its ledger row, so one committed meanwhile is seen.
        if (!input.inserting && card != previousCard)
            lockMemberRow(previousCard);
        if (!input.inserting && card != previousCard && hasLedgerRows(previousCard))
            throw framework::Refused(refusedAt(lockedText(previousCard), "CardCode"));
        try {
            // Member row first: the picture and hobby rows are keyed by the card number it stores.
            writeMemberRow(input, previousCard);
            writeImageRow(card, previousCard, input.images);
            writeHobbies(card, input.hobbies);
        } catch (const db::DbError& e) {
            // The flag is recorded and the error rethrown, so the write still fails and nothing is
            // stored.
            keyViolation = e.isKeyViolation();
            throw;
        }
        SaveResult saved;
        saved.cardCode = card;
        return saved;
    });
    // Only a key violation on a failed save is translated; any other outcome is returned as it
    // came.
    if (!keyViolation || result.ok())
        return result;
    // The database's keys back the number checks: the other workstation's row came first.
    // Tell which number it took.
    Check taken;
    try {
        // Read again after the failed transaction to find the number that was taken; if this read
        // also fails, the card-taken text is used.
        taken = checkNumbers(card, chip, previousCard);
    } catch (const db::DbError&) {
    }
    return framework::refusedWith<SaveResult>(taken ? *taken : refusedAt(kCardTaken, "CardCode"));
}

SaveResult deleteMember(const QString& cardCode, const QString& pageCaption,
                        const QString& logMemo) {
    // The card row is locked, its ledger checked, and its hobby, picture and member rows deleted
    // in that order, all in one refusable run.
    return framework::runRefusable<SaveResult>([&] {
        // The card's row first, as a posting takes it before writing its ledger row.
        lockMemberRow(cardCode);
        // A card with ledger rows is refused as a warning, and nothing is deleted.
        if (hasLedgerRows(cardCode))
            throw framework::Refused(Refusal::warning(
                QStringLiteral("会员卡号[%1]已有卡交易记录,不能删除!").arg(cardCode)));
        const QVariantMap key{{QStringLiteral("c"), cardCode}};
        db::execute(QStringLiteral("DELETE FROM HY_AiHao WHERE CardCode = :c"), key);
        db::execute(QStringLiteral("DELETE FROM HY_Photo WHERE CardCode = :c"), key);
        db::execute(QStringLiteral("DELETE FROM HY_Member WHERE CardCode = :c"), key);
        // The log entry is written in the same run as the deletes, after them.
        WriteOperationLog(pageCaption, QStringLiteral("5"), logMemo);
        SaveResult deleted;
        deleted.cardCode = cardCode;
        return deleted;
    });
}

} // namespace vadu::members
