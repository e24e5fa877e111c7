/*
 * Writes a member's card on the configured medium and records whether it succeeded, so the same
 * issuer refuses a second card. write() picks stripe, IC or visual card by medium_. Each writer
 * first calls refusedAgain(). The IC and visual writers then check the shown input in a fixed
 * order. issued_ keeps the last outcome, and the return value tells the page what to put into its
 * card-number edit.
 */
#include "members/pages/MemberCardIssue.h"

#include "db/Sql.h"
#include "devices/cards/CardReading.h"
#include "devices/visualcard/VisualCardDevice.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/services/DatabaseServices.h"
#include "members/rules/VisualCardText.h"

#include <QDateTime>

namespace vadu::members {

namespace {

// The input every IC or visual card needs, checked in this order; the first missing one's text.
std::optional<QString> missingInput(const ShownCard& card, bool chipNeeded) {
    // The chip number is checked first only when the caller needs it: always for visual cards, and
    // for IC card kind "1" only.
    if (chipNeeded && card.chipCode.isEmpty())
        return QStringLiteral("请输入卡芯号!");
    if (card.memberName.isEmpty())
        return QStringLiteral("请输入会员姓名!");
    if (card.cardCode.isEmpty())
        return enterCardCodeText();
    if (card.cardTypeCode.isEmpty())
        return QStringLiteral("请选择卡类型!");
    return std::nullopt;
}

} // namespace

QString MemberCardIssue::buttonHint() const {
    if (medium_ == QLatin1String("1"))
        return QStringLiteral("写磁条卡");
    if (medium_ == QLatin1String("2"))
        return QStringLiteral("写IC卡");
    if (medium_ == QLatin1String("3"))
        return QStringLiteral("写可视卡");
    return QStringLiteral("写卡");
}

std::optional<QString> MemberCardIssue::write(const ShownCard& card) {
    if (medium_ == QLatin1String("1"))
        return issueStripeCard(card);
    if (medium_ == QLatin1String("2"))
        return issueIcCard(card);
    if (medium_ == QLatin1String("3"))
        return issueVisualCard(card);
    // Any other medium, "0" included, writes nothing.
    return std::nullopt;
}

bool MemberCardIssue::refusedAgain() const {
    // Only a successful write blocks further writes. After "n" the card can be tried again.
    if (issued_ != QLatin1String("y"))
        return false;
    ShowInfoMsg(QStringLiteral("已经发过卡,不允许重复发卡!"));
    return true;
}

std::optional<QString> MemberCardIssue::issueStripeCard(const ShownCard& card) {
    if (refusedAgain())
        return std::nullopt;
    switch (devices::WriteStripeCard(card.chipCode)) {
    case devices::CardWriteResult::Written:
        issued_ = QStringLiteral("y");
        break;
    case devices::CardWriteResult::Failed:
        issued_ = QStringLiteral("n");
        break;
    // When nothing was written, issued_ keeps its previous value.
    case devices::CardWriteResult::NotWritten:
        break;
    }
    return std::nullopt;
}

std::optional<QString> MemberCardIssue::issueIcCard(const ShownCard& card) {
    if (refusedAgain())
        return std::nullopt;
    const QString kind = GetIniSetValue(QStringLiteral("200110"));
    // A kind of "0" refuses the write before any input is checked.
    if (kind == QLatin1String("0")) {
        ShowInfoMsg(QStringLiteral("请在系统参数界面配置【200110】参数!"));
        return std::nullopt;
    }
    if (const auto missing = missingInput(card, kind == QLatin1String("1"))) {
        ShowInfoMsg(*missing);
        return std::nullopt;
    }
    const devices::IcIssueResult result = devices::IssueIcCardOnReader(kind, card.cardCode);
    if (result.result == devices::CardWriteResult::Failed)
        issued_ = QStringLiteral("n");
    if (result.result != devices::CardWriteResult::Written)
        return std::nullopt;
    issued_ = QStringLiteral("y");
    // Only kind "2" hands back the card number read from the reader. The other kinds leave the
    // page's card number as it is.
    if (kind == QLatin1String("2"))
        return result.cardCode;
    return std::nullopt;
}

std::optional<QString> MemberCardIssue::issueVisualCard(const ShownCard& card) {
    if (refusedAgain())
        return std::nullopt;
    if (const auto missing = missingInput(card, true)) {
        ShowInfoMsg(*missing);
        return std::nullopt;
    }
    const auto parameter = db::firstRow(QStringLiteral(
        "SELECT isVisualCard, VisualCardCom, VisualCardHead1, VisualCardHead2, VisualCardHead3, "
        "VisualCardHead4, VisualCardHead5, VisualCardFoot1, VisualCardFoot2, VisualCardFoot3, "
        "VisualCardFoot4, VisualCardFoot5 FROM sys_Parameter"));
    // A missing sys_Parameter row, or isVisualCard other than "y", ends the write without a
    // message, and issued_ stays as it was.
    if (!parameter || parameter->value(0).toString() != QLatin1String("y"))
        return std::nullopt;
    // The face shows the member's card number as the page shows it; the card itself is
    // written with the chip number, which then becomes the page's card number.
    VisualCardFace face;
    // Columns 2–6 give the face's five head lines and 7–11 its five foot lines. Column 1 is passed
    // to the device as the visual card port.
    for (int i = 2; i < 7; ++i)
        face.heads << parameter->value(i).toString();
    for (int i = 7; i < 12; ++i)
        face.feet << parameter->value(i).toString();
    face.cardTypeName = card.cardTypeName;
    face.cardCode = card.cardCode;
    face.points = card.points;
    face.pointsTotal = card.pointsTotal;
    face.balance = card.balance;
    face.endDate = card.endDate;
    face.issued = Clock::now();
    const bool written = devices::WriteMemberVisualCard(parameter->value(1).toString(),
                                                        card.chipCode, visualCardText(face));
    issued_ = written ? QStringLiteral("y") : QStringLiteral("n");
    return card.chipCode;
}

} // namespace vadu::members
