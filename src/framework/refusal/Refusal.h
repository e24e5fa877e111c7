#pragma once

#include "db/DbError.h"
#include "db/Operation.h"

#include <QString>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

namespace vadu::framework {

// How an action refuses
// ---------------------
// A refusal is the one way any check, operation or page says "no": the box to show, its exact
// text, and the field the operator is sent back to (an editor's object name in a dialog, a
// column in a grid page; empty when none). Nothing has been written when an action refuses.
//
//   - a check before the action answers a `Check` (a refusal or nothing);
//   - inside an operation's transaction a refusal throws `Refused`, which rolls back;
//   - an operation answers an `Outcome` (its result type derives from it), filled by
//     `runRefusable`: done, refused, or failed on the database (rolled back);
//   - a screen shows an outcome with `showOutcome` (framework/refusal/ShowRefusal.h).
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

// Thrown inside an operation's transaction when a check refuses: the transaction rolls back and
// the refusal reaches the operator through the operation's outcome.
class Refused : public std::exception {
public:
    explicit Refused(Refusal refusal)
        : refusal_(std::move(refusal)), what_(refusal_.text.toStdString()) {}
    // An information box with `text`, sending the operator back to `field`.
    explicit Refused(const QString& text, const QString& field = {})
        : Refused(Refusal::info(text, field)) {}
    const Refusal& refusal() const { return refusal_; }
    const QString& text() const { return refusal_.text; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    Refusal refusal_;
    std::string what_;
};

// Throws the check's refusal, if any (inside a transaction: it rolls back).
inline void recheck(const Check& check) {
    if (check)
        throw Refused(*check);
}

// What an operation answers besides its own data: done, refused (nothing written), or failed
// on the database (rolled back; `error` holds the database's message).
struct Outcome {
    Check refusal;
    QString error;

    bool ok() const { return !refusal && error.isEmpty(); }
    bool refused() const { return refusal.has_value(); }
    // The refusal's text, empty when not refused.
    QString refusalText() const { return refusal ? refusal->text : QString(); }
    // The text an operator reads for a failed outcome: the refusal's, else the error's.
    QString message() const { return refusal ? refusal->text : error; }
};

// What a procedure answers when its success is a text the operator is told ("审核成功!",
// "月结成功!"...); refused or failed as any outcome (nothing written).
struct Answer : Outcome {
    QString answer;

    // The text the operator reads: the answer when done, else the refusal's or the error's.
    QString text() const { return ok() ? answer : message(); }
};

// A done answer.
inline Answer answered(const QString& text) {
    Answer out;
    out.answer = text;
    return out;
}

// The outcome of a refusal, for an operation that refuses before it opens a transaction.
template <class R = Outcome> R refusedWith(Refusal refusal) {
    static_assert(std::is_base_of_v<Outcome, R>);
    R out{};
    out.refusal = std::move(refusal);
    return out;
}

// The text of a database error as shown: its message, else what the driver said.
inline QString errorText(const db::DbError& e) {
    return e.message().isEmpty() ? QString::fromUtf8(e.what()) : e.message();
}

// Runs `fn` (one attempt of an operation, returning its result R) through db::runOperation and
// answers R: as `fn` returned it, or with the refusal `fn` threw (Refused), or with the error of
// a database failure; in both of those nothing was written.
template <class R, class Fn> R runRefusable(Fn&& fn) {
    static_assert(std::is_base_of_v<Outcome, R>);
    try {
        return db::runOperation(fn);
    } catch (const Refused& r) {
        return refusedWith<R>(r.refusal());
    } catch (const db::DbError& e) {
        R out{};
        out.error = errorText(e);
        return out;
    }
}

} // namespace vadu::framework
