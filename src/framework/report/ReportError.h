#pragma once

#include <QString>
#include <stdexcept>

namespace vadu::report {

// A template that cannot be read or run. The text is shown to the operator as it is.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace vadu::report
