#pragma once

#include <QString>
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
