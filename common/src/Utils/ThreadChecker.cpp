#include "Utils/ThreadChecker.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace Utils {

bool ThreadChecker::isCurrent() const noexcept
{
    const auto self = std::this_thread::get_id();
    auto bound = m_thread.load();
    if (bound == std::thread::id() && m_thread.compare_exchange_strong(bound, self))
        return true;
    return bound == self;
}

void ThreadChecker::check(const char* where) const noexcept
{
    if (isCurrent())
        return;
    char name[32] = "?";
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::fprintf(stderr, "%s: called on thread \"%s\", not on the thread it belongs to\n", where, name);
    std::fflush(stderr);
    std::abort();
}

} // namespace Utils
