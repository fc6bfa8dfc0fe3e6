#include "Media/Streams/Clock.h"

#include <chrono>

namespace Media::Streams {

namespace {

constexpr uint64_t kNtpToUnixSeconds = 2208988800ull;

class SystemClock final : public Clock {
public:
    int64_t NowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

} // namespace

uint64_t Clock::NtpFromMs(int64_t ms)
{
    const uint64_t seconds = uint64_t(ms / 1000) + kNtpToUnixSeconds;
    const uint64_t fraction = (uint64_t(ms % 1000) << 32) / 1000;
    return (seconds << 32) | fraction;
}

Clock& Clock::Real()
{
    static SystemClock clock;
    return clock;
}

} // namespace Media::Streams
