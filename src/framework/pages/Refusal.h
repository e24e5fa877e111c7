#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/ShowRefusal.h"

#include <QString>

namespace vadu::framework {

// The duplicate-key check of every setup page's save: refuses with duplicateText (an error
// box, sent back to `column`) when another row of `table` has `code` (trimmed) in `column`;
// an edit may keep its own code `previousCode`. Table and column are the page's own names,
// never operator input; the code is bound.
Check checkDuplicateKey(const QString& table, const QString& column, const QString& code,
                        bool inserting, const QString& previousCode = {});

// The texts the setup pages share.
QString duplicateText(const QString& code); // "[code]不能建立重复数据,请查证!"
QString inUseText(const QString& code, const QString& screen); // "[code]在【screen】已使用,请查证!"

// The logged-in user as the checks see him.
struct Actor {
    QString userId;
    bool superUser = false;
    QString roleId;
};

// The logged-in user of the data module (an empty actor without a login), with the super-user
// mark and role read as stored now; a disabled user, or a user of a disabled role, is neither
// super user nor of a role. Throws db::DbError when the rows cannot be read.
Actor currentActor();

} // namespace vadu::framework
