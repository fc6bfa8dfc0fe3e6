// Three libnode sessions in one process against the data-network server and its system proxy on
// loopback, on one network and on networks of their own: a host's test and screen streams reach
// two viewers, a late joiner catches up from the stored state, and reliable data from a viewer
// reaches the host in order.
#include "DataNetIntegration/DpPeer.h"

#include "ASIO/EventLoop.h"
#include "DP/CTestSDM.h"
#include "DP/CnfManager.h"
#include "DP/Conference.h"
#include "DP/Limits.h"
#include "DP/Data.h"
#include "DP/IEventListener.h"
#include "DP/QVStream.h"
#include "DP/Node.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/SessionImpl.h"
#include "DP/Stream.h"
#include "DP/Subscriber.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using TestSupport::pumpUntil;

constexpr uint32_t kTest = 1, kScreen = 2;

// What a session reports, kept for the test's waits (events arrive on the loop the test pumps).
class Listener : public DP::IEventListener {
public:
    void detstroyEventListener() override {}
    void onSrvConnectionChanged(uint32_t) override {}
    void onCnfJoined(uint32_t c) override { cnf = c; }
    void onCnfKicked(uint32_t) override {}
    void onCnfDeclined(const char*, const char*) override {}
    void onAddNewNode(uint32_t, uint32_t) override {}
    void onGetNodeInfo(uint32_t, uint32_t) override {}
    void onNodeLeave(uint32_t, uint32_t) override {}
    void onNodeData(uint32_t, RefObj::Ptr<DP::Data>) override {}
    void onDCNodeData(const char*, const uint8_t*, uint32_t) override {}
    void onStrmStarted(uint32_t, uint32_t s) override { started[s] = true; }
    void onStrmJoined(uint32_t, uint32_t) override {}
    void onStrmData(uint32_t, uint32_t s) override { ++data[s]; }
    void onStrmRData(uint32_t, uint32_t s) override { ++rdata[s]; }
    void onStrmStoped(uint32_t, uint32_t) override {}
    void onStrmDeclined(uint32_t, const char*, const char*) override {}

    uint32_t cnf = 0;
    std::map<uint32_t, bool> started;
    std::map<uint32_t, int> data, rdata;
};

// One session, named "<prefix>:<who>" on the server link.
struct Member {
    Member(ASIO::EventLoop& loop, std::string name) : loop(loop), name(std::move(name))
    {
        session = new DP::SessionImpl(nullptr, "dp://127.0.0.1/", loop);
        session->p2pListenAddress = "127.0.0.1";
        session->p2pBasePort = 0;
        session->start(&listener);
    }
    bool joined(uint16_t port, const char* conference)
    {
        if (session->connectToServer("127.0.0.1", port, name.c_str(), 0) != 0) return false;
        if (!pumpUntil(loop, [&] { return session->getMyNodeId() != 0; })) return false;
        if (session->join2Conference(conference) != DP::Session::Done) return false;
        return pumpUntil(loop, [&] { return listener.cnf != 0; });
    }
    // The id of the stream this member learned of with the given name.
    uint32_t streamNamed(uint32_t type, const char* want)
    {
        for (const auto& [id, on] : listener.started) {
            std::unique_ptr<DP::QVStream> h(session->getQVStream(listener.cnf, id));
            if (type == kScreen && h && std::string(h->getName()) == want) return id;
        }
        return 0;
    }
    // The node this member takes the stream from (0: none yet).
    uint32_t seederOf(uint32_t sid)
    {
        RefObj::Ptr<DP::Stream> s = session->cnfManager().findStream(listener.cnf, sid);
        return (s && s->currentSeeder().node) ? s->currentSeeder().node->nodeId() : 0;
    }
    // The reason of the decline this member keeps for a node of its conference (0: none).
    uint32_t declineFrom(uint32_t node)
    {
        RefObj::Ptr<DP::Conference> c = session->cnfManager().findById(listener.cnf);
        bool add = false;
        return c ? c->nodes().find(node, add).declineReason : 0;
    }
    void end()
    {
        session->release(true);
        session = nullptr;
    }

    ASIO::EventLoop& loop;
    std::string name;
    DP::SessionImpl* session;
    Listener listener;
};

// Everything the handle hands out, pulled from the start: one entry per data item, its bytes.
std::vector<std::string> pulled(DP::QVStream& handle)
{
    handle.rewind();
    std::vector<std::string> out;
    while (RefObj::Ptr<DP::Data> d = handle.getNextData())
        out.emplace_back(reinterpret_cast<const char*>(d->data()), d->size());
    return out;
}

class ThreeSessions : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        for (auto* m : {&host, &viewer, &late}) m->end();
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::SessionImpl::liveCount() == 0; }));
    }
    // The host's screen stream started through the server, its handle and id.
    uint32_t startScreen()
    {
        if (host.session->startStream(host.listener.cnf, kScreen, "screen") != DP::Session::Done) return 0;
        uint32_t id = 0;
        pumpUntil(loop, [&] { return (id = host.streamNamed(kScreen, "screen")) != 0; });
        return id;
    }
    // With the parameter set, the viewers sit on networks of their own: they reach the host only
    // through the system proxy.
    void apart()
    {
        if (!GetParam()) return;
        f.net->setNetwork("2:", 0x0B000001);
        f.net->setNetwork("3:", 0x0C000001);
    }
    // Whether a viewer takes the host's stream from where it must: apart, from the system proxy; on
    // one network, from a participant of the P2P tree (the host, or another viewer that receives
    // it: the path finder ranks another participant over the source), never from the proxy.
    bool seedsRight(Member& m, uint32_t sid)
    {
        const uint32_t seeder = m.seederOf(sid);
        if (GetParam()) return seeder == f.net->proxyNode().did;
        return seeder != 0 && seeder != m.session->getMyNodeId() &&
               (seeder == host.session->getMyNodeId() || seeder == viewer.session->getMyNodeId() ||
                seeder == late.session->getMyNodeId());
    }
    // Asked on the loop, which the handle's check waits for.
    bool readySubscriber(DP::QVStream& s)
    {
        bool ready = false, asked = false;
        loop.post([&] {
            ready = s.hasReadySubscriber();
            asked = true;
        });
        pumpUntil(loop, [&] { return asked; });
        return ready;
    }
    // The host's screen state: meta, five blocks in one frame, application data.
    void sendState(DP::QVStream& s, const std::string& app)
    {
        // META of a 160 x 32 screen in tiles of 32 (five blocks): u32 record size, the record
        // (tags 0-5), 12 zero bytes.
        const uint16_t rec[12] = {0x0000, 0x0100, 0x0001, 160, 0x0002, 32, 0x0003, 32, 0x0004, 3, 0x0005, 5};
        std::vector<uint8_t> meta(4 + sizeof rec + 12, 0);
        const uint32_t n = sizeof rec;
        std::memcpy(meta.data(), &n, 4);
        std::memcpy(meta.data() + 4, rec, sizeof rec);
        s.sendMeta(meta.data(), static_cast<uint32_t>(meta.size()));
        for (uint16_t i = 0; i < 5; ++i) {
            const std::string block = "block" + std::to_string(i);
            s.sendBlock(i, reinterpret_cast<const uint8_t*>(block.data()), static_cast<uint32_t>(block.size()));
        }
        s.flush();
        s.sendAppData(reinterpret_cast<const uint8_t*>(app.data()), static_cast<uint32_t>(app.size()));
    }

    DataNetTest::Fixture f;
    ASIO::EventLoop loop{false};
    Member host{loop, "1:host"};
    Member viewer{loop, "2:viewer"};
    Member late{loop, "3:late"};
};

TEST_P(ThreeSessions, EveryViewerPullsTheHostsScreenState)
{
    apart();
    ASSERT_TRUE(host.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(viewer.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(late.joined(f.net->port(), "VOIP_3"));
    const uint32_t sid = startScreen();
    ASSERT_NE(sid, 0u);
    std::unique_ptr<DP::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    ASSERT_TRUE(sender);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid) && seedsRight(late, sid); }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return readySubscriber(*sender); }));
    sendState(*sender, "app");
    std::vector<std::string> want;
    ASSERT_TRUE(pumpUntil(loop, [&] { return !(want = pulled(*sender)).empty() && want.back() == "app"; }));
    EXPECT_EQ(want.size(), 3u); // meta, the blocks, the application data
    for (Member* m : {&viewer, &late}) {
        std::unique_ptr<DP::QVStream> receiver;
        ASSERT_TRUE(pumpUntil(loop, [&] {
            if (!receiver) receiver.reset(m->session->getQVStream(m->listener.cnf, sid));
            return receiver && pulled(*receiver) == want;
        })) << m->name;
    }
}

TEST_P(ThreeSessions, TestStreamDataFromTheHostReachesBothViewersInOrder)
{
    apart();
    ASSERT_TRUE(host.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(viewer.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(late.joined(f.net->port(), "VOIP_3"));
    const uint32_t cnf = host.listener.cnf;
    ASSERT_EQ(host.session->startStream(cnf, kTest, "test"), DP::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] { return !host.listener.started.empty(); }));
    const uint32_t sid = host.listener.started.begin()->first;
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid) && seedsRight(late, sid); }));
    RefObj::Ptr<DP::Stream> own = host.session->cnfManager().findStream(cnf, sid);
    ASSERT_TRUE(own);
    ASSERT_TRUE(pumpUntil(loop, [&] {
        bool ready = false, asked = false;
        loop.post([&] {
            for (const auto& [c, sub] : own->subscribers()) ready = ready || sub->ready;
            asked = true;
        });
        pumpUntil(loop, [&] { return asked; });
        return ready;
    }));
    constexpr uint32_t kCount = 10;
    for (uint32_t i = 1; i <= kCount; ++i) {
        const std::string text = "frame " + std::to_string(i);
        own->publish(new DP::Packets::P2PStrmData(cnf, sid, 4, i, text.data(), static_cast<uint32_t>(text.size())));
    }
    for (Member* m : {&viewer, &late}) {
        std::vector<std::string> got;
        ASSERT_TRUE(pumpUntil(loop,
                              [&] {
                                  RefObj::Ptr<DP::Stream> s = m->session->cnfManager().findStream(m->listener.cnf, sid);
                                  auto* sdm = s ? dynamic_cast<DP::CTestSDM*>(s->sdm()) : nullptr;
                                  while (DP::Packets::P2PStrmData* p = sdm ? sdm->pop() : nullptr) {
                                      got.emplace_back(reinterpret_cast<const char*>(p->payload()), p->payloadSize());
                                      p->release();
                                  }
                                  return got.size() >= kCount;
                              }))
            << m->name << " got " << got.size();
        ASSERT_EQ(got.size(), kCount) << m->name;
        for (uint32_t i = 1; i <= kCount; ++i) EXPECT_EQ(got[i - 1], "frame " + std::to_string(i)) << m->name;
    }
}

TEST_P(ThreeSessions, ALateJoinerCatchesUpFromTheStoredState)
{
    apart();
    ASSERT_TRUE(host.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(viewer.joined(f.net->port(), "VOIP_3"));
    const uint32_t sid = startScreen();
    ASSERT_NE(sid, 0u);
    std::unique_ptr<DP::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    ASSERT_TRUE(sender);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid); }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return readySubscriber(*sender); }));
    sendState(*sender, "first");
    sendState(*sender, "second");
    std::vector<std::string> want;
    ASSERT_TRUE(pumpUntil(loop, [&] { return !(want = pulled(*sender)).empty() && want.back() == "second"; }));
    std::unique_ptr<DP::QVStream> seen;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        if (!seen) seen.reset(viewer.session->getQVStream(viewer.listener.cnf, sid));
        return seen && pulled(*seen) == want;
    }));
    // Nothing is sent after the late node joins: all it gets is the stored state (the host's, or a
    // viewer's copy of it).
    ASSERT_TRUE(late.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(late, sid); }));
    std::unique_ptr<DP::QVStream> caught;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        if (!caught) caught.reset(late.session->getQVStream(late.listener.cnf, sid));
        return caught && pulled(*caught) == want;
    }));
}

// The node that would feed the viewers has no upload budget: apart, the system proxy (its budget
// knob); on one network, the host (its limits used up), which still feeds the proxy. The viewers
// keep its decline (reason 2) and take nothing from it; its limits info lifts the decline and they
// take the stream where they must.
TEST_P(ThreeSessions, ADeclineAtBudgetZeroIsLiftedByLimitsInfo)
{
    apart();
    ASSERT_TRUE(host.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(viewer.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(late.joined(f.net->port(), "VOIP_3"));
    const uint32_t decliner = GetParam() ? f.net->proxyNode().did : host.session->getMyNodeId();
    DP::Limits& limits = host.session->limits();
    if (GetParam())
        f.net->setProxyBudget(0);
    else
        limits.take(limits.value());
    ASSERT_EQ(host.session->startStream(host.listener.cnf, kTest, "test"), DP::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] { return !host.listener.started.empty(); }));
    const uint32_t sid = host.listener.started.begin()->first;
    ASSERT_TRUE(pumpUntil(loop, [&] { return viewer.declineFrom(decliner) == 2 && late.declineFrom(decliner) == 2; }));
    EXPECT_NE(viewer.seederOf(sid), decliner);
    EXPECT_NE(late.seederOf(sid), decliner);
    if (GetParam())
        f.net->setProxyBudget(1000);
    else
        limits.change(3 - limits.value());
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid) && seedsRight(late, sid); }))
        << viewer.seederOf(sid) << " " << late.seederOf(sid);
    EXPECT_EQ(viewer.declineFrom(decliner), 0u);
}

TEST_P(ThreeSessions, ReliableDataFromAViewerReachesTheHostInOrder)
{
    apart();
    ASSERT_TRUE(host.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(viewer.joined(f.net->port(), "VOIP_3"));
    const uint32_t sid = startScreen();
    ASSERT_NE(sid, 0u);
    std::unique_ptr<DP::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    ASSERT_TRUE(sender);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid); }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return readySubscriber(*sender); }));
    std::unique_ptr<DP::QVStream> receiver(viewer.session->getQVStream(viewer.listener.cnf, sid));
    ASSERT_TRUE(receiver);
    constexpr uint32_t kCount = 20;
    for (uint32_t i = 1; i <= kCount; ++i) {
        const std::string text = "input " + std::to_string(i);
        receiver->sendRData(i, 4, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                            true);
    }
    std::vector<std::pair<uint32_t, std::string>> got;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        while (RefObj::Ptr<DP::Data> d = sender->getNextRData())
            got.emplace_back(d->sid(), std::string(reinterpret_cast<const char*>(d->data()), d->size()));
        return got.size() >= kCount;
    })) << got.size();
    ASSERT_EQ(got.size(), kCount);
    for (uint32_t i = 1; i <= kCount; ++i) {
        EXPECT_EQ(got[i - 1].first, i);
        EXPECT_EQ(got[i - 1].second, "input " + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, ThreeSessions, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "ThroughTheProxy" : "SameNetwork";
                         });

} // namespace
