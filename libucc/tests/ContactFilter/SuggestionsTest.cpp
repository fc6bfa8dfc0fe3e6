// The filter's suggestions: when they are asked for and with what bytes, how replies land in the
// view, stale replies, and no request storm after errors.
#include "FilterFixture.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace FilterTest;
using TestSupport::hex;
using TestSupport::LogCapture;
using Names = std::vector<std::string>;

namespace {

RefObj::Ptr<ContactInfo> user(uint64_t uid, const char* name, uint64_t groupId = 0)
{
    auto r = makeRef<ContactInfo>();
    r->userId = uid;
    r->firstName = name;
    r->groupId = groupId;
    return r;
}

} // namespace

TEST(Suggestions, AskedOnceAfterThePauseWithTheTypedText)
{
    World w;
    auto f = w.filter();
    f->init(1, "a");
    f->setFilter(1, "an", false);
    EXPECT_TRUE(f->timerStarts.empty());
    f->setFilter(1, "ann", false);
    EXPECT_EQ(f->timerStarts, std::vector<uint32_t>{500});
    f->onSuggestionsTimer();
    ASSERT_EQ(f->sent.size(), 1u);
    // Command 2, id 3 + 0 + 16, key 15 "ANN".
    EXPECT_EQ(f->sent[0], TestSupport::toHex(hex("38000000 00000000 26000000 00000000 | 0200 0000 00000000"
                                                 " 1300000000000000 00000000000000000000000000000000 |"
                                                 " 0F000001 03 414E4E")));
    EXPECT_EQ(f->events, Names{"fetching"});
    f->onSuggestionsTimer(); // pending: nothing more
    EXPECT_EQ(f->sent.size(), 1u);
    f->close();
}

TEST(Suggestions, WhatIsAskedFor)
{
    World w;
    struct Case {
        uint32_t mode;
        const char* text;
        bool groupsOnly;
        const char* bytes; // empty: nothing asked
    } cases[] = {
        {1, "an", false, ""},
        {2, "anna", false, ""},
        {4, "anna", false, ""},
        {2, "1234", false, ""},
        {2, "12345", false,
         "3A000000 00000000 26000000 00000000 | 0200 0000 00000000 1A00000000000000 00000000000000000000000000000000 |"
         " 47000001 05 3132333435"},
        {3, "+12345", true,
         "46000000 00000000 26000000 00000000 | 0200 0200 00000000 1B00000000000000 00000000000000000000000000000000 |"
         " 0F000001 06 2B3132333435 | 47000001 06 2B3132333435"},
    };
    for (const Case& c : cases) {
        auto f = w.filter();
        f->turnGroupsOnly(c.groupsOnly);
        f->init(c.mode, c.text);
        f->onSuggestionsTimer();
        if (!*c.bytes) {
            EXPECT_TRUE(f->sent.empty()) << c.mode << " " << c.text;
        } else {
            ASSERT_EQ(f->sent.size(), 1u) << c.text;
            EXPECT_EQ(f->sent[0], TestSupport::toHex(hex(c.bytes))) << c.text;
        }
        f->close();
    }
}

TEST(Suggestions, ReplyAddsNewUsersAfterTheContactsAndKnownOnesToTheContacts)
{
    LogCapture log;
    World w;
    auto f = w.filter();
    f->turnGroupsOnly(false);
    f->init(1, "rit");
    f->onSuggestionsTimer();
    f->events.clear();
    // The persona's own contact is one the text does not show; Zoe and Abe are new; Rita is shown.
    f->onSuggestionsResponse("RIT", {user(910, "Zoe"), user(600, "Rita"), user(911, "Abe"), user(kPersona, "Me")});
    EXPECT_EQ(f->view(), (Names{"Me Myself", "Rita", "Abe", "Zoe"}));
    EXPECT_EQ(f->events, (Names{"added Me Myself", "suggestions"}));
    EXPECT_EQ(f->suggestionsText(), "RIT");
    EXPECT_TRUE(f->isSuggestionsReady());
    // The same text asks no more.
    f->timerStarts.clear();
    f->setFilter(1, "rit", true);
    EXPECT_TRUE(f->timerStarts.empty());
    // A list contact of a suggested user replaces the suggestion.
    f->events.clear();
    apply(*w.list, book(30, 911, "Abe"));
    ASSERT_GE(f->events.size(), 2u);
    EXPECT_EQ(f->events[0], "added Abe");
    EXPECT_EQ(f->events[1], "removed Abe");
    EXPECT_EQ(f->view().front(), "Abe");
    EXPECT_EQ(f->suggestions().size(), 1u);
    f->close();
}

TEST(Suggestions, StaleReplyIsDroppedAndTheCurrentTextAsked)
{
    World w;
    auto f = w.filter();
    f->init(1, "ann");
    f->onSuggestionsTimer();
    f->setFilter(1, "anna", false);
    f->timerStarts.clear();
    f->onSuggestionsResponse("ANN", {user(910, "Zoe")});
    EXPECT_EQ(f->suggestions().size(), 0u);
    EXPECT_EQ(f->timerStarts, std::vector<uint32_t>{500});
    f->onSuggestionsTimer();
    ASSERT_EQ(f->sent.size(), 2u);
    EXPECT_NE(f->sent[1].find(TestSupport::toHex(hex("0F000001 04 414E4E41"))), std::string::npos);
    f->close();
}

// A failed request leaves the text without suggestions: the timer asks again after the usual pause.
TEST(Suggestions, ErrorsAskAgainAfterThePause)
{
    LogCapture log;
    World w;
    auto f = w.filter();
    f->init(1, "ann");
    f->timerStarts.clear();
    for (int i = 0; i < 7; ++i) {
        f->onSuggestionsTimer();
        f->onSuggestionsFailed(5, "busy");
    }
    EXPECT_EQ(f->sent.size(), 7u);
    EXPECT_EQ(f->timerStarts, (std::vector<uint32_t>(7, 500)));
    f->setFilter(1, "anne", false);
    EXPECT_EQ(f->timerStarts.back(), 500u);
    f->close();
}

TEST(Suggestions, ClientStateAndTheSwitches)
{
    World w;
    auto f = w.filter();
    f->ready = false;
    f->init(1, "ann");
    EXPECT_TRUE(f->timerStarts.empty());
    f->ready = true;
    f->clientReady(); // at once, no timer
    EXPECT_EQ(f->sent.size(), 1u);
    f->clientDisconnected();
    EXPECT_TRUE(f->isSuggestionsReady());
    EXPECT_EQ(f->events.back(), "suggestions");
    f->clientReady();
    EXPECT_EQ(f->sent.size(), 2u);
    // With groups only, plain users are skipped; with groups hidden, groups are.
    f->turnGroupsOnly(true);
    f->onSuggestionsResponse("ANN", {user(910, "Zoe"), user(912, "Grp", 5)});
    EXPECT_EQ(f->suggestions().size(), 1u);
    f->close();
}
