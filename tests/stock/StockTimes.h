#pragma once

#include <QDateTime>

// Times written as "yyyy-MM-dd HH:mm": the tests name the parser `at` through a
// using-declaration.
namespace vadu::test::stock_times {

inline QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace vadu::test::stock_times
