#pragma once

#include <QString>
#include <stdexcept>

namespace vadu::frontdesk {

// What a front-desk operation answers: done (with the number it wrote), refused with the exact
// text to show (nothing written), or failed on the database (rolled back; `error` holds the
// database's message and the screen shows its own failure text).
struct DeskOutcome {
    QString vouCode;
    QString refusal;
    QString error;
    bool ok() const { return refusal.isEmpty() && error.isEmpty(); }
};

// Thrown inside an operation's transaction when a re-check refuses: the transaction rolls
// back and the text reaches the operator.
class DeskRefusal : public std::runtime_error {
public:
    explicit DeskRefusal(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Runs `fn` (one attempt of the operation) through db::runOperation and turns a refusal or a
// database failure into the outcome. `fn` returns the number it wrote.
template <class Fn> DeskOutcome runDeskOperation(Fn&& fn);

} // namespace vadu::frontdesk

#include "db/DbError.h"
#include "db/Operation.h"

namespace vadu::frontdesk {

template <class Fn> DeskOutcome runDeskOperation(Fn&& fn) {
    DeskOutcome out;
    try {
        out.vouCode = db::runOperation(fn);
    } catch (const DeskRefusal& r) {
        out.refusal = r.text();
    } catch (const db::DbError& e) {
        out.error = e.message();
        if (out.error.isEmpty())
            out.error = QString::fromUtf8(e.what());
    }
    return out;
}

} // namespace vadu::frontdesk
