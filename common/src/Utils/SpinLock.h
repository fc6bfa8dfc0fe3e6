#pragma once
// Utils::SpinLock: a lock taken by an atomic exchange of a 32-bit word, for sections that only move
// a reference or two; a waiter spins. BasicLockable, so std::lock_guard takes it.
#include <atomic>
#include <cstdint>

namespace Utils {

class SpinLock {
public:
    void lock() noexcept
    {
        while (m_word.exchange(1, std::memory_order_acquire) != 0) {}
    }
    bool try_lock() noexcept { return m_word.exchange(1, std::memory_order_acquire) == 0; }
    void unlock() noexcept { m_word.store(0, std::memory_order_release); }

private:
    std::atomic<uint32_t> m_word{0};
};

} // namespace Utils
