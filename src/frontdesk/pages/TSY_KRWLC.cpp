/*
 * Lets visits still on the premises leave in three ways: the selected visit through 离场, every
 * checked-out visit through 清场, or the visit of a wristband or venue code typed into the code box.
 * Each path closes RefreshGate while it works, so the hourly timer cannot reload MainData under
 * it. It then calls leaveVisit or leaveByTypedCode and reports through showHint or showLeave.
 * leaveCurrent and clearAll let a visit go only when its isCheckOut is 'y'; the typed-code path
 * makes no such check here.
 */
#include "frontdesk/pages/TSY_KRWLC.h"

#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/screens/ClosedGate.h"
#include "frontdesk/pages/TSY_KRLC.h"

#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <optional>

namespace vadu::frontdesk {

namespace {

// Reads a workstation setting from the local config query. With no PubDM it yields an empty
// string, so the comparisons with "n" and "2" below come out false.
QString krwlcLocalConfig(const QString& field) {
    return PubDM() ? PubDM()->qrySys_LocalConfig().value(field).toString() : QString();
}

} // namespace

TSY_KRWLC::TSY_KRWLC(QWidget* parent)
    : VisitListPage(QStringLiteral("未离场客人"), VisitList::NotYetLeft,
                    QStringLiteral("手牌号/场地"), parent) {
    setObjectName(QStringLiteral("TSY_KRWLC"));
    showLeavingColumns(grid, true);
    // The inherited 审核 and 反审 actions are relabelled and reused: stepOf maps ShenHe to clearAll
    // and FanShen to leaveCurrent.
    actShenHe->setText(QStringLiteral("清场"));
    actFanShen->setText(QStringLiteral("离场"));
}

void TSY_KRWLC::FormShow() {
    setActionVisible(Edit, true);
    setActionVisible(ShenHe, true);
    setActionVisible(FanShen, true);
    // Visibility is set before VisitListPage::FormShow, which opens the gate, starts the hourly
    // timer and loads the list.
    hideActions({Inset, Delete, Cancel, Save, Design, Export, Print});
    VisitListPage::FormShow();
}

bool TSY_KRWLC::freeLockerOnSingleLeave() const {
    // Passes true only when isJZCWGKX is exactly "n"; any other value, or a missing setting,
    // passes false.
    return krwlcLocalConfig(QStringLiteral("isJZCWGKX")) == QLatin1String("n");
}

void TSY_KRWLC::leaveCurrent() {
    // With an empty list or no current row nothing happens and no hint is shown.
    if (MainData->isEmpty() || !MainData->hasCurrent())
        return;
    // An unpaid visit is refused on the hint line before any database work.
    if (MainData->text(QStringLiteral("isCheckOut")) != QLatin1String("y")) {
        showHint(QStringLiteral("此单还未结账,请先结账"));
        return;
    }
    // The gate stays closed until the function returns, so a timer tick during leaveVisit cannot
    // reload the list.
    const framework::ClosedGate gate(RefreshGate);
    const LeaveResult r = leaveVisit({MainData->text(QStringLiteral("vouCode")),
                                      freeLockerOnSingleLeave(), LoginUserId(), rightOf(FanShen)});
    // A visit that left, or a database failure, goes through showLeave, which opens an error box
    // on failure. A refusal shows its own text, and a result that is neither shows the generic
    // failure text.
    if (r.left || r.failed())
        showLeave(r, QStringLiteral("客人离场失败"));
    else
        showHint(r.refused() ? r.text() : QStringLiteral("客人离场失败"));
}

framework::PageStep TSY_KRWLC::stepOf(PageAction which) {
    // 离场 has no prepare step and no question; all of its work runs in after.
    if (which == FanShen)
        return {.after = [this] { leaveCurrent(); }};
    // Every other action, and 清场 on an empty list, gets an empty PageStep.
    if (which != ShenHe || MainData->isEmpty())
        return {};
    // No refresh of the list from the question on: it is the list the clerk agreed to clear.
    auto gate = std::make_shared<std::optional<framework::ClosedGate>>();
    return {.prepare =
                [this, gate] {
                    // The right is checked before the question is asked. On refusal the function
                    // returns false without closing the gate.
                    if (!HasFunctionRight(QStringLiteral("isItemCancel"))) {
                        ShowInfoMsg(QStringLiteral("没有此功能的操作权限,请查证"));
                        return false;
                    }
                    gate->emplace(RefreshGate);
                    return true;
                },
            .question = QStringLiteral("此操作只处理已结账单据,确定要清场吗?"),
            .after =
                [this, gate] {
                    clearAll();
                    // Resetting the optional destroys the ClosedGate and reopens refreshing once
                    // every row has been handled.
                    gate->reset();
                }};
}

void TSY_KRWLC::clearAll() {
    // Each visit's leaving asks the right 清场 was pressed under, in its own transaction.
    const framework::WriteRight clearRight = framework::WriteRight::ofFunction(
        QStringLiteral("isItemCancel"), QStringLiteral("没有此功能的操作权限,请查证"));
    // fetchAll makes rowCount cover every row of the list, not only the rows fetched so far.
    MainData->fetchAll();
    const int vouField = MainData->fieldIndex(QStringLiteral("vouCode"));
    const int markField = MainData->fieldIndex(QStringLiteral("isCheckOut"));
    const bool freeLocker = freeLockerOnSingleLeave();
    // Each visit leaves in its own transaction; the visits the database failed on are told
    // together at the end, so none hides behind a later visit's hint.
    QStringList failures;
    for (int row = 0; row < MainData->rowCount(); ++row) {
        const QString vou = MainData->valueAt(row, vouField).toString();
        // An unpaid row is skipped with a hint and the loop goes on, so a later row's hint
        // overwrites this one.
        if (MainData->valueAt(row, markField).toString() != QLatin1String("y")) {
            showHint(QStringLiteral("未结帐单据,请先结账!"));
            continue;
        }
        const LeaveResult r = leaveVisit({vou, freeLocker, LoginUserId(), clearRight});
        // Only a refusal whose text equals clearRight's refusal stops the loop. Any other refusal
        // falls through to the per-row failure hint.
        if (r.refused() && r.text() == clearRight.refusal) {
            // The right was taken away meanwhile: no further visit would leave either.
            ShowInfoMsg(r.text());
            break;
        }
        const QString failed = QStringLiteral("单号[%1]离场失败").arg(vou);
        // For example, vouCode "A001" gives "单号[A001]离场成功" when the visit left, and "单号[A001]离场失败"
        // when it was refused or failed.
        showHint(r.left ? QStringLiteral("单号[%1]离场成功").arg(vou) : failed);
        if (r.failed())
            failures << failed + QLatin1Char(':') + r.error;
    }
    // Failure lines are joined with newlines, one per visit, each as "单号[A001]离场失败:" followed by
    // the database's message.
    if (!failures.isEmpty())
        framework::showDatabaseError(failures.join(QLatin1Char('\n')),
                                     QStringLiteral("清场未全部完成,以下单据未离场:"));
}

void TSY_KRWLC::LeaveByTypedCode() {
    // waited is read after the gate's scope ends, because RefreshList does nothing while
    // RefreshGate is not 'y'.
    bool waited = false;
    {
        const framework::ClosedGate gate(RefreshGate);
        // A code of only whitespace counts as empty. The early return reopens the gate as the
        // scope unwinds.
        if (edtCardCode->text().trimmed().isEmpty()) {
            showHint(QStringLiteral("请输入手牌号/场地..."), LeaveResult::Sound::Failure);
            resetCodeBox();
            return;
        }
        LeaveByTypedCodeInput in;
        in.code = edtCardCode->text();
        // The typed-code path uses a different setting from the single leave: the locker is freed
        // only when isChuWuGuiSetKX is "2".
        in.freeLockerAtLeaving =
            krwlcLocalConfig(QStringLiteral("isChuWuGuiSetKX")) == QLatin1String("2");
        in.userId = LoginUserId();
        in.right = framework::WriteRight::toOpen(caption());
        const LeaveResult r = leaveByTypedCode(in);
        showLeave(r, QStringLiteral("[%1]离场失败").arg(in.code.trimmed()));
        // A visit not checked out ends at once; otherwise the hint stays readable for a
        // moment.
        waited = r.left || (r.ok() && r.sound == LeaveResult::Sound::None);
        // The pause happens with the gate still closed, so no refresh replaces the hint during it.
        // A leaveDelayMs of zero or less skips the pause.
        if (waited && leaveDelayMs > 0)
            DelayMs(leaveDelayMs);
    }
    // The box is reset after the gate reopens, on every path that had a code.
    resetCodeBox();
    // Without waited the list stays as it was and the hint stays on screen.
    if (waited)
        RefreshList();
}

} // namespace vadu::frontdesk
