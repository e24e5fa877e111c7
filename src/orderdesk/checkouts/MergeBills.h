#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::orderdesk {

// A bill offered for merging: the main bill of another group (with its sub-wristbands) or a
// bill outside any group (sub-wristbands "无").
struct MergeCandidate {
    QString vouCode;
    QString shouPaiCode;
    QString subShouPaiCode;
};

// What the merge dialog shows when it opens for the checkout of `billVouCode` (and its group
// `groupMergevouCode`, empty for a single bill).
struct MergeView {
    QString caption; // "并单结账 - 手牌号：…"; empty when the group has no main bill
    std::vector<MergeCandidate> candidates;
};
MergeView loadMergeView(const QString& billVouCode, const QString& groupMergevouCode);

struct MergeInput {
    QString billVouCode;              // the checkout's bill (locked by the checkout itself)
    QString groupMergevouCode;        // the checkout's group, empty for a single bill
    QStringList chosen;               // the bills to merge, in the order chosen
    framework::WriteRight right = {}; // asked first inside the transaction
};

// What a merge or split answers: the bill and group the checkout continues with, or the
// refusal (nothing written) or the database's message (rolled back).
struct GroupOutcome : framework::Outcome {
    QString vouCode;
    QString mergevouCode;
};

// "并单" in one transaction: the chosen bills (a chosen main bill brings its whole group) join
// the checkout's group, or a new "BD" group when the checkout has none; the group's main bill
// (the checkout's bill when there is no group) gets the chosen wristbands appended to its
// sub list. Every bill written must still be open and in the group it was offered in, and not
// locked by another workstation (the checkout's own bill excepted).
GroupOutcome MergeBills(const MergeInput& input);

} // namespace vadu::orderdesk
