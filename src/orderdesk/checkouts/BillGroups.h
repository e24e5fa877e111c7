#pragma once

#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::orderdesk {

// One open bill as the merge and split of a checkout see it: its merge group (empty outside
// any), whether it is the group's main bill (the one that pays), its wristband, the main
// bill's list of sub-wristbands ("12;15") and its bill lock.
struct GroupBill {
    QString vouCode;
    QString mergevouCode;
    bool isMain = false;
    QString shouPaiCode;
    QString subShouPaiCode;
    bool locked = false;
};

// "账单已变更,请重新结账!": the bills changed on another workstation since the dialog read them.
QString billsChangedText();

// The open bills of a merge group, by bill number.
std::vector<GroupBill> readGroupBills(const QString& mergevouCode);
// One bill, whether open or not; `open` tells which (false also when there is none).
GroupBill readBill(const QString& vouCode, bool* open);

// The open bills of a merge group, by bill number, read after their rows (the main bill's with
// them) were taken in bill order: the main bill's sub list is then the one that every other
// merge or split of the group waits for, never a list another workstation is rewriting. A
// group whose main bill changed while its rows were awaited is refused with billsChangedText().
std::vector<GroupBill> readHeldGroupBills(const QString& mergevouCode);
// One bill as readBill gives it, read after its row was taken.
GroupBill readHeldBill(const QString& vouCode, bool* open);

// The wristbands of the group's open sub-bills joined by ";" (by bill number).
QString subListOf(const std::vector<GroupBill>& bills, const QString& mergevouCode);
// Writes the group's new sub list to its main bill; with `dissolveWhenEmpty` a group without
// sub-bills is dissolved instead (every bill leaves it, none stays main).
void recomputeSubList(std::vector<GroupBill>& bills, const QString& mergevouCode,
                      bool dissolveWhenEmpty);
// Every bill of the group leaves it.
void dissolveGroup(std::vector<GroupBill>& bills, const QString& mergevouCode);

// Writes the rows of `after` that differ from `before` (matched by bill number), in bill-number
// order, each by one conditional update that must hit the bill still open, still in the group
// it was read in, and not locked by another workstation (`ownBill`, the checkout's own bill,
// excepted). A miss throws framework::Refused: closed, locked elsewhere, or changed.
void writeGroupBills(const std::vector<GroupBill>& before, const std::vector<GroupBill>& after,
                     const QString& ownBill);

// Throws the refusal for a bill that the merge or split must not touch: closed (not open),
// or locked by another workstation (the checkout's own bill excepted).
void requireFree(const GroupBill& bill, bool open, const QString& ownBill);

} // namespace vadu::orderdesk
