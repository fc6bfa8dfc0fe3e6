#pragma once
// Media::Streams::Clock: the time the streams stamp reports and arrivals with. Real() is the
// system clock; tests give their own to run a call on simulated time. Any thread.

#include <cstdint>

namespace Media::Streams {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual int64_t NowMs() const = 0;
    // The same instant as a 64-bit NTP timestamp.
    uint64_t NtpNow() const { return NtpFromMs(NowMs()); }

    static uint64_t NtpFromMs(int64_t ms);
    // Middle 32 bits of an NTP timestamp, as reports carry it.
    static uint32_t CompactNtp(uint64_t ntp) { return uint32_t(ntp >> 16); }
    static Clock& Real();
};

} // namespace Media::Streams
