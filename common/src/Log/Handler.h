#pragma once
// Log::Handler: a destination of log records. The owner sets the mask, then hands the handler to
// the logger, which owns it from then on and calls write() with the logger lock held.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace Log {

class Handler {
public:
    explicit Handler(std::string name = std::string());
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    // Appends the standard line of the record to out.
    virtual void format(std::string& out, uint32_t level, const char* file, int line, Utils::StrSlice text);
    virtual ~Handler();
    // One record that passed the handler's mask; logger lock held.
    virtual void write(uint32_t level, const char* file, int line, Utils::StrSlice text) = 0;
    // Asked by Logger::flushHandlers; logger lock held. Nothing by default.
    virtual void flush();
    // Asked by Logger::writePendingOnCrash from a crash signal's handler, logger lock held: writes
    // what is held for the destination with plain system calls, allocating nothing. Nothing by
    // default.
    virtual void writePendingOnCrash() noexcept {}
    // Gives the handler back; deletes it.
    virtual void release();

    uint32_t id() const noexcept { return m_id; }
    const std::string& name() const noexcept { return m_name; }
    // Read and changed under the logger lock once the handler is added.
    uint32_t mask() const noexcept { return m_mask; }
    void setMask(uint32_t mask) noexcept { m_mask = mask; }

protected:
    uint32_t m_id;
    std::string m_name;
    uint32_t m_mask = 0;
};

} // namespace Log
