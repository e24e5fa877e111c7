/*
 * Reads and writes the merge-group fields of open bills in SY_OpenOrder for a checkout's merge and
 * split. The read functions build GroupBill values; subListOf, recomputeSubList and dissolveGroup
 * edit a copy in memory; writeGroupBills writes back only the rows that differ from the copy read.
 * The held reads take each bill's row through holdBillRow before reading it. Each update repeats
 * the read's conditions, so a bill changed elsewhere raises framework::Refused and is not
 * overwritten.
 */
#include "orderdesk/checkouts/BillGroups.h"

#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "frontdesk/billlock/BillLock.h"

#include <algorithm>
#include <map>

namespace vadu::orderdesk {

namespace {

// COALESCE maps null fields to '' or 'n', so billOf and the update's :old comparison treat null
// and empty alike.
const char* const kColumns =
    "SELECT vouCode, COALESCE(MergevouCode, '') AS MergevouCode, "
    "COALESCE(isMainVouCode, 'n') AS isMainVouCode, COALESCE(ShouPaiCode, '') AS ShouPaiCode, "
    "COALESCE(SubShouPaiCode, '') AS SubShouPaiCode, isLock, isCancel, isCheckOut "
    "FROM SY_OpenOrder ";

GroupBill billOf(const db::Sql& q) {
    GroupBill b;
    b.vouCode = q.value(QStringLiteral("vouCode")).toString().trimmed();
    b.mergevouCode = q.value(QStringLiteral("MergevouCode")).toString().trimmed();
    // Only "y" counts as main or locked; any other value reads as false.
    b.isMain = q.value(QStringLiteral("isMainVouCode")).toString() == QLatin1String("y");
    b.shouPaiCode = q.value(QStringLiteral("ShouPaiCode")).toString().trimmed();
    b.subShouPaiCode = q.value(QStringLiteral("SubShouPaiCode")).toString().trimmed();
    b.locked = q.value(QStringLiteral("isLock")).toString() == QLatin1String("y");
    return b;
}

bool sameRow(const GroupBill& a, const GroupBill& b) {
    return a.mergevouCode == b.mergevouCode && a.isMain == b.isMain &&
           a.subShouPaiCode == b.subShouPaiCode && a.locked == b.locked;
}

} // namespace

QString billsChangedText() {
    return QStringLiteral("账单已变更,请重新结账!");
}

std::vector<GroupBill> readGroupBills(const QString& mergevouCode) {
    std::vector<GroupBill> bills;
    // A blank group code returns no bills and runs no query, so bills outside any group are never
    // read as one group.
    if (mergevouCode.trimmed().isEmpty())
        return bills;
    db::Sql q(QString::fromLatin1(kColumns) +
              QStringLiteral("WHERE MergevouCode = :g AND isCancel = 'n' AND isCheckOut = 'n' "
                             "ORDER BY vouCode"));
    q.bind(QStringLiteral("g"), mergevouCode.trimmed()).exec();
    while (q.next())
        bills.push_back(billOf(q));
    return bills;
}

// `open` must point to a bool. When no row matches, the bill carries only the trimmed code and
// open stays false.
GroupBill readBill(const QString& vouCode, bool* open) {
    db::Sql q(QString::fromLatin1(kColumns) + QStringLiteral("WHERE vouCode = :v"));
    q.bind(QStringLiteral("v"), vouCode.trimmed()).exec();
    GroupBill b;
    b.vouCode = vouCode.trimmed();
    *open = false;
    if (q.next()) {
        b = billOf(q);
        *open = q.value(QStringLiteral("isCancel")).toString() == QLatin1String("n") &&
                q.value(QStringLiteral("isCheckOut")).toString() == QLatin1String("n");
    }
    return b;
}

std::vector<GroupBill> readHeldGroupBills(const QString& mergevouCode) {
    const QString group = mergevouCode.trimmed();
    // This first read only decides which rows to hold and which bill was main when they were
    // taken.
    const std::vector<GroupBill> seen = readGroupBills(group);
    QString heldMain;
    for (const GroupBill& b : seen) {
        // Rows are held in the read's vouCode order, the same key order writeGroupBills uses.
        frontdesk::holdBillRow(b.vouCode);
        if (b.isMain)
            heldMain = b.vouCode;
    }
    // Read again now that the rows are held: a merge or split that committed meanwhile is
    // seen whole, one still running waits for this transaction.
    std::vector<GroupBill> bills = readGroupBills(group);
    // A main bill that differs from the one held means the group was reorganised meanwhile.
    for (const GroupBill& b : bills)
        if (b.isMain && b.vouCode != heldMain)
            throw framework::Refused(billsChangedText());
    return bills;
}

GroupBill readHeldBill(const QString& vouCode, bool* open) {
    frontdesk::holdBillRow(vouCode);
    return readBill(vouCode, open);
}

QString subListOf(const std::vector<GroupBill>& bills, const QString& mergevouCode) {
    // Only the group's non-main bills count, sorted by vouCode: sub-bills with wristbands 15 and
    // 12, in that bill order, give "12;15". The list is empty when there are none.
    std::vector<const GroupBill*> subs;
    for (const GroupBill& b : bills)
        if (b.mergevouCode == mergevouCode && !b.isMain)
            subs.push_back(&b);
    std::sort(subs.begin(), subs.end(),
              [](const GroupBill* a, const GroupBill* b) { return a->vouCode < b->vouCode; });
    QStringList codes;
    for (const GroupBill* b : subs)
        codes << b->shouPaiCode;
    return codes.join(QLatin1Char(';'));
}

void dissolveGroup(std::vector<GroupBill>& bills, const QString& mergevouCode) {
    for (GroupBill& b : bills)
        if (b.mergevouCode == mergevouCode) {
            // The wristband and lock are left as they were.
            b.mergevouCode.clear();
            b.isMain = false;
            b.subShouPaiCode.clear();
        }
}

void recomputeSubList(std::vector<GroupBill>& bills, const QString& mergevouCode,
                      bool dissolveWhenEmpty) {
    const QString list = subListOf(bills, mergevouCode);
    // Without dissolveWhenEmpty, an empty list is written to the main bill, which stays main.
    if (list.isEmpty() && dissolveWhenEmpty) {
        dissolveGroup(bills, mergevouCode);
        return;
    }
    for (GroupBill& b : bills)
        if (b.mergevouCode == mergevouCode && b.isMain)
            b.subShouPaiCode = list;
}

void requireFree(const GroupBill& bill, bool open, const QString& ownBill) {
    // A closed bill is reported before a locked one.
    if (!open)
        throw framework::Refused(billClosedText());
    if (bill.locked && bill.vouCode != ownBill)
        throw framework::Refused(billLockedText());
}

void writeGroupBills(const std::vector<GroupBill>& before, const std::vector<GroupBill>& after,
                     const QString& ownBill) {
    std::map<QString, const GroupBill*> old;
    // A bill missing from `before` counts as changed and is written with an empty old group.
    for (const GroupBill& b : before)
        old[b.vouCode] = &b;
    std::vector<const GroupBill*> changed;
    for (const GroupBill& b : after) {
        const auto it = old.find(b.vouCode);
        // sameRow ignores shouPaiCode, so a change to the wristband alone is never written.
        if (it == old.end() || !sameRow(*it->second, b))
            changed.push_back(&b);
    }
    // Bills are locked in key order (the lock order of every operation).
    std::sort(changed.begin(), changed.end(),
              [](const GroupBill* a, const GroupBill* b) { return a->vouCode < b->vouCode; });
    for (const GroupBill* b : changed) {
        const auto it = old.find(b->vouCode);
        const QString oldGroup = it == old.end() ? QString() : it->second->mergevouCode;
        // The update matches only when the bill is still open, still in the group it was read in,
        // and unlocked or locked by ownBill.
        const int n = db::execute(
            QStringLiteral(
                "UPDATE SY_OpenOrder SET MergevouCode = :m, isMainVouCode = :main, "
                "SubShouPaiCode = :sub, isLock = :lock WHERE vouCode = :v AND isCancel = 'n' "
                "AND isCheckOut = 'n' AND COALESCE(MergevouCode, '') = :old AND "
                "(isLock <> 'y' OR vouCode = :own)"),
            {{"m", db::emptyText(b->mergevouCode)},
             {"main", b->isMain ? QStringLiteral("y") : QStringLiteral("n")},
             {"sub", db::emptyText(b->subShouPaiCode)},
             {"lock", b->locked ? QStringLiteral("y") : QStringLiteral("n")},
             {"v", b->vouCode},
             {"old", db::emptyText(oldGroup)},
             {"own", db::emptyText(ownBill)}});
        if (n == 1)
            continue;
        // Rows earlier in the loop are already written. The bill is re-read so that requireFree
        // can name a closed or locked bill; any other miss is reported as changed.
        bool open = false;
        const GroupBill now = readBill(b->vouCode, &open);
        requireFree(now, open, ownBill);
        throw framework::Refused(billsChangedText());
    }
}

} // namespace vadu::orderdesk
