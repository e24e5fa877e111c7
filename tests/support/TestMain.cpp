#include "support/TestMain.h"

#include "support/BoxInsideTransaction.h"

#include "framework/ActivationHandback.h"
#include "framework/MessageBox.h"
#include "framework/report/ControlValueResolvers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <string>

namespace vadu::test {

namespace {

std::map<std::string, TestMainFunction>& registry() {
    static std::map<std::string, TestMainFunction> tests;
    return tests;
}

} // namespace

void failOnBoxInsideTransaction(const QString& text) {
    QTest::qFail(qPrintable(QStringLiteral("message box shown inside a transaction: ") + text),
                 __FILE__, __LINE__);
}

bool registerTestMain(const char* file, TestMainFunction main) {
    registry()[QFileInfo(QString::fromUtf8(file)).completeBaseName().toStdString()] = main;
    return true;
}

int runRegisteredTest(int argc, char* argv[]) {
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s TEST [test arguments]\ntests:\n", argv[0]);
        for (const auto& [name, main] : registry())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // What the program registers at start.
    report::registerControlValueResolvers();
    // As the program's application object does: dialogs give the keyboard back.
    qAddPreRoutine([] { ActivationHandback::watchAll(); });
    // A recorded message box while a transaction is open fails the running test.
    ScriptedMessages::setInsideTransactionReporter(failOnBoxInsideTransaction);
    // The test runs as if it were its own program: its name first, then its arguments.
    QCoreApplication::setApplicationName(QString::fromStdString(found->first));
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}

} // namespace vadu::test
