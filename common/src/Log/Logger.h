#pragma once
// Log::Logger: the process-wide logger. PLACEHOLDER until the full logger lands: stdout only.
// Fixed interface used by every call site: current(), mask(), log(), setThreadName().
#include "Utils/StrSliceFwd.h"

#include <atomic>
#include <cstdint>

namespace Log {

class Logger {
public:
    static Logger* instance();
    static Logger* current() noexcept { return s_current.load(std::memory_order_acquire); }
    uint32_t mask() const noexcept { return m_mask.load(std::memory_order_relaxed); }
    void log(uint32_t level, const char* file, int line, const char* text, size_t len);
    static void setThreadName(const char* name);

private:
    static inline std::atomic<Logger*> s_current{nullptr};
    std::atomic<uint32_t> m_mask{0x7};
};

} // namespace Log
