/*
 * Sets two glibc malloc thresholds; the second is tried even if the first fails.
 */
#include "HeapPolicy.h"

#include <malloc.h>

bool HeapPolicy::apply()
{
    const bool mapped = ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapFrom)) == 1;
    const bool trimmed = ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimAbove)) == 1;
    return mapped && trimmed;
}
