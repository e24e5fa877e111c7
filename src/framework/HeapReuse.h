#pragma once

namespace vadu {

// Makes the process keep the heap memory it frees for its next allocations instead of handing
// it back to the system at once. A report over a month builds about 100 MB of rows and lets
// them go when the next one is asked for; memory the system hands out afresh has to be
// faulted in page by page, which cost more than a third of 会员消费月报's time over a month.
// Called once at the start of the program (and of the benches, which measure its code).
// Nothing happens where the C library has no such setting.
void keepFreedHeapForReuse();

} // namespace vadu
