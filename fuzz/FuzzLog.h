#pragma once
// Fuzz::logToNull(): the first call installs a process logger with every level on and one handler
// that formats each record and drops it, so the log lines that print wire data run under the
// fuzzer too. Later calls cost one test. Call it first thing in LLVMFuzzerTestOneInput.
#include "Log/Handler.h"
#include "Log/Logger.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace Fuzz {

class NullLogHandler : public Log::Handler {
public:
    NullLogHandler() : Log::Handler("null") { setMask(0xFFFFFFFFu); }
    void write(uint32_t level, const char* file, int line, Utils::StrSlice text) override
    {
        m_line.clear();
        format(m_line, level, file, line, text);
    }

private:
    std::string m_line;
};

inline void logToNull()
{
    static const Log::Logger* logger = [] {
        auto* l = new Log::Logger;
        // Every record reaches the handler, repeats included.
        l->setRepeatSuppression(false);
        l->addHandler(new NullLogHandler);
        return l;
    }();
    (void)logger;
}

} // namespace Fuzz
