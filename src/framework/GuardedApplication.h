#pragma once

#include <QApplication>

namespace vadu {

// The program's application object: the last guard of the event loop. An exception that
// escapes an event handler or a slot (it should never happen: screens catch and show their
// errors) is shown in the error box, and the program goes on with the next event instead of
// ending.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& text);
    bool reporting_ = false;
};

} // namespace vadu
