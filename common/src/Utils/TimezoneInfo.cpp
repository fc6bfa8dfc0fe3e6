#include "Utils/TimezoneInfo.h"

#include "Log/Log.h"

#include <ctime>

namespace Utils {

namespace {

time_t utcMidnight(int year, int month, int day)
{
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return timegm(&t);
}

// Local offset in minutes at a UTC midnight: local hours (less 24 when the local date is the
// previous day) times 60 plus local minutes.
int offsetAt(int year, int month, int day)
{
    const time_t at = utcMidnight(year, month, day);
    struct tm local {};
    localtime_r(&at, &local);
    int hours = local.tm_hour;
    if (local.tm_mday != day) hours -= 24;
    return hours * 60 + local.tm_min;
}

} // namespace

void TimezoneInfo::load(TimezoneInfo& info)
{
    tzset();
    info.reserved[0] = info.reserved[1] = info.reserved[2] = 0;
    const int standard = offsetAt(2024, 1, 1);
    info.standardOffset = static_cast<int16_t>(standard);
    const int march23 = offsetAt(2024, 3, 23);
    if (march23 != standard) {
        info.daylightOffset = static_cast<int16_t>(march23);
        info.daylightType = NorthAmerican;
        return;
    }
    const int april2 = offsetAt(2024, 4, 2);
    if (april2 != standard) {
        info.daylightOffset = static_cast<int16_t>(april2);
        info.daylightType = European;
        return;
    }
    info.daylightOffset = static_cast<int16_t>(standard);
    if (offsetAt(2024, 5, 1) == standard) {
        info.daylightType = NoDaylight;
    } else {
        info.daylightType = Unsupported;
        LOG_PNC("Unsuported Daylight Saving Type");
    }
}

} // namespace Utils
