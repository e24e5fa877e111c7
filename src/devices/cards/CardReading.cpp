/*
 * Turns the stripe and IC reader routines into the read and issue sequences screens call, and maps
 * their results to the operator's messages. Contact work (kind "1") goes through useContactCard,
 * which opens the reader, checks for a card and lets a lambda read or write the CardCode area.
 * Contactless work (kind "2") goes through selectContactlessCard, which yields the card's serial.
 * Once an IC sequence enters its try block, any std::exception is caught and releaseReader then
 * runs, so the reader is closed after errors too.
 */
#include "devices/cards/CardReading.h"

#include "devices/cards/Pub_JinCard.h"
#include "devices/cards/Pub_MWRDIC.h"
#include "devices/cards/Pub_MWRFIC.h"
#include "framework/MessageBox.h"

#include <exception>
#include <functional>
#include <optional>

namespace vadu::devices {

namespace {

// The port and line settings passed to JinCardOpen for every stripe read and write.
const QString kStripeSettings = QStringLiteral("1,9600,n,8,1");
const QString kCardArea = QStringLiteral("CardCode");

const QString kRdInitFailed = QStringLiteral("IC->RD卡读写器初始化失败!");
const QString kRfInitFailed = QStringLiteral("IC->RF卡读写器初始化失败!");
const QString kInsertSle4442 = QStringLiteral("请插入SLE4442接触式IC卡!");
const QString kPlaceMifare = QStringLiteral("请把M1感应IC卡放在感应机上!");
const QString kKeyNotLoaded = QStringLiteral("装载M1感应IC卡密码出错!");

// The message of a failed Mifare selection (-1, -2, -3); empty for a serial.
QString selectionFailure(int32_t result, const QString& authFailed) {
    // Any result other than -1, -2 or -3 is taken as a serial and gives an empty message, which
    // the caller reads as success.
    switch (result) {
    case -1:
        return kPlaceMifare;
    case -2:
        return kKeyNotLoaded;
    case -3:
        return authFailed;
    default:
        return QString();
    }
}

// What the operator is told when an SLE4442 card was not written.
QString icWriteFailure(const IcWriteResult& result) {
    // NotWritten, and Written (never passed here by the caller), end in the insert-card prompt.
    switch (result.outcome) {
    case IcWriteOutcome::CodeRefused:
        return QStringLiteral("IC卡密码错误,此卡还可尝试%1次,请检查IC卡密码设置!")
            .arg(result.attemptsLeft);
    case IcWriteOutcome::CardLocked:
        return QStringLiteral("IC卡已被锁死,不能写入!");
    case IcWriteOutcome::NotVerified:
        return QStringLiteral("写入IC卡后读出的内容不符,发卡失败!");
    case IcWriteOutcome::Written:
    case IcWriteOutcome::NotWritten:
        break;
    }
    return kInsertSle4442;
}

// Opens the contact reader and runs `use` on the SLE4442 card in it; `use` gives what to tell
// the operator when it fails. Tells the operator when the reader does not open or there is no
// SLE4442 card.
void useContactCard(const std::function<std::optional<QString>()>& use) {
    // The checks run in order and stop at the first failure, so use() runs only with the reader
    // open and a card present. A message returned by use() is shown; nullopt shows nothing.
    if (!RdIcInit())
        ShowInfoMsg(kRdInitFailed);
    else if (!(RdIcStatus() && RdIcCheckCard()))
        ShowInfoMsg(kInsertSle4442);
    else if (const std::optional<QString> failure = use())
        ShowInfoMsg(*failure);
}

// Opens the contactless reader and selects the card on it: the card's serial number, or
// nothing after telling the operator why not (`authFailed` when its key is refused).
std::optional<QString> selectContactlessCard(const QString& authFailed) {
    if (!RfIcInit()) {
        ShowInfoMsg(kRfInitFailed);
        return std::nullopt;
    }
    // On success the same value is handed to RfIcCardNumber to produce the card number text.
    const int32_t result = RfIcSelectCard();
    const QString failure = selectionFailure(result, authFailed);
    if (!failure.isEmpty()) {
        ShowInfoMsg(failure);
        return std::nullopt;
    }
    return RfIcCardNumber(result);
}

// Closes only the reader of the kind that was used and swallows std::exception, so a failing close
// cannot replace the result already obtained.
void releaseReader(const QString& icKind) {
    try {
        if (icKind == QLatin1String("1"))
            RdIcExit();
        else if (icKind == QLatin1String("2"))
            RfIcClose();
    } catch (const std::exception&) {
    }
}

} // namespace

QString ReadMagneticCard() {
    try {
        JinCardOpen(kStripeSettings);
        const QString text = JinCardRead();
        JinCardClose();
        return text;
    } catch (const std::exception&) {
        // Any std::exception from open, read or close gives empty text; if the read throws, close
        // is skipped.
        return QString();
    }
}

QString ReadICCard(const QString& icKind) {
    // Kind "0" means parameter 200110 was never set: the operator is told and no reader is
    // touched.
    if (icKind == QLatin1String("0")) {
        ShowInfoMsg(QStringLiteral("请在系统参数界面配置【200110】参数!"));
        return QString();
    }
    const bool contact = icKind == QLatin1String("1");
    // Unknown kinds return before the try block, so releaseReader is not called for them.
    if (!contact && icKind != QLatin1String("2"))
        return QString();
    QString number;
    try {
        if (contact) {
            // A card that does not give its area has been taken out.
            useContactCard([&]() -> std::optional<QString> {
                // number is assigned only after the area was read, so a card that disappears
                // leaves it empty.
                const std::optional<QString> read = RdIcTryReadArea(kCardArea);
                if (!read)
                    return kInsertSle4442;
                number = *read;
                return std::nullopt;
            });
        } else {
            number =
                selectContactlessCard(QStringLiteral("效验M1感应IC卡出错!")).value_or(QString());
        }
    } catch (const std::exception&) {
        ShowInfoMsg(QStringLiteral("读卡失败!"));
        // Cleared so the caller gets empty text whenever the sequence raised an error.
        number.clear();
    }
    releaseReader(icKind);
    return number;
}

CardWriteResult WriteStripeCard(const QString& chipCode) {
    try {
        JinCardOpen(kStripeSettings);
        const bool written = JinCardWrite(chipCode);
        JinCardClose();
        // Written or NotWritten follows JinCardWrite's result; Failed is returned only when a call
        // threw, and then close is skipped.
        return written ? CardWriteResult::Written : CardWriteResult::NotWritten;
    } catch (const std::exception&) {
        return CardWriteResult::Failed;
    }
}

IcIssueResult IssueIcCardOnReader(const QString& icKind, const QString& cardCode) {
    IcIssueResult issue;
    const bool contact = icKind == QLatin1String("1");
    if (!contact && icKind != QLatin1String("2"))
        return issue;
    // Checked before the try block, so an over-long number is refused without opening the reader,
    // and the message quotes the area's capacity from RdIcAreaCapacity.
    if (contact && !RdIcTextFits(kCardArea, cardCode)) {
        ShowInfoMsg(QStringLiteral("会员卡号[%1]超过%2个字符,不能写入IC卡!")
                        .arg(cardCode)
                        .arg(RdIcAreaCapacity(kCardArea)));
        return issue;
    }
    try {
        if (contact) {
            useContactCard([&]() -> std::optional<QString> {
                const IcWriteResult written = RdIcWriteAreaChecked(kCardArea, cardCode);
                if (written.outcome != IcWriteOutcome::Written)
                    return icWriteFailure(written);
                issue.result = CardWriteResult::Written;
                return std::nullopt;
            });
        } else if (const std::optional<QString> serial =
                       selectContactlessCard(QStringLiteral("效验M1感应IC卡密码出错!"))) {
            // For Mifare nothing is written: the new card's number is its serial.
            issue.cardCode = *serial;
            issue.result = CardWriteResult::Written;
        }
        // One success box for either kind; every failure was already reported inside the helpers.
        if (issue.result == CardWriteResult::Written)
            ShowInfoMsg(QStringLiteral("发卡成功!"));
    } catch (const std::exception&) {
        // An exception discards any serial or Written result gathered before it.
        issue = IcIssueResult{CardWriteResult::Failed, QString()};
        ShowPlainMsg(QStringLiteral("发卡失败!"));
    }
    releaseReader(icKind);
    return issue;
}

} // namespace vadu::devices
