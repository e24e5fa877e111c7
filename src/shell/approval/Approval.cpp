/*
 * Decides whether a user may approve a restricted operation. approvalRoleFlag maps the mode to a
 * role flag column. loadCandidates reads enabled users of enabled roles holding that flag whose id
 * or card number equals the typed text, ignoring case. checkApproval chooses among them and checks
 * the password with PasswordHash, returning the user id and the role's discount rate on approval.
 * logFailedApproval records a failure in the operation log.
 */
#include "shell/approval/Approval.h"

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/routines/SharedRoutines.h"

#include <vector>

namespace vadu::shell {

namespace {

// The password stays the stored value as read and is given to PasswordHash::verify unchanged.
struct Candidate {
    QString id;
    QString cardNo;
    QVariant password;
    QVariant discountRate;
};

std::vector<Candidate> loadCandidates(const QString& flag, const QString& user) {
    // The flag is one of the fixed column names of approvalRoleFlag, never operator text.
    const QString sql =
        QStringLiteral("SELECT a.SU_ID, a.SU_CardNo, a.SU_PS, b.DiscountRate FROM Sys_user a "
                       "JOIN Sys_Roles b ON a.SR_ID = b.SR_ID "
                       "WHERE COALESCE(a.isDisabled, 'n') = 'n' "
                       "AND COALESCE(b.isDisabled, 'n') = 'n' "
                       "AND (LOWER(a.SU_ID) = LOWER(:id) OR LOWER(a.SU_CardNo) = LOWER(:card)) "
                       "AND b.%1 = 'y' ORDER BY a.SU_ID")
            .arg(flag);
    db::Sql q(sql);
    // Both binds get the same text, so one query finds a user by id or by card number.
    q.bind("id", user).bind("card", user).exec();
    std::vector<Candidate> rows;
    while (q.next()) {
        rows.push_back({q.value("SU_ID").toString(), q.value("SU_CardNo").toString(),
                        q.value("SU_PS"), q.value("DiscountRate")});
    }
    return rows;
}

bool sameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString approvalRoleFlag(const QString& mode) {
    static const std::pair<const char*, const char*> flags[] = {
        {"BillCancel", "isBillCancel"}, {"ItemCancel", "isItemCancel"},
        {"ItemGive", "isItemGive"},     {"ChangeNumber", "isChangeNumber"},
        {"Discount", "isDiscount"},     {"TheCheckOut", "isTheCheckOut"},
    };
    for (const auto& [m, flag] : flags) {
        if (mode == QLatin1String(m))
            return QString::fromLatin1(flag);
    }
    // Any mode outside the table yields an empty flag, which checkApproval turns into UnknownMode.
    return QString();
}

QString ApprovalResult::message() const {
    switch (kind) {
    case Kind::Approved:
        return QString();
    case Kind::NeedUser:
        return QStringLiteral("请输入用户名");
    case Kind::NoRight:
        return QStringLiteral("密码不正确或没有此功能的操作权限!");
    case Kind::WrongPassword:
        return QStringLiteral("密码不正确,请重新输入!");
    case Kind::UnknownMode:
        // UnknownMode shares the common no-right text.
        return noRightText();
    }
    return QString();
}

ApprovalResult checkApproval(const QString& mode, const QString& userText,
                             const QString& password) {
    ApprovalResult result;
    // A mode without a flag names no right that anybody could hold.
    const QString flag = approvalRoleFlag(mode);
    if (flag.isEmpty()) {
        result.kind = ApprovalResult::Kind::UnknownMode;
        return result;
    }
    const QString user = userText.trimmed();
    if (user.isEmpty()) {
        result.kind = ApprovalResult::Kind::NeedUser;
        return result;
    }
    const std::vector<Candidate> candidates = loadCandidates(flag, user);
    const QString typed = password.trimmed();
    // Fills the shared result with the candidate's id and role discount rate and returns a copy.
    auto approved = [&](const Candidate& c) {
        result.kind = ApprovalResult::Kind::Approved;
        result.userId = c.id;
        result.discountRate = c.discountRate;
        return result;
    };

    // With a password typed, every id match is tried before any card match, and the first whose
    // password verifies wins. Example: if "A01" is one user's id and another user's card, the id
    // owner is tried first, and the card owner is approved only if the id owner's password fails.
    // A failure reports NoRight, whether or not the user exists.
    if (!typed.isEmpty()) {
        for (bool byCard : {false, true}) {
            for (const Candidate& c : candidates) {
                if (sameText(byCard ? c.cardNo : c.id, user) &&
                    db::PasswordHash::verify(typed, c.password))
                    return approved(c);
            }
        }
        result.kind = ApprovalResult::Kind::NoRight;
        return result;
    }

    // With a blank password, a single candidate is chosen: the first id match, or else the first
    // card match, in SU_ID order.
    const Candidate* found = nullptr;
    for (bool byCard : {false, true}) {
        for (const Candidate& c : candidates) {
            // !found keeps the first hit, so a later match never replaces it.
            if (!found && sameText(byCard ? c.cardNo : c.id, user))
                found = &c;
        }
    }
    if (!found) {
        result.kind = ApprovalResult::Kind::NoRight;
        return result;
    }
    // The untrimmed password is verified here, because its trimmed form is empty. A mismatch
    // reports WrongPassword, unlike the NoRight of the branch above.
    if (!db::PasswordHash::verify(password, found->password)) {
        result.kind = ApprovalResult::Kind::WrongPassword;
        return result;
    }
    return approved(*found);
}

// The user text is trimmed and cut to 60 characters to fit the memo.
void logFailedApproval(const QString& mode, const QString& userText) {
    // The memo holds 200 characters; a user id or card number is far shorter.
    WriteOperationLog(
        QStringLiteral("审核登录"), QStringLiteral("6"),
        QStringLiteral("审核失败[%1] 用户:%2").arg(mode, userText.trimmed().left(60)));
}

} // namespace vadu::shell
