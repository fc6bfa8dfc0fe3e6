/*
 * Hands out a running call count from one file-local counter.
 */
#include "Target.h"

namespace {

uint64_t ticks = 0;

} // namespace

__attribute__((noinline)) uint64_t benchAppTime() noexcept
{
    return ++ticks;
}
