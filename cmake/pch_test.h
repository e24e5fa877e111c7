// The common Qt headers and the whole of QtCore (which <QtTest> pulls in), compiled once for
// all test executables. The test library's own headers stay out: they read macros that name
// each test's folders, which would make the shared header unusable.
#pragma once

#include "pch.h"

#include <QtCore>
