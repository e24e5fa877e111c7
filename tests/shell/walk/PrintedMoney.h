#pragma once

#include <QString>

class QWidget;

namespace vadu::test::walk {

class ScreenWalker;

// Prints a page's default template through its 打印 action into a PDF and reads it back: no
// floating value of the walk's rows (each holds 0.3, an amount prints "0.30") may print in
// its shortest form or with floating noise. Pages without a template print nothing and are
// passed by.
void walkPrint(ScreenWalker& walker, QWidget* page, const QString& screen);

// The floating values of the walk's rows that a printed text shows in a form no kind gives
// ("0.3", "0.30000000000000004"), each with the caption before it.
QStringList shortestForms(const QString& printed);

} // namespace vadu::test::walk
