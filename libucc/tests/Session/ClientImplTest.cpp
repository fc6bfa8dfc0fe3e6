// The client core without a connection: state changes, sub-channels, user-data keys, the OK
// result walk and the connect info copy.
#include "ZAZ/ClientImpl.h"

#include "SessionFixture.h"
#include "UCP/PKT/Ok.h"
#include "ZAZ/BaseRequest.h"
#include "ZAZ/RosterContactInfo.h"
#include "UCP/Key.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/ClientOff.h"
#include "UCP/PKT/Ping.h"
#include "Utils/SOM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

using namespace SessionTest;

namespace {

// A client core that is never connected. Its listener writes to events and its messages go to log,
// so tests compare both with expected texts.
class ClientImplFixture : public ::testing::Test {
protected:
    // The core goes first, then the loop runs what is still pending, while events and log are
    // alive for late callbacks.
    void TearDown() override
    {
        core.reset();
        drain(loop);
    }

    // The member order matters: the core is built last from loop and events, and destroyed first,
    // since its listener keeps a reference to events.
    LogCapture log;
    ASIO::EventLoop loop{false};
    std::vector<std::string> events;
    RefObj::Ptr<ZAZ::ClientImpl> core =
        makeRef<ZAZ::ClientImpl>(loop, new RecordingListener(events), std::string("TEST"));
};

TEST_F(ClientImplFixture, SetStateTellsOnlyChangesAndStateZeroClearsTheSession)
{
    core->setState(ZAZ::Connecting);
    // Repeats the current state, so it must add no event: the list below holds "state:1" once.
    core->setState(ZAZ::Connecting);
    auto contact = makeRef<ZAZ::RosterContactInfo>();
    contact->userId = 42;
    core->setMyContact(contact.get());
    core->assignChannel(2, 7, "tok");
    EXPECT_EQ(core->myUID(), 42u);
    core->setState(ZAZ::Disconnected);
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "subchannel:2:7:tok", "state:0"}));
    EXPECT_EQ(core->myUID(), 0u);
    EXPECT_TRUE(core->channels().empty());
    // The contact is emptied, not removed: myContact() can still be dereferenced after the
    // disconnect.
    EXPECT_EQ(core->myContact()->userId, 0u);
}

TEST_F(ClientImplFixture, SubChannelsMapChannelsAndUsers)
{
    // Channel n is kept at index n - 1. Assigning channel 3 to an empty table fills channels 1 and
    // 2 with zero, giving {0, 0, 77}.
    core->assignChannel(3, 77, "SUBTOKEN-1");
    EXPECT_EQ(core->channels(), (std::vector<uint64_t>{0, 0, 77}));
    // Channel ids 0 and 256 are out of range: each is logged and neither changes the table nor
    // tells the listener.
    core->assignChannel(0, 5, "x");
    core->assignChannel(256, 5, "x");
    EXPECT_EQ(log.countContaining("ZAZ:: bad channel id 0 for uid 5"), 1u);
    EXPECT_EQ(log.countContaining("ZAZ:: bad channel id 256 for uid 5"), 1u);
    // The channel's token never reaches the log.
    EXPECT_EQ(log.countContaining("SUBTOKEN-1"), 0u);

    // One lookup with its expected user. A null logged means that no message is checked.
    struct Lookup {
        uint32_t channel;
        uint64_t uid;
        const char* logged;
    };
    const Lookup lookups[] = {
        {0, 0, nullptr},
        {1, 0, "ZAZ:: request UID for channel 1, but UID for this channel is zero"},
        {3, 77, nullptr},
        {4, 0, "ZAZ:: request UID for channel 4, channels count is 3"},
    };
    for (const Lookup& l : lookups) {
        // The lookups share one log capture, so the message is checked as an increase by one, not
        // as a total.
        const size_t before = l.logged ? log.countContaining(l.logged) : 0;
        EXPECT_EQ(core->uidForChannel(l.channel), l.uid) << l.channel;
        if (l.logged) {
            EXPECT_EQ(log.countContaining(l.logged), before + 1) << l.channel;
        }
    }
    EXPECT_EQ(core->channelOf(77), 3u);
    EXPECT_EQ(core->channelOf(0), 0u); // the own (empty) contact
    // An unknown user also gives 0, the same result as the own contact; only the log message tells
    // the two apart.
    EXPECT_EQ(core->channelOf(99), 0u);
    EXPECT_EQ(log.countContaining("ZAZ:: channel for uid 99 not found"), 1u);

    // Channel 9 is beyond the table, which stays as it is. The listener is told all the same, so
    // the event list ends with two equal "subchannel:0:77:" entries, one for each unassign call.
    core->unassignChannel(9, 77);
    EXPECT_EQ(core->channels(), (std::vector<uint64_t>{0, 0, 77}));
    // Clears the entry but does not shrink the table, so the other channels keep their positions.
    core->unassignChannel(3, 77);
    EXPECT_EQ(core->channels(), (std::vector<uint64_t>{0, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"subchannel:3:77:SUBTOKEN-1", "subchannel:0:77:", "subchannel:0:77:"}));
}

TEST_F(ClientImplFixture, UserDataKeysGoIntoTheLoginInKeyOrder)
{
    core->requestUserData(5);
    core->requestUserData(1);
    core->setUserDataStamp(5, 99);
    core->requestUserData(1); // a requested key starts again from stamp 0
    // An Ok packet serves as the container here; adopt() takes over the reference that new
    // created.
    auto login = UCP::PKT::Ptr<UCP::PKT::Ok>::adopt(new UCP::PKT::Ok(64));
    core->addUserDataKeys(login.get());
    std::vector<std::pair<uint32_t, uint64_t>> got;
    for (UCP::PKT::KVCursor c(*login); c.hasEntry(); c.nextSibling()) {
        ASSERT_EQ(c.key(), UCP::PKT::KVPacket::makeKey(42, UCP::PKT::KVPacket::Pair));
        uint32_t k;
        uint64_t v;
        // After the 4-byte entry key come the 32-bit user-data key at offset 4 and its 64-bit
        // stamp at offset 8. They are copied out because the position need not be aligned for a
        // direct read.
        std::memcpy(&k, c.position() + 4, 4);
        std::memcpy(&v, c.position() + 8, 8);
        got.emplace_back(k, v);
    }
    // Key 5 was requested first, but the entries come in ascending key order, each with its
    // current stamp.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint64_t>>{{1, 0}, {5, 99}}));
    EXPECT_EQ(log.countContaining("not implemented for established state"), 0u);
}

TEST_F(ClientImplFixture, SendRequestOutsideEstablishedDropsThePacket)
{
    auto* p = new UCP::PKT::Ok(0);
    // The packet is handed over with this call, so the test does not touch it again.
    core->sendRequest(p, 0);
    drain(loop);
    EXPECT_EQ(log.countContaining(" drop packet "), 1u);
}

TEST_F(ClientImplFixture, RequestsBuiltOnTwoThreadsGetDistinctIds)
{
    // One list for each thread, so collecting the ids needs no lock and only the id counter of the
    // core is shared.
    std::vector<uint32_t> ids[2];
    auto build = [&](std::vector<uint32_t>& out) {
        for (int i = 0; i < 500; ++i) {
            auto* r = new ZAZ::BaseRequest("TestRequest", core.get(), new UCP::PKT::Ok(0));
            out.push_back(r->requestId());
            EXPECT_EQ(r->packet()->requestId(), r->requestId());
            r->release();
        }
    };
    std::thread a(build, std::ref(ids[0]));
    std::thread b(build, std::ref(ids[1]));
    a.join();
    b.join();
    std::vector<uint32_t> all = ids[0];
    all.insert(all.end(), ids[1].begin(), ids[1].end());
    std::sort(all.begin(), all.end());
    // After sorting, equal ids would be neighbours, so finding no equal pair means no duplicates.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.front(), 1u);
    // 1000 distinct ids from 1 to 1000 leave no gap either: each request took exactly one number.
    EXPECT_EQ(all.back(), 1000u);
}

TEST_F(ClientImplFixture, DefaultStorageInfoOnlyLogs)
{
    ZAZ::StorageConfig config;
    config.first = "https://store.example/x";
    RecordingListener listener(events);
    // The qualified name bypasses the override in RecordingListener and runs the base version. The
    // override would have added a "storage:" event, hence the check for an empty list.
    listener.ZAZ::Client::Listener::zazStorageInfo(config);
    EXPECT_EQ(log.countContaining("ZAZ:: ignore storage info [https://store.example/x]"), 1u);
    EXPECT_TRUE(events.empty());
}

TEST(OkResult, WalksTheResultEntries)
{
    using KV = UCP::PKT::KVPacket;
    // One packet content with the expected result; a null logged means that the log is not
    // checked.
    struct Case {
        const char* name;
        std::function<void(KV&)> fill;
        ZAZ::ProgressStatus expect;
        const char* logged;
    };
    auto status = [](uint32_t kind, UCP::ChatID id, uint64_t owner, uint64_t ts, uint64_t value) {
        ZAZ::ProgressStatus s;
        s.kind = kind;
        s.objectId = id;
        s.objectOwner = owner;
        s.timeStamp = ts;
        s.value = value;
        return s;
    };
    // The walk gets 77 as owner. It shows up only where the id came as a chat id; a plain 64-bit
    // id leaves the owner 0. Entries of an unsupported type are logged and leave the defaults.
    const Case cases[] = {
        {"stamp11", [](KV& p) { p.addU64(UCP::Key::TimeStamp, 5); }, status(0, {}, 0, 5, 0), nullptr},
        {"stamp13", [](KV& p) { p.addU64(UCP::Key::Version, 6); }, status(0, {}, 0, 6, 0), nullptr},
        {"id_u64", [](KV& p) { p.addU64(UCP::Key::ObjectId, 9); }, status(0, {9, 0}, 0, 0, 0), nullptr},
        {"id_chat",
         [](KV& p) {
             p.addChatID(UCP::Key::ObjectId, {1, 2});
         },
         status(0, {1, 2}, 77, 0, 0), nullptr},
        {"id_text", [](KV& p) { p.addString(UCP::Key::ObjectId, "x"); }, status(0, {}, 0, 0, 0),
         "ZAZ:: Unsuported Object ID type in OK packet (0x01000004)"},
        {"chat22",
         [](KV& p) {
             p.addChatID(UCP::Key::ChatId, {0x3000000000000001ull, 2});
         },
         status(4, {0x3000000000000001ull, 2}, 77, 0, 0), nullptr},
        {"value_u32", [](KV& p) { p.addU32(1, 7); }, status(0, {}, 0, 0, 7), nullptr},
        {"value_u64", [](KV& p) { p.addU64(1, 1ull << 40); }, status(0, {}, 0, 0, 1ull << 40), nullptr},
        {"value_text", [](KV& p) { p.addString(1, "x"); }, status(0, {}, 0, 0, 0),
         "ZAZ:: Unsuported Value type in OK packet (0x01000001)"},
        {"other", [](KV& p) { p.addU32(50, 1); }, status(0, {}, 0, 0, 0), nullptr},
        {"grouped",
         [](KV& p) {
             // The stamp lies inside a group and the value after it, so the walk must enter the
             // group and also carry on behind it to find both 8 and 3.
             p.beginGroup(90);
             p.addU64(UCP::Key::TimeStamp, 8);
             p.endGroup();
             p.addU32(1, 3);
         },
         status(0, {}, 0, 8, 3), nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so an expected count of 1 cannot be met by an earlier case.
        LogCapture log;
        auto p = UCP::PKT::Ptr<UCP::PKT::Ok>::adopt(new UCP::PKT::Ok(64));
        c.fill(*p);
        ZAZ::ProgressStatus r;
        ZAZ::BaseRequest::readOkEntries(UCP::PKT::KVCursor(*p), 77, r);
        EXPECT_EQ(r.kind, c.expect.kind) << c.name;
        EXPECT_EQ(r.objectId, c.expect.objectId) << c.name;
        EXPECT_EQ(r.objectOwner, c.expect.objectOwner) << c.name;
        EXPECT_EQ(r.timeStamp, c.expect.timeStamp) << c.name;
        EXPECT_EQ(r.value, c.expect.value) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.countContaining(c.logged), 1u) << c.name;
        }
    }
}

namespace {
// In a fresh process: the packet tables are empty until the singletons are created, then hold the
// packet library's factories and the session's factories and processors.
bool tablesFilledByStartUp()
{
    using UCP::BaseProtocol;
    // Has to be read before createAll(), which fills these static tables for the rest of the
    // process.
    const bool emptyBefore = !BaseProtocol::factories[UCP::PKT::Ping::kType] &&
                             !BaseProtocol::factories[UCP::PKT::ClientOff::kType] &&
                             !BaseProtocol::processors[UCP::PKT::Ping::kType];
    Utils::SOM::instance().createAll();
    return emptyBefore && BaseProtocol::factories[UCP::PKT::Ping::kType] &&
           BaseProtocol::factories[UCP::PKT::ClientOff::kType] && BaseProtocol::processors[UCP::PKT::Ping::kType];
}
} // namespace

// No fixture: any protocol made earlier in this process fills the tables, so this runs in a child.
TEST(PacketTables, AreFilledByTheStartUpRegistration)
{
    // The threadsafe style starts the test program again for the child instead of only forking, so
    // the child does not inherit tables that earlier tests have filled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(tablesFilledByStartUp() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(ClientConnectInfoCopy, CopiesEveryFieldAndSelfCopyKeepsThem)
{
    ZAZ::ClientConnectInfo a;
    a.url = "wss://h/p";
    a.connectFlag = 1;
    a.login = "l";
    a.token = "t";
    a.accessToken = "a";
    a.refreshToken = "r";
    a.apiBase = "1", a.clientId = "2", a.clientSecret = "3";
    a.expiresAt = 99;
    a.deviceText1 = "d1", a.deviceId = "d2", a.deviceText3 = "d3", a.deviceText4 = "d4", a.deviceName = "d5";
    a.options = 4;
    ZAZ::ClientConnectInfo b;
    b.copy(a);
    // Copying onto itself must not clear a field before reading it; the checks below run after
    // this step and so cover both copies.
    b.copy(b);
    EXPECT_EQ(b.url, a.url);
    EXPECT_EQ(b.connectFlag, 1);
    // Every text has its own value, so the joined string reveals a lost field as well as two
    // swapped ones.
    EXPECT_EQ(b.login + b.token + b.accessToken + b.refreshToken, "ltar");
    EXPECT_EQ(b.apiBase + b.clientId + b.clientSecret, "123");
    EXPECT_EQ(b.expiresAt, 99u);
    EXPECT_EQ(b.deviceText1 + b.deviceId + b.deviceText3 + b.deviceText4 + b.deviceName, "d1d2d3d4d5");
    EXPECT_EQ(b.options, 4u);
}

} // namespace
