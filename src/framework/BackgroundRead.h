#pragma once

namespace vadu {

// Marks the work of a timer (the main window's minute reminder poll, a board's periodic
// refresh, a list's periodic refresh) for the life of the object: it reads in the background,
// nobody asked for it. While a lost connection has been reported to the operator and the
// shared connection has not come back since, the boxes such work would show about the lost
// connection stay away (MessageBox.h): the operator's next action reports the outage again,
// or a read succeeds once the server is back. Scopes nest.
class BackgroundRead {
public:
    BackgroundRead();
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    // Whether work of a timer is running now.
    static bool active();
};

} // namespace vadu
