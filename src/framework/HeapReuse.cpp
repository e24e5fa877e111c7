#include "framework/HeapReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vadu {

void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
    // Blocks from 32 MB on (the most glibc would raise its own threshold to) still come from
    // the system and go straight back to it; smaller ones come from the heap. The free top of
    // the heap is given back only beyond 128 MB, room for a large report's rows. Both values
    // set here stay fixed: glibc otherwise moves them with each large block freed, so that
    // one report's memory was reused and the next one's was not.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace vadu
