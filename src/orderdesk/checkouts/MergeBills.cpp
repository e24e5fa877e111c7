/*
 * Loads what the merge dialog offers and merges bills in one refusable transaction. loadMergeView
 * builds the caption from the group's main bill, or from the single bill, and lists the
 * candidates. MergeBills reads and holds the checkout's rows, checks each chosen bill, and gathers
 * the bills that join along with the wristbands for the main bill's sub list. It then rewrites a
 * copy of the rows and hands both the old and new rows to writeGroupBills.
 */
#include "orderdesk/checkouts/MergeBills.h"

#include "db/DbError.h"
#include "db/EmptyText.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/services/DatabaseServices.h"
#include "orderdesk/checkouts/BillGroups.h"

#include <algorithm>

namespace vadu::orderdesk {

namespace {

// Returns the first row flagged as main, or nullptr when no row is.
const GroupBill* mainOf(const std::vector<GroupBill>& bills) {
    for (const GroupBill& b : bills)
        if (b.isMain)
            return &b;
    return nullptr;
}

GroupBill* find(std::vector<GroupBill>& bills, const QString& vouCode) {
    for (GroupBill& b : bills)
        if (b.vouCode == vouCode)
            return &b;
    return nullptr;
}

// Joins codes with ';' and skips empty ones, so appending "B2" to "A1" gives "A1;B2" and appending
// "" leaves "A1".
void appendCode(QString& list, const QString& code) {
    if (code.isEmpty())
        return;
    if (!list.isEmpty())
        list += QLatin1Char(';');
    list += code;
}

} // namespace

MergeView loadMergeView(const QString& billVouCode, const QString& groupMergevouCode) {
    const QString bill = billVouCode.trimmed();
    const QString group = groupMergevouCode.trimmed();
    MergeView view;
    // The caption stays empty when the group has no main bill, and the dialog then keeps its own
    // title.
    if (!group.isEmpty()) {
        if (const GroupBill* main = mainOf(readGroupBills(group)))
            view.caption = QStringLiteral("并单结账 - %1")
                               .arg(QStringLiteral("手牌号：") + main->shouPaiCode +
                                    QStringLiteral(" 子单手牌号：") + main->subShouPaiCode);
    } else {
        bool open = false;
        const GroupBill b = readBill(bill, &open);
        view.caption =
            QStringLiteral("并单结账 - %1").arg(QStringLiteral("手牌号：") + b.shouPaiCode);
    }
    // Candidates are open, uncancelled main bills of other groups (Part 0), then bills in no group
    // other than the checkout's own (Part 1), sorted by Part and then vouCode.
    db::Sql q(QStringLiteral(
        "SELECT vouCode, ShouPaiCode, SubShouPaiCode, 0 AS Part FROM SY_OpenOrder "
        "WHERE MergevouCode <> '' AND isMainVouCode = 'y' AND isCancel = 'n' AND "
        "isCheckOut = 'n' AND MergevouCode <> :g "
        "UNION ALL SELECT vouCode, ShouPaiCode, '无' AS SubShouPaiCode, 1 AS Part "
        "FROM SY_OpenOrder WHERE COALESCE(MergevouCode, '') = '' AND isCancel = 'n' AND "
        "isCheckOut = 'n' AND vouCode <> :v ORDER BY 4, 1"));
    q.bind({{"g", db::emptyText(group)}, {"v", db::emptyText(bill)}}).exec();
    while (q.next())
        view.candidates.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                   q.value(2).toString().trimmed()});
    return view;
}

GroupOutcome MergeBills(const MergeInput& input) {
    const QString own = input.billVouCode.trimmed();
    const QString group = input.groupMergevouCode.trimmed();
    GroupOutcome out;
    out.vouCode = own;
    out.mergevouCode = group;
    // When nothing is chosen, the checkout's bill and group come back unchanged and no transaction
    // is opened.
    if (input.chosen.isEmpty())
        return out;
    return framework::runRefusable<GroupOutcome>([&] {
        framework::askRightNow(input.right);
        // The checkout's side: its group, or its bill alone. The group's rows are taken
        // before its main bill's sub list is read, so that a merge or split of the same group
        // on another workstation is either in the list or waits for this one.
        std::vector<GroupBill> before = readHeldGroupBills(group);
        bool ownOpen = false;
        const GroupBill ownBill = readHeldBill(own, &ownOpen);
        // The own bill must be free and still in the group the dialog opened with; otherwise the
        // lists are stale and the merge is refused.
        requireFree(ownBill, ownOpen, own);
        if (ownBill.mergevouCode != group)
            throw framework::Refused(billsChangedText());
        // Without a group, the own bill is the only row on the checkout's side and becomes the
        // main bill.
        if (group.isEmpty())
            before = {ownBill};
        const GroupBill* mainRow = mainOf(before);
        const QString mainBill = mainRow ? mainRow->vouCode : own;
        QString subList = mainRow ? mainRow->subShouPaiCode : QString();

        // The chosen bills, each with the group it leads.
        QStringList joining;
        for (const QString& chosenCode : input.chosen) {
            const QString v = chosenCode.trimmed();
            // A chosen bill already on the checkout's side is refused. This covers the own bill
            // and a bill chosen twice, because earlier picks are pushed into `before`.
            if (v == own || find(before, v))
                throw framework::Refused(billsChangedText());
            // Its row first: the sub list of a group it leads is read as it stands.
            bool open = false;
            const GroupBill b = readHeldBill(v, &open);
            requireFree(b, open, own);
            appendCode(subList, b.shouPaiCode);
            if (b.mergevouCode.isEmpty()) {
                before.push_back(b);
                joining << v;
                continue;
            }
            // A chosen bill that is in a group must be that group's main bill, and the group must
            // not be the checkout's own.
            if (!b.isMain || b.mergevouCode == group)
                throw framework::Refused(billsChangedText());
            appendCode(subList, b.subShouPaiCode);
            // The chosen main bill brings every row of its group, and each row must be free.
            for (const GroupBill& member : readGroupBills(b.mergevouCode)) {
                requireFree(member, true, own);
                before.push_back(member);
                joining << member.vouCode;
            }
        }

        // A new "BD" number is drawn only when the checkout has no group; otherwise the bills join
        // the existing group.
        const QString target = group.isEmpty() ? GetNextBillNo(QStringLiteral("BD")) : group;
        std::vector<GroupBill> after = before;
        // Joining rows lose any main flag and sub list of their old group.
        for (const QString& v : joining) {
            GroupBill* b = find(after, v);
            b->mergevouCode = target;
            b->isMain = false;
            b->subShouPaiCode.clear();
        }
        // Example: main sub list "A1", a single bill "C3" chosen, then a main "D4" with subs
        // "E5;F6" chosen, gives "A1;C3;D4;E5;F6".
        GroupBill* main = find(after, mainBill);
        main->mergevouCode = target;
        main->isMain = true;
        main->subShouPaiCode = subList;
        // writeGroupBills receives both the rows as read and the rewritten rows, plus the
        // checkout's bill.
        writeGroupBills(before, after, own);
        GroupOutcome merged;
        merged.vouCode = own;
        merged.mergevouCode = target;
        return merged;
    });
}

} // namespace vadu::orderdesk
