#include "Tallik/Numbers/PurchaseSearch.h"

#include <gtest/gtest.h>

using Tallik::Numbers::PurchaseSearch;

// Ticks of 500 ms with the field's text; "!" marks the tick a search starts on.
TEST(PurchaseSearch, ASearchStartsOnceTheDigitsStayedOverATickAndNotWhileOneRuns)
{
    PurchaseSearch s;
    s.started("");
    s.ended(QStringList{"US", "CA"});
    struct Tick {
        const char* field;
        const char* starts; // nullptr: no search
        bool endRunning = false;
    } ticks[] = {
        {"4", nullptr},         // first seen
        {"41", nullptr},        // still typing
        {"41", "41"},           // stable over a tick
        {"415", nullptr},       // running: ignored
        {"415", nullptr, true}, // still running; the search ends after this tick
        {"415", nullptr},       // first seen after the end
        {"415", "415"},         // stable: the next search
        {"", nullptr, true},    // erased while the search runs
        {"", nullptr},          // first seen after the end
        {"", ""},               // stable: empty digits
    };
    for (const auto& t : ticks) {
        const auto due = s.tick(t.field);
        if (!t.starts)
            EXPECT_FALSE(due) << t.field;
        else {
            ASSERT_TRUE(due) << t.field;
            EXPECT_EQ(*due, t.starts);
            s.started(*due);
        }
        if (t.endRunning) s.ended(QStringList{"US"});
    }
}

TEST(PurchaseSearch, ViewMoreCountsDownTwentyTicksAfterEachResult)
{
    PurchaseSearch s;
    s.started("");
    EXPECT_FALSE(s.viewMoreEnabled());
    EXPECT_EQ(s.viewMoreLabel(), "View more");
    s.ended(std::nullopt); // a failure counts down too
    EXPECT_EQ(s.viewMoreLabel(), "View more in 10 sec");
    struct Step {
        int ticks;
        const char* label;
    } steps[] = {{1, "View more in 9 sec"}, {1, "View more in 9 sec"}, {15, "View more in 1 sec"},
                 {1, "View more in 1 sec"}, {1, "View more in 0 sec"}, {1, "View more"}};
    for (const auto& st : steps) {
        for (int i = 0; i < st.ticks; ++i) s.tick("");
        EXPECT_EQ(s.viewMoreLabel(), st.label);
    }
    EXPECT_TRUE(s.viewMoreEnabled());
}

TEST(PurchaseSearch, TheCountryFollowsTheOfferedOnes)
{
    PurchaseSearch s;
    s.setCountry("GB");
    s.started("");
    s.ended(QStringList{"CA", "US"});
    EXPECT_EQ(s.country(), "CA");
    s.started("");
    s.ended(QStringList{});
    EXPECT_EQ(s.country(), "US");
    EXPECT_EQ(s.countries(), QStringList{"US"});
}
