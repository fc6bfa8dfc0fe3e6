/*
 * Feeds short JSON texts to ZazMeetingInfo::fromJson: missing or null keys read as zero, empty or
 * false, while a key of the wrong JSON type throws.
 */
#include "TKD/Zaz/ZazMeetingInfo.h"

#include <gtest/gtest.h>

using TKD::Zaz::ZazMeetingInfo;

TEST(ZazMeetingInfo, ReadsKeysWithDefaultsAndFromBeforeOwner)
{
    // The sender comes from "from", else from "meetingOwner". The first row has 7 and 8 and gives
    // 7; the other two, with "from" missing or null, give 8.
    struct Case {
        const char* json;
        uint64_t id;
        const char* title;
        uint64_t start;
        uint64_t from;
        const char* status;
        bool textProvided;
    } cases[] = {
        {R"({"meetingId":72057594037927978,"meetingTitle":"Sync","meetingStartTime":1800000000,"from":7,)"
         R"("meetingOwner":8,"status":"accepted","text_provided":true})",
         72057594037927978ull, "Sync", 1800000000, 7, "accepted", true},
        {R"({"meetingOwner":8})", 0, "", 0, 8, "", false},
        {R"({"from":null,"meetingOwner":8})", 0, "", 0, 8, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const ZazMeetingInfo info = ZazMeetingInfo::fromJson(nlohmann::ordered_json::parse(c.json));
        // The first id is 2^56 + 42, which a double cannot hold, so a detour through floating
        // point would show here.
        EXPECT_EQ(uint64_t(info.meetingId), c.id);
        EXPECT_EQ(info.meetingTitle, QString(c.title));
        EXPECT_EQ(uint64_t(info.meetingStartTime), c.start);
        EXPECT_EQ(info.from, c.from);
        EXPECT_EQ(info.status, QString(c.status));
        EXPECT_EQ(info.textProvided, c.textProvided);
    }
}

TEST(ZazMeetingInfo, MistypedKeyIsAFailure)
{
    // A number in quotes is not converted.
    EXPECT_ANY_THROW(ZazMeetingInfo::fromJson(nlohmann::ordered_json::parse(R"({"meetingId":"12"})")));
    EXPECT_ANY_THROW(ZazMeetingInfo::fromJson(nlohmann::ordered_json::parse(R"({"from":"7"})")));
}
