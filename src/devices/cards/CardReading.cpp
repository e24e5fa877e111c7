#include "devices/cards/CardReading.h"

#include "devices/cards/Pub_JinCard.h"
#include "devices/cards/Pub_MWRDIC.h"
#include "devices/cards/Pub_MWRFIC.h"
#include "framework/MessageBox.h"

#include <exception>

namespace vadu::devices {

namespace {

const QString kStripeSettings = QStringLiteral("1,9600,n,8,1");
const QString kCardArea = QStringLiteral("CardCode");

const QString kRdInitFailed = QStringLiteral("IC->RD卡读写器初始化失败!");
const QString kRfInitFailed = QStringLiteral("IC->RF卡读写器初始化失败!");
const QString kInsertSle4442 = QStringLiteral("请插入SLE4442接触式IC卡!");
const QString kPlaceMifare = QStringLiteral("请把M1感应IC卡放在感应机上!");
const QString kKeyNotLoaded = QStringLiteral("装载M1感应IC卡密码出错!");

// The message of a failed Mifare selection (-1, -2, -3); empty for a serial.
QString selectionFailure(int32_t result, const QString& authFailed) {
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
        return QString();
    }
}

QString ReadICCard(const QString& icKind) {
    if (icKind == QLatin1String("0")) {
        ShowInfoMsg(QStringLiteral("请在系统参数界面配置【200110】参数!"));
        return QString();
    }
    const bool contact = icKind == QLatin1String("1");
    if (!contact && icKind != QLatin1String("2"))
        return QString();
    QString number;
    try {
        if (contact) {
            if (!RdIcInit())
                ShowInfoMsg(kRdInitFailed);
            else if (RdIcStatus() && RdIcCheckCard())
                number = RdIcReadArea(kCardArea);
            else
                ShowInfoMsg(kInsertSle4442);
        } else {
            if (!RfIcInit()) {
                ShowInfoMsg(kRfInitFailed);
            } else {
                const int32_t result = RfIcSelectCard();
                const QString failure =
                    selectionFailure(result, QStringLiteral("效验M1感应IC卡出错!"));
                if (failure.isEmpty())
                    number = RfIcCardNumber(result);
                else
                    ShowInfoMsg(failure);
            }
        }
    } catch (const std::exception&) {
        ShowInfoMsg(QStringLiteral("读卡失败!"));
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
    if (contact && !RdIcTextFits(kCardArea, cardCode)) {
        ShowInfoMsg(QStringLiteral("会员卡号[%1]超过%2个字符,不能写入IC卡!")
                        .arg(cardCode)
                        .arg(RdIcAreaCapacity(kCardArea)));
        return issue;
    }
    try {
        if (contact) {
            if (!RdIcInit())
                ShowInfoMsg(kRdInitFailed);
            else if (RdIcStatus() && RdIcCheckCard() && RdIcWriteArea(kCardArea, cardCode))
                issue.result = CardWriteResult::Written;
            else
                ShowInfoMsg(kInsertSle4442);
        } else {
            if (!RfIcInit()) {
                ShowInfoMsg(kRfInitFailed);
            } else {
                const int32_t result = RfIcSelectCard();
                const QString failure =
                    selectionFailure(result, QStringLiteral("效验M1感应IC卡密码出错!"));
                if (failure.isEmpty()) {
                    issue.cardCode = RfIcCardNumber(result);
                    issue.result = CardWriteResult::Written;
                } else {
                    ShowInfoMsg(failure);
                }
            }
        }
        if (issue.result == CardWriteResult::Written)
            ShowInfoMsg(QStringLiteral("发卡成功!"));
    } catch (const std::exception&) {
        issue = IcIssueResult{CardWriteResult::Failed, QString()};
        ShowPlainMsg(QStringLiteral("发卡失败!"));
    }
    releaseReader(icKind);
    return issue;
}

} // namespace vadu::devices
