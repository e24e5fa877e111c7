/*
 * Counts nested BackgroundRead scopes in one process-wide counter; active() reports whether any is
 * open now.
 */
#include "framework/BackgroundRead.h"

namespace vadu {

namespace {

int& depth() {
    static int d = 0;
    return d;
}

} // namespace

BackgroundRead::BackgroundRead() {
    ++depth();
}

BackgroundRead::~BackgroundRead() {
    --depth();
}

bool BackgroundRead::active() {
    return depth() > 0;
}

} // namespace vadu
