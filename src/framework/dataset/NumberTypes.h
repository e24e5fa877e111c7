#pragma once

// The number check lives with the framework so that the report engine can use it without
// the dataset layer.
#include "framework/NumberTypes.h"
