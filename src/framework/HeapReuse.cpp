#include "framework/HeapReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vadu {

void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
    // Blocks from 32 MB on (the most glibc would raise its own threshold to) still come from
    // the system and go straight back to it; smaller ones come from the heap. The free top of
    // the heap is given back only when it passes 256 MB, and then all of it: a month report
    // with its reads takes about 150 MB, and a lower bound had each run give all of it back
    // at its end. Both values set here stay fixed: glibc otherwise moves them with each large
    // block freed, so that one report's memory was reused and the next one's was not.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace vadu
