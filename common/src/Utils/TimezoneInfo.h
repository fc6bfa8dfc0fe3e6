#pragma once
// Utils::TimezoneInfo: the local UTC offset and daylight-saving pattern, found by probing local
// time at four fixed dates of 2024. An 8-byte record; the bytes after the type stay zero.
#include <cstdint>

namespace Utils {

struct TimezoneInfo {
    enum DaylightType : uint8_t {
        Unsupported = 0, // the offset differs only on 1 May
        NoDaylight = 1,
        European = 2,     // daylight time starts between 23 March and 2 April
        NorthAmerican = 3 // daylight time has started by 23 March
    };

    // Fills every field from the process's current time zone (TZ).
    static void load(TimezoneInfo& info);

    int16_t standardOffset = 0; // minutes east of UTC on 1 January
    int16_t daylightOffset = 0; // minutes east of UTC in daylight time (standard when none)
    uint8_t daylightType = NoDaylight;
    uint8_t reserved[3] = {};
};
static_assert(sizeof(TimezoneInfo) == 8);

} // namespace Utils
