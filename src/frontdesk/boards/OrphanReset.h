#pragma once

namespace vadu::frontdesk {

// The wristband board's refresh repair: wristbands marked in use ('ZY', 'XP') whose code is
// the wristband of no open bill are set free. One statement in its own short transaction; on
// PostgreSQL at REPEATABLE READ, so a bill opened on the wristband meanwhile makes it fail
// instead of freeing a wristband just taken. Answers false when it did not run (a transaction
// is open on the connection, or the database refused); the next refresh tries again.
bool resetOrphanWristbands();

// The venue board's repair, the same way: venues 'ZY' or 'YD' whose vouCode is the number of
// no open bill are set free ('KX'); they keep their vouCode.
bool resetOrphanVenues();

} // namespace vadu::frontdesk
