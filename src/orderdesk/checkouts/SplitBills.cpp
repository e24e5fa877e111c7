/*
 * Classifies a split, words its question, and splits bills off a group in one refusable
 * transaction. SplitBills holds the group's rows and requires the own bill to be a member and
 * every row to be free. It validates the chosen list, rewrites a copy of the rows for the case,
 * and recomputes the touched sub lists. It then moves the checkout's lock to the bill it continues
 * with and writes the old and new rows.
 */
#include "orderdesk/checkouts/SplitBills.h"

#include "db/Operation.h"
#include "framework/services/DatabaseServices.h"
#include "orderdesk/checkouts/BillGroups.h"

namespace vadu::orderdesk {

namespace {

GroupBill* findGroupBill(std::vector<GroupBill>& bills, const QString& vouCode) {
    for (GroupBill& b : bills)
        if (b.vouCode == vouCode)
            return &b;
    return nullptr;
}

} // namespace

// (1, false) gives OneSub, (1, true) gives MainAlone, and (3, false) gives WithoutMain; a count of
// 0 is treated like 1.
SplitCase splitCaseOf(int chosenCount, bool mainChosen) {
    if (chosenCount <= 1)
        return mainChosen ? SplitCase::MainAlone : SplitCase::OneSub;
    return mainChosen ? SplitCase::WithMain : SplitCase::WithoutMain;
}

QString splitQuestion(SplitCase splitCase, const QString& shouPaiCode) {
    switch (splitCase) {
    case SplitCase::OneSub:
        return QStringLiteral("拆分后手牌号[%1]将先独立结帐,确定拆分吗？").arg(shouPaiCode);
    case SplitCase::MainAlone:
        return QStringLiteral("拆分主单后,所有子单将独立结帐,确定要拆分吗？");
    case SplitCase::WithMain:
        return QStringLiteral("拆分主单先结账后,剩下的手牌将独立结帐,确定要拆分吗？");
    case SplitCase::WithoutMain:
        break;
    }
    // WithoutMain leaves the switch and gets this question with the new main bill's wristband.
    return QStringLiteral("拆分出的多个手牌号将重新并单结帐,主手牌号为[%1],确定拆分吗？")
        .arg(shouPaiCode);
}

QString splitNothingChosenText() {
    return QStringLiteral("请添加需要拆分结账的手牌号!");
}

QString splitKeepOneText() {
    return QStringLiteral("拆分结账需保留至少剩余一个手牌");
}

GroupOutcome SplitBills(const SplitInput& input) {
    const QString own = input.billVouCode.trimmed();
    const QString group = input.groupMergevouCode.trimmed();
    // An empty choice is refused as information before any transaction starts.
    if (input.chosen.isEmpty())
        return framework::refusedWith<GroupOutcome>(
            framework::Refusal::info(splitNothingChosenText()));
    return framework::runRefusable<GroupOutcome>([&] {
        framework::askRightNow(input.right);
        // The group's rows are taken before its main bill's sub list is read: a merge or
        // split of the same group on another workstation is seen whole or waits.
        const std::vector<GroupBill> before = readHeldGroupBills(group);
        std::vector<GroupBill> after = before;
        // When the own bill is outside the group, it is read so that requireFree can refuse first
        // for a taken or closed bill; otherwise the lists are stale.
        if (group.isEmpty() || !findGroupBill(after, own)) {
            bool open = false;
            requireFree(readBill(own, &open), open, own);
            throw framework::Refused(billsChangedText());
        }
        for (const GroupBill& b : before)
            requireFree(b, true, own);
        QStringList chosen;
        for (const QString& c : input.chosen) {
            const QString v = c.trimmed();
            // A duplicate or a bill outside the group means the lists are stale.
            if (chosen.contains(v) || !findGroupBill(after, v))
                throw framework::Refused(billsChangedText());
            chosen << v;
        }
        // At least one bill must stay: with three rows, choosing all three is refused.
        if (chosen.size() >= int(after.size()))
            throw framework::Refused(splitKeepOneText());
        QString mainBill;
        for (const GroupBill& b : after)
            if (b.isMain)
                mainBill = b.vouCode;
        const SplitCase splitCase = splitCaseOf(int(chosen.size()), chosen.contains(mainBill));

        QString nextGroup, continuing;
        switch (splitCase) {
        case SplitCase::OneSub:
            // OneSub: only the chosen bill leaves, and the old group's sub list is rebuilt without
            // it.
            findGroupBill(after, chosen.first())->mergevouCode.clear();
            recomputeSubList(after, group, true);
            continuing = chosen.first();
            break;
        case SplitCase::MainAlone:
            dissolveGroup(after, group);
            continuing = mainBill;
            break;
        case SplitCase::WithMain:
            // WithMain: the unchosen bills leave, and the old group keeps the chosen ones with its
            // main bill.
            for (GroupBill& b : after)
                if (!chosen.contains(b.vouCode))
                    b.mergevouCode.clear();
            recomputeSubList(after, group, false);
            nextGroup = group;
            continuing = mainBill;
            break;
        case SplitCase::WithoutMain: {
            // The selected bill leads the new group; the first chosen bill leads when the
            // selection is not among the chosen.
            const QString selected = chosen.contains(input.selectedVouCode.trimmed())
                                         ? input.selectedVouCode.trimmed()
                                         : chosen.first();
            nextGroup = GetNextBillNo(QStringLiteral("BD"));
            for (const QString& v : chosen) {
                GroupBill* b = findGroupBill(after, v);
                b->mergevouCode = nextGroup;
                b->isMain = v == selected;
            }
            recomputeSubList(after, group, true);
            recomputeSubList(after, nextGroup, false);
            continuing = selected;
            break;
        }
        }
        // The checkout's lock follows the bill it continues with.
        if (continuing != own) {
            findGroupBill(after, continuing)->locked = true;
            findGroupBill(after, own)->locked = false;
        }
        writeGroupBills(before, after, own);
        GroupOutcome split;
        split.vouCode = continuing;
        // nextGroup stays empty for OneSub and MainAlone, so the checkout continues with a single
        // bill.
        split.mergevouCode = nextGroup;
        return split;
    });
}

} // namespace vadu::orderdesk
