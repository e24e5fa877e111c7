// The common Qt headers, the whole of QtCore and the test library, compiled once for all test
// executables; with them the registration that lets one executable hold an area's tests.
#pragma once

#include "pch.h"

#include <QtCore>

#include "support/TestMain.h"
