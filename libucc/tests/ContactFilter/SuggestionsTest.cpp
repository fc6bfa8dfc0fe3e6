// The filter's suggestions: when they are asked for and with what bytes, how replies land in the
// view, stale replies, and no request storm after errors.
#include "FilterFixture.h"

#include "Records/ZazTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "UCP/BaseProtocol.h"
#include "ZAZ/UI/Contacts/ZazSuggestionsResponseInfo.h"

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

// A filter of a real client that counts its suggestion notifications.
class CountingFilter : public AContactsFilter {
public:
    using AContactsFilter::AContactsFilter;
    int updates = 0;
    void onSuggestionsUpdated() override { ++updates; }
};

} // namespace

// A reply's records travel as one counted response and reach the filter only while its client has
// its main UI client and the filter is alive.
TEST(Suggestions, AResponseReachesAnAliveFilterOfAClientWithItsUI)
{
    LogCapture log;
    UCP::registerPacketFactories();
    auto reply = ZazTest::receive(ZazTest::Wire(1, 3, 0)
                                      .key(93, 0)
                                      .eU64(65, 910)
                                      .eStr(8, "Zoe")
                                      .end()
                                      .eU32(5, 1)
                                      .key(93, 0)
                                      .eU64(65, 911)
                                      .end()
                                      .bytes());
    auto* packet = static_cast<UCP::PKT::KVPacket*>(reply.get());
    ClientTest::World w;
    std::unique_ptr<ClientTest::RecordingClient> client;
    w.ui.run([&] {
        client = std::make_unique<ClientTest::RecordingClient>(w.io.loop, w.ui, w.clock, 1);
        client->init(0);
    });
    w.ui.run([&] {
        auto f = makeRef<CountingFilter>(client->netClient(), 0, kPersona);
        f->setFilter(1, "rit", false);
        auto info = makeRef<ZAZ::UI::ZazSuggestionsResponseInfo>(f.get(), "RIT");
        info->read(*packet);
        ASSERT_EQ(info->records().size(), 2u);
        EXPECT_EQ(info->records()[0]->userId, 910u);
        EXPECT_EQ(info->records()[0]->firstName, "Zoe");
        EXPECT_EQ(info->records()[1]->userId, 911u);
        EXPECT_EQ(info->text(), "RIT");
        EXPECT_EQ(info->filter(), f.get());
        EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000005 in suggestions response")) << log.lines();
        info->apply();
        EXPECT_EQ(f->suggestionsText(), "RIT");
        EXPECT_EQ(f->updates, 1);
        f->close();
        info->apply();
        EXPECT_EQ(f->updates, 1) << "a closed filter is not touched";
    });
    w.close(client);
}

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

// The timer's update starts the pause again while suggestions are needed, stops an active timer
// once they are not, and otherwise leaves it, saying why.
TEST(Suggestions, TheTimersUpdateStartsStopsOrLeavesIt)
{
    LogCapture log;
    World w;
    auto f = w.filter();
    f->init(1, "ann");
    f->suggestionsTimer().update();
    EXPECT_EQ(f->timerStarts, (std::vector<uint32_t>{500, 500}));
    EXPECT_TRUE(f->timerActive);
    f->setFilter(1, "an", false);
    EXPECT_FALSE(f->timerActive) << "stopped";
    f->ready = false;
    f->setFilter(1, "anna", false);
    f->suggestionsTimer().update();
    EXPECT_EQ(f->timerStarts.size(), 2u) << "not ready: left";
    EXPECT_GE(log.countContaining("suggestion timer not need (0, 0) ..."), 2u) << log.lines();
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
