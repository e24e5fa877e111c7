#pragma once

// The tests of one area (members, stock...) are linked into one executable, which runs the
// test class its first argument names: `tst_members tst_member_save -v2`. A test file keeps
// QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN: included before the test's own
// <QtTest>, this header turns each of them into a registration of a main function under the
// file's name, with the same application set-up as the test library's own main.

#include <QtTest>

namespace vadu::test {

using TestMainFunction = int (*)(int argc, char* argv[]);

// Registers the main function of the test file `file` (its name without folder and suffix is
// the test's name). Returns true, so it can initialise a static.
bool registerTestMain(const char* file, TestMainFunction main);

// Runs the test named by argv[1] with the remaining arguments; lists the tests when there is
// no such test.
int runRegisteredTest(int argc, char* argv[]);

} // namespace vadu::test

#define VADU_TEST_MAIN_IMPL(N, TestObject, ...)                                                    \
    static int vaduTestMain##N(int argc, char* argv[]) {                                           \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTest::setMainSourcePath(__FILE__);                                                        \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    [[maybe_unused]] static const bool vaduTestRegistered##N =                                     \
        vadu::test::registerTestMain(__FILE__, &vaduTestMain##N);
#define VADU_TEST_MAIN_EXPAND(N, ...) VADU_TEST_MAIN_IMPL(N, __VA_ARGS__)

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(...) VADU_TEST_MAIN_EXPAND(__COUNTER__, __VA_ARGS__)
