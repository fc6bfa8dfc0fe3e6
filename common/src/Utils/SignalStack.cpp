#include "Utils/SignalStack.h"

#include <csignal>
#include <sys/mman.h>
#include <unistd.h>

namespace Utils {

namespace {

// The stack this thread was given here; disabled and unmapped at thread exit.
struct OwnedStack {
    void* base = nullptr;
    size_t length = 0;
    ~OwnedStack()
    {
        if (!base) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        stack_t old{};
        // Only the stack set here is taken down.
        if (::sigaltstack(nullptr, &old) == 0 && old.ss_sp == static_cast<char*>(base) + pageSize())
            ::sigaltstack(&off, nullptr);
        ::munmap(base, length);
    }
    static size_t pageSize() noexcept
    {
        long p = ::sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<size_t>(p) : 4096;
    }
};

thread_local OwnedStack t_stack;

} // namespace

bool SignalStack::present() noexcept
{
    stack_t cur{};
    return ::sigaltstack(nullptr, &cur) == 0 && !(cur.ss_flags & SS_DISABLE);
}

bool SignalStack::ensure() noexcept
{
    if (present()) return true;
    // A guard page below the stack: a handler that overflows it faults instead of writing past it.
    const size_t page = OwnedStack::pageSize();
    const size_t length = kSize + page;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) return false;
    ::mprotect(base, page, PROT_NONE);
    stack_t ss{};
    ss.ss_sp = static_cast<char*>(base) + page;
    ss.ss_size = kSize;
    if (::sigaltstack(&ss, nullptr) != 0) {
        ::munmap(base, length);
        return false;
    }
    if (t_stack.base) ::munmap(t_stack.base, t_stack.length); // disabled by someone else meanwhile
    t_stack.base = base;
    t_stack.length = length;
    return true;
}

} // namespace Utils
