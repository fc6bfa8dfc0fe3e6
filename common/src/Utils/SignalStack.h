#pragma once
// Utils::SignalStack: an alternate signal stack for the calling thread, so that a handler installed
// with SA_ONSTACK (the crash reporter's) still runs when the thread has overflowed its own stack.
// ensure() gives the thread one when it has none; it is unmapped when the thread ends. Named
// threads get theirs when they name themselves (Log::Logger::setThreadName).
// Thread: any; each call concerns the calling thread only.
#include <cstddef>

namespace Utils {

class SignalStack {
public:
    static constexpr size_t kSize = 128 * 1024;

    // False when the thread has none and none could be made (errno tells why).
    static bool ensure() noexcept;
    // Whether the calling thread has an alternate signal stack.
    static bool present() noexcept;
};

} // namespace Utils
