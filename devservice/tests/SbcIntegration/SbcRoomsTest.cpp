// A leg signed in with a user's chat token enters only a room its user is a party of: a room it
// is no party of is refused like a room nobody dialled, and nobody in it hears of the try. Refused
// hellos from one address beyond the free ones shut that address out for a while (manual clock).
#include "SbcDial.h"
#include "DevService/AccountStore.h"
#include "DevService/Sbc/HelloStrikes.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using voiptest::pumpUntil;
using voiptest::RecordingClient;

constexpr uint64_t kUser = 77;
const std::string kKeyedRoom = "room-b_123456", kKey = "00112233445566778899aabbccddeeff";

struct Rooms {
    TestSupport::TempDir dir{"tk-sbc-rooms"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    std::atomic<uint64_t> clock{5000};

    bool start()
    {
        if (!TestSupport::startQuietWebApi(server, webApi, dir.path)) return false;
        const int64_t account = webApi->demoSubscriptionId();
        server->call([&] { DevService::AccountStore(server->store()).linkChatUser(account, kUser); });
        DevService::Sbc::Settings settings;
        settings.clock = [this] { return clock.load(); };
        settings.party = [](uint64_t user, const std::string& room) { return user == kUser && room == "room-a"; };
        settings.callLine = [](const std::string& d, const std::string& k) { return d == kKeyedRoom && k == kKey; };
        sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
        voiptest::serviceLoop();
        return true;
    }
    ~Rooms()
    {
        TestSupport::drain(voiptest::serviceLoop());
        sbc.reset();
    }
    std::unique_ptr<RecordingClient> keyedLeg()
    {
        auto c = std::make_unique<RecordingClient>();
        c->addMedia({{1, qv::MediaState{1, 0, 9}}});
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = sbc->url();
        li.toNumber = kKeyedRoom;
        li.userName = "Kim";
        li.userEmail = "+15550101";
        li.userToken = kKey;
        c->startCall(li, "test");
        return c;
    }
    // What a refused client saw: its states and start results.
    std::pair<std::vector<int32_t>, std::vector<int32_t>> refused(const std::string& room)
    {
        auto c = sbctest::dial(*webApi, *sbc, room, "Eve", 9);
        EXPECT_TRUE(pumpUntil([&] { return c->reached(7); })) << room;
        EXPECT_FALSE(c->reached(4)) << room;
        return {c->states, c->startResults};
    }
    void hangUp(std::unique_ptr<RecordingClient>& c)
    {
        c->terminateCall(-1);
        ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
        c.reset();
    }
};

size_t inCall(const DevService::Sbc::Server& sbc, const std::string& room)
{
    size_t n = 0;
    for (const auto& v : sbc.sessions()) n += v.inCall && v.room == room;
    return n;
}

TEST(SbcRooms, ASignedInLegEntersOnlyARoomItIsAPartyOfAndAForbiddenRoomAnswersLikeAMissingOne)
{
    Rooms r;
    ASSERT_TRUE(r.start());
    auto keyed = r.keyedLeg();
    auto party = sbctest::dial(*r.webApi, *r.sbc, "room-a", "Ann", 9);
    ASSERT_TRUE(pumpUntil([&] { return keyed->reached(4) && party->reached(4); }));
    const std::string keyedRt = keyed->rt;

    const auto forbidden = r.refused(kKeyedRoom); // someone is in it
    const auto missing = r.refused("room-c");     // nobody dialled it
    EXPECT_EQ(forbidden, missing);
    EXPECT_EQ(r.sbc->refusedHellos(), 2u);
    EXPECT_EQ(inCall(*r.sbc, kKeyedRoom), 1u);
    EXPECT_EQ(inCall(*r.sbc, "room-a"), 1u);
    EXPECT_EQ(inCall(*r.sbc, "room-c"), 0u);
    // The keyed leg's room heard of no joiner.
    auto other = r.keyedLeg();
    ASSERT_TRUE(pumpUntil([&] { return other->reached(4) && keyed->rt.size() > keyedRt.size(); }));
    ASSERT_TRUE(pumpUntil([&] { return keyed->rt.find("NOTIFY-JOIN " + std::to_string(other->getSessionId())) !=
                                       std::string::npos; }));
    EXPECT_EQ(keyed->rt.find("Eve"), std::string::npos) << keyed->rt;

    r.hangUp(other);
    r.hangUp(party);
    r.hangUp(keyed);
}

TEST(SbcRooms, RefusalsBeyondTheFreeOnesShutTheSourceOutUntilItsTimeIsUp)
{
    Rooms r;
    ASSERT_TRUE(r.start());
    using Strikes = DevService::Sbc::HelloStrikes;
    for (uint32_t i = 0; i < Strikes::freeRefusals; ++i) r.refused("guess" + std::to_string(i));
    // The free refusals cost nothing: the user's own room is still open.
    auto own = sbctest::dial(*r.webApi, *r.sbc, "room-a", "Ann", 9);
    ASSERT_TRUE(pumpUntil([&] { return own->reached(4); }));
    r.hangUp(own);

    r.refused("guess-more");
    const uint32_t before = r.sbc->refusedHellos();
    r.refused("room-a"); // its own room, but shut out
    EXPECT_EQ(r.sbc->refusedHellos(), before + 1);
    r.clock += Strikes::firstShutOutMs - 1;
    r.refused("room-a");

    r.clock += 1;
    own = sbctest::dial(*r.webApi, *r.sbc, "room-a", "Ann", 9);
    ASSERT_TRUE(pumpUntil([&] { return own->reached(4); }));
    r.hangUp(own);
    // The next refusal shuts it out twice as long.
    r.refused("guess-again");
    r.clock += Strikes::firstShutOutMs;
    r.refused("room-a");
    r.clock += Strikes::firstShutOutMs;
    own = sbctest::dial(*r.webApi, *r.sbc, "room-a", "Ann", 9);
    ASSERT_TRUE(pumpUntil([&] { return own->reached(4); }));
    r.hangUp(own);
}

} // namespace
