#pragma once

#include "orderdesk/checkouts/MergeBills.h"

#include <QString>
#include <QStringList>

namespace vadu::orderdesk {

// The four ways of splitting bills off a merge group, by how many are chosen and whether the
// group's main bill is among them.
enum class SplitCase {
    OneSub,      // one sub-bill: paid alone first
    MainAlone,   // the main bill alone: the group is dissolved
    WithMain,    // two or more with the main bill: the others leave the group
    WithoutMain, // two or more sub-bills: they form a new group
};
SplitCase splitCaseOf(int chosenCount, bool mainChosen);

// The question asked before the split; `shouPaiCode` is the chosen sub-bill's wristband (one
// sub-bill) or the wristband of the new group's main bill (two or more sub-bills).
QString splitQuestion(SplitCase splitCase, const QString& shouPaiCode);

// "请添加需要拆分结账的手牌号!" and "拆分结账需保留至少剩余一个手牌".
QString splitNothingChosenText();
QString splitKeepOneText();

struct SplitInput {
    QString billVouCode;       // the checkout's bill (locked by the checkout itself)
    QString groupMergevouCode; // the group being split
    QStringList chosen;        // the bills chosen to be paid first
    QString selectedVouCode;   // the chosen bill to lead a new group of two or more sub-bills
    framework::WriteRight right = {}; // asked first inside the transaction
};

// "拆单" in one transaction, on the group's open bills. The sub lists of the groups touched are
// recomputed, and a group left without sub-bills is dissolved. The outcome is the bill and
// group the checkout continues with: the chosen sub-bill alone, the main bill alone, the old
// group (with its main bill), or the new group (with its chosen main bill). When that bill is
// not the checkout's own one, the checkout's lock moves to it (its own bill is released).
// Every bill of the group must still be open and unlocked (the checkout's own bill excepted).
GroupOutcome SplitBills(const SplitInput& input);

} // namespace vadu::orderdesk
