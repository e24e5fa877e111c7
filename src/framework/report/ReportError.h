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

// A text as a message names it: a long one by its beginning only.
inline QString shownText(const QString& text) {
    constexpr int kShown = 40;
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("…") : text;
}

} // namespace vadu::report
