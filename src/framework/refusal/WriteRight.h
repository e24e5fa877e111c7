#pragma once

#include "framework/refusal/Refusal.h"

#include <QString>

namespace vadu::framework {

// The right a write is made under: the right that opened the screen or dialog the operator
// writes from. Either a page right (a screen's caption and a position in its rights string:
// 1 opens the screen, 2 + the page action for an action) or a function right of the role (a
// Sys_Roles flag such as "isShouYaJin"). A right naming neither is not asked: the write is no
// operator's action (a test, a benchmark, a seed).
struct WriteRight {
    QString caption;
    int position = 0;
    QString flag;
    // The refusal's text where the screen's own differs from the common "没有此功能的操作权限!".
    QString refusal = {};

    bool named() const { return position > 0 || !flag.isEmpty(); }

    // The right that opens the screen `caption`.
    static WriteRight toOpen(const QString& caption) { return {caption, 1, {}, {}}; }
    // The right of page action `action` (TBasePage_frm::PageAction) of the screen `caption`.
    static WriteRight ofAction(const QString& caption, int action) {
        return {caption, action + 2, {}, {}};
    }
    // The function right `flag` of the user's role.
    static WriteRight ofFunction(const QString& flag, const QString& refusal = {}) {
        return {{}, 0, flag, refusal};
    }
};

// Whether the logged-in user holds `right` as the user's row and role are stored now, read on
// the shared connection (so inside the caller's transaction): a user disabled, of a disabled,
// changed or deleted role, demoted or whose role lost the right since the screen opened holds
// nothing. A right not named is held. Throws db::DbError when the rows cannot be read.
bool holdsRightNow(const WriteRight& right);

// Asked by an operation inside its transaction before it writes: throws Refused with
// "没有此功能的操作权限!" (or the right's own refusal text) unless the user holds `right` now, so
// the transaction rolls back and nothing is stored.
void askRightNow(const WriteRight& right);

} // namespace vadu::framework
