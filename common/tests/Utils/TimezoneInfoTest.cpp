/*
 * Checks how TimezoneInfo::load turns the TZ rule into offsets in minutes east of UTC and a
 * daylight type. The rule is process-wide state: loadIn replaces it and TearDown puts the earlier
 * one back. The log capture is made before loadIn, so that it hears what load logs.
 */
#include "Utils/TimezoneInfo.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Utils::TimezoneInfo;

class TimezoneInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) saved = tz;
    }
    void TearDown() override
    {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static TimezoneInfo loadIn(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
        TimezoneInfo info;
        // Filled with a non-zero pattern first, so a field that load leaves unset shows up, the
        // reserved ones included.
        std::memset(static_cast<void*>(&info), 0xAB, sizeof(info));
        TimezoneInfo::load(info);
        return info;
    }
    // Empty means TZ was not set, which differs from a TZ set to an empty string, so TearDown
    // unsets it in that case.
    std::optional<std::string> saved;
};

TEST_F(TimezoneInfoTest, Patterns)
{
    // POSIX rules, so the test does not depend on the zone database being installed.
    struct Case {
        // POSIX counts hours west of Greenwich, so the sign flips: EST5EDT gives -5 * 60 = -300,
        // and its summer time, one hour ahead by default, -240.
        const char* tz;
        int standard, daylight, type;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 60, 120, TimezoneInfo::European},
        {"EST5EDT,M3.2.0,M11.1.0", -300, -240, TimezoneInfo::NorthAmerican},
        {"UTC0", 0, 0, TimezoneInfo::NoDaylight},
        {"IST-5:30", 330, 330, TimezoneInfo::NoDaylight},
        {"NST3:30NDT,M3.2.0,M11.1.0", -210, -150, TimezoneInfo::NorthAmerican},
        {"<-10>10", -600, -600, TimezoneInfo::NoDaylight},
        {"<+14>-14", 840, 840, TimezoneInfo::NoDaylight},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        TimezoneInfo info = loadIn(c.tz);
        EXPECT_EQ(info.standardOffset, c.standard) << c.tz;
        EXPECT_EQ(info.daylightOffset, c.daylight) << c.tz;
        EXPECT_EQ(info.daylightType, c.type) << c.tz;
        EXPECT_EQ(info.reserved[0] | info.reserved[1] | info.reserved[2], 0);
        EXPECT_TRUE(log.texts(Log::PNC).empty()) << c.tz;
    }
}

TEST_F(TimezoneInfoTest, SouthernZoneChangingOnlyByMayIsUnsupported)
{
    TestSupport::LogCapture log;
    // Sydney: summer time on 1 January, ends on the first Sunday of April (7 April 2024).
    TimezoneInfo info = loadIn("AEST-10AEDT,M10.1.0,M4.1.0/3");
    // 660 is 11 * 60, the AEDT offset in force on 1 January; both fields hold it.
    EXPECT_EQ(info.standardOffset, 660);
    EXPECT_EQ(info.daylightOffset, 660);
    EXPECT_EQ(info.daylightType, TimezoneInfo::Unsupported);
    EXPECT_EQ(log.texts(Log::PNC), std::vector<std::string>{"Unsuported Daylight Saving Type"});
}

} // namespace
