#pragma once
// Collects the panic-level log texts of this test program (installed once, on first use).
#include "Log/Handler.h"
#include "Log/Levels.h"
#include "Log/Logger.h"

#include <string>
#include <vector>

namespace JSONTest {

class LogCapture : public Log::Handler {
public:
    // The texts logged since the last call.
    static std::vector<std::string> take()
    {
        install();
        std::vector<std::string> out;
        out.swap(lines());
        return out;
    }
    static void install()
    {
        static const bool installed = [] {
            auto* h = new LogCapture();
            h->setMask(Log::PNC);
            Log::Logger::instance()->addHandler(h);
            return true;
        }();
        (void)installed;
    }
    void write(uint32_t, const char*, int, Utils::StrSlice text) override { lines().push_back(text.str()); }

private:
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> l;
        return l;
    }
};

} // namespace JSONTest
