#pragma once

#include <QString>
#include <stdexcept>

namespace vadu::db {

// A failed database statement or a broken invariant of a database operation. The message is
// the text shown to the operator (the database's own message for driver errors).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace vadu::db
