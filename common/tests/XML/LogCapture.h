#pragma once
// Collects the texts of every log record of the test process, for tests that check log lines.
#include "Log/Handler.h"
#include "Log/Logger.h"

#include <string>

namespace TestLog {

class Capture : public Log::Handler {
public:
    void write(uint32_t, const char*, int, Utils::StrSlice text) override
    {
        lines += text.str();
        lines += '\n';
    }
    std::string lines;
};

// The process-wide capture, installed on first use with every level switched on.
inline Capture& capture()
{
    static Capture* c = [] {
        auto* h = new Capture;
        h->setMask(0xFFFFFFFFu);
        Log::Logger::instance()->setRepeatSuppression(false);
        Log::Logger::instance()->addHandler(h);
        return h;
    }();
    return *c;
}

} // namespace TestLog
