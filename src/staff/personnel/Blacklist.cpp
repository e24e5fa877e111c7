/*
 * Decides whether a staff row in HR_Personnel may be put on or taken off the blacklist, and
 * applies that change. readFlags reads the blacklist flag and the dismissal date, and the two
 * check functions turn these into a refusal message or no refusal. blacklistStaff and
 * unblacklistStaff each run a conditional UPDATE. Only when that UPDATE does not change exactly
 * one row do they call the matching check, to name the reason.
 */
#include "staff/personnel/Blacklist.h"

#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::staff {

using framework::Refusal;

namespace {

// The state of one staff row. Every flag stays false when no row has the number.
struct StaffFlags {
    bool found = false;
    bool blacklisted = false;
    bool dismissed = false;
};

StaffFlags readFlags(const QString& pnl) {
    StaffFlags flags;
    if (const auto row = db::firstRow(QStringLiteral("SELECT isBlacklist, didate FROM HR_Personnel "
                                                     "WHERE pnl = :p"),
                                      {{"p", pnl}})) {
        flags.found = true;
        // Only a lower-case "y" counts as blacklisted. NULL, "n" and anything else do not.
        flags.blacklisted = row->value(0).toString() == QLatin1String("y");
        // A staff member counts as dismissed when didate is neither NULL nor an empty string.
        flags.dismissed = !row->value(1).isNull() && !row->value(1).toString().isEmpty();
    }
    return flags;
}

} // namespace

framework::Check checkBlacklist(const QString& pnl) {
    // For an unknown number both flags are false, so the answer is the refusal asking for
    // dismissal first.
    const StaffFlags flags = readFlags(pnl);
    if (flags.blacklisted)
        return Refusal::info(QStringLiteral("已经是黑名单员工!"));
    if (!flags.dismissed)
        return Refusal::info(QStringLiteral("需先办理离职手续才能拉黑!"));
    return std::nullopt;
}

framework::Check checkUnblacklist(const QString& pnl) {
    // An unknown number is refused as not blacklisted.
    if (!readFlags(pnl).blacklisted)
        return Refusal::info(QStringLiteral("非黑名单员工!"));
    return std::nullopt;
}

namespace {

// A conditional update of the flag; when it changes nothing, the check says why.
QString updateFlag(const QString& statement, const QString& pnl,
                   framework::Check (*check)(const QString&)) {
    // Committed either way (a refusal wrote nothing), so that inside a caller's transaction
    // the refusal is an answer, not a rollback of the whole.
    db::Transaction tx;
    QString answer = QStringLiteral("执行成功!");
    // Any row count other than one counts as no change, and the check is asked why.
    if (db::execute(statement, {{"p", pnl}}) != 1) {
        const framework::Check refused = check(pnl);
        // If the check finds nothing to refuse, for example because the row changed again in the
        // meantime, the answer is the general failure message.
        answer = refused ? refused->text : QStringLiteral("执行失败!");
    }
    tx.commit();
    return answer;
}

} // namespace

QString blacklistStaff(const QString& pnl) {
    // COALESCE treats a NULL flag as 'n', so rows that were never flagged can be blacklisted.
    return updateFlag(QStringLiteral("UPDATE HR_Personnel SET isBlacklist = 'y' WHERE pnl = :p "
                                     "AND COALESCE(isBlacklist, 'n') <> 'y' "
                                     "AND didate IS NOT NULL"),
                      pnl, checkBlacklist);
}

QString unblacklistStaff(const QString& pnl) {
    // Only rows whose flag is exactly 'y' are cleared.
    return updateFlag(QStringLiteral("UPDATE HR_Personnel SET isBlacklist = 'n' WHERE pnl = :p "
                                     "AND isBlacklist = 'y'"),
                      pnl, checkUnblacklist);
}

} // namespace vadu::staff
