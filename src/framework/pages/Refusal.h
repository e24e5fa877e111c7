#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vadu::framework {

// Why a check refused a save or delete: the box to show, its exact text, and the field the
// operator is sent back to (empty when none).
struct Refusal {
    enum class Box { Info, Warning, Error };
    Box box = Box::Info;
    QString text;
    QString field;

    static Refusal info(const QString& text, const QString& field = {}) {
        return {Box::Info, text, field};
    }
    static Refusal warning(const QString& text, const QString& field = {}) {
        return {Box::Warning, text, field};
    }
    static Refusal error(const QString& text, const QString& field = {}) {
        return {Box::Error, text, field};
    }
};

using Check = std::optional<Refusal>;

// Shows the refusal in its message box.
void showRefusal(const Refusal& refusal);
// Runs a check and shows its refusal, or the database error that stopped it. True when the
// action must stop.
bool refuses(const std::function<Check()>& check);
// Inside the transaction of an action: the check again, now on what the transaction sees; a
// refusal throws db::DbError with its text, so the action rolls back and shows it.
void recheck(const Check& check);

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

// The logged-in user of the data module (an empty actor without a login).
Actor currentActor();

} // namespace vadu::framework
