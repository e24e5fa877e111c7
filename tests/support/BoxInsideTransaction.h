#pragma once

#include <QString>

namespace vadu::test {

// What every test does with a message box recorded while a transaction was open: it fails
// the running test, naming the box. Installed as the recorder's reporter before each test.
void failOnBoxInsideTransaction(const QString& text);

} // namespace vadu::test
