// Three libnode sessions in one process against the data-network server and its system proxy on
// loopback, on one network and on networks of their own: a host's test and screen streams reach
// two viewers, a late joiner catches up from the stored state, and reliable data from a viewer
// reaches the host in order.
#include "DataNetIntegration/DpPeer.h"
#include "DPTest/Member.h"
#include "DPTest/ScreenState.h"

#include "ASIO/EventLoop.h"
#include "DP/Net/CTestSDM.h"
#include "DP/Net/Client.h"
#include "DP/Net/LibNodeDbg.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/Conference.h"
#include "DP/Net/Limits.h"
#include "DP/Net/Data.h"
#include "DP/Net/IEventListener.h"
#include "DP/Net/QVStream.h"
#include "DP/Net/Node.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/Stream.h"
#include "DP/Subscriber.h"
#include "Protocols/AppDebug.h"
#include "TestSupport/Pump.h"
#include "Utils/StrSlice.h"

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

using DPTest::kScreen;
using DPTest::kTest;

class ThreeSessions : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        for (auto* m : {&host, &viewer, &late}) m->end();
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }
    // With the parameter set apart, all three members joined to one conference.
    bool allJoined()
    {
        apart();
        for (DPTest::Member* m : {&host, &viewer, &late})
            if (!m->joined(f.net->port(), "VOIP_3")) return false;
        return true;
    }
    // The host's test stream started through the server, its id (0: none).
    uint32_t startTest()
    {
        if (host.session->startStream(host.listener.cnf, kTest, "test") != DP::Net::Session::Done) return 0;
        pumpUntil(loop, [&] { return !host.listener.started.empty(); });
        return host.listener.started.empty() ? 0 : host.listener.started.begin()->first;
    }
    // The host's screen stream started through the server, its handle and id.
    uint32_t startScreen()
    {
        if (host.session->startStream(host.listener.cnf, kScreen, "screen") != DP::Net::Session::Done) return 0;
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
    bool seedsRight(DPTest::Member& m, uint32_t sid)
    {
        const uint32_t seeder = m.seederOf(sid);
        if (GetParam()) return seeder == f.net->proxyNode().did;
        return seeder != 0 && seeder != m.session->getMyNodeId() &&
               (seeder == host.session->getMyNodeId() || seeder == viewer.session->getMyNodeId() ||
                seeder == late.session->getMyNodeId());
    }
    DataNetTest::Fixture f;
    ASIO::EventLoop loop{false};
    DPTest::Member host{loop, "1:host"};
    DPTest::Member viewer{loop, "2:viewer"};
    DPTest::Member late{loop, "3:late"};
};

TEST_P(ThreeSessions, EveryViewerPullsTheHostsScreenState)
{
    ASSERT_TRUE(allJoined());
    const uint32_t sid = startScreen();
    ASSERT_NE(sid, 0u);
    std::unique_ptr<DP::Net::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    ASSERT_TRUE(sender);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid) && seedsRight(late, sid); }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return DPTest::readySubscriber(loop, *sender); }));
    DPTest::sendState(*sender, "app");
    std::vector<std::string> want;
    ASSERT_TRUE(pumpUntil(loop, [&] { return !(want = DPTest::pulled(*sender)).empty() && want.back() == "app"; }));
    EXPECT_EQ(want.size(), 3u); // meta, the blocks, the application data
    for (DPTest::Member* m : {&viewer, &late}) {
        std::unique_ptr<DP::Net::QVStream> receiver;
        ASSERT_TRUE(pumpUntil(loop, [&] {
            if (!receiver) receiver.reset(m->session->getQVStream(m->listener.cnf, sid));
            return receiver && DPTest::pulled(*receiver) == want;
        })) << m->name;
    }
}

TEST_P(ThreeSessions, TestStreamDataFromTheHostReachesBothViewersInOrder)
{
    ASSERT_TRUE(allJoined());
    const uint32_t cnf = host.listener.cnf;
    const uint32_t sid = startTest();
    ASSERT_NE(sid, 0u);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid) && seedsRight(late, sid); }));
    RefObj::Ptr<DP::Net::Stream> own = host.session->cnfManager().findStream(cnf, sid);
    ASSERT_TRUE(own);
    // Every member that seeds a viewer has that viewer's subscription ready (through the proxy the
    // proxy seeds both, so the host has one): a subscriber that comes later gets only the stream's
    // last few packets. The subscriptions are counted per member against the viewers it seeds: a
    // total alone is reached by the host's own two (a viewer's and the proxy's) while the other
    // viewer's subscription to the viewer that seeds it is not there yet.
    ASSERT_TRUE(pumpUntil(loop, [&] {
        bool settled = true;
        bool asked = false;
        loop.post([&] {
            for (DPTest::Member* m : {&host, &viewer, &late}) {
                RefObj::Ptr<DP::Net::Stream> s = m->session->cnfManager().findStream(m->listener.cnf, sid);
                size_t ready = 0;
                if (s)
                    for (const auto& [c, sub] : s->subscribers()) ready += sub->ready ? 1 : 0;
                size_t seeded = 0;
                if (GetParam())
                    seeded = m == &host ? 1 : 0; // the proxy's one subscription to the host
                else
                    for (DPTest::Member* v : {&viewer, &late})
                        seeded += v->seederOf(sid) == m->session->getMyNodeId() ? 1 : 0;
                if (ready < seeded) settled = false;
            }
            asked = true;
        });
        pumpUntil(loop, [&] { return asked; });
        return settled && seedsRight(viewer, sid) && seedsRight(late, sid);
    }));
    constexpr uint32_t kCount = 10;
    for (uint32_t i = 1; i <= kCount; ++i) {
        const std::string text = "frame " + std::to_string(i);
        own->publish(new DP::Packets::P2PStrmData(cnf, sid, 4, i, text.data(), static_cast<uint32_t>(text.size())));
    }
    for (DPTest::Member* m : {&viewer, &late}) {
        std::vector<std::string> got;
        ASSERT_TRUE(pumpUntil(loop,
                              [&] {
                                  RefObj::Ptr<DP::Net::Stream> s = m->session->cnfManager().findStream(m->listener.cnf, sid);
                                  auto* sdm = s ? dynamic_cast<DP::Net::CTestSDM*>(s->sdm()) : nullptr;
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
    std::unique_ptr<DP::Net::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    ASSERT_TRUE(sender);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid); }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return DPTest::readySubscriber(loop, *sender); }));
    DPTest::sendState(*sender, "first");
    DPTest::sendState(*sender, "second");
    std::vector<std::string> want;
    ASSERT_TRUE(pumpUntil(loop, [&] { return !(want = DPTest::pulled(*sender)).empty() && want.back() == "second"; }));
    std::unique_ptr<DP::Net::QVStream> seen;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        if (!seen) seen.reset(viewer.session->getQVStream(viewer.listener.cnf, sid));
        return seen && DPTest::pulled(*seen) == want;
    }));
    // Nothing is sent after the late node joins: all it gets is the stored state (the host's, or a
    // viewer's copy of it).
    ASSERT_TRUE(late.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(late, sid); }));
    std::unique_ptr<DP::Net::QVStream> caught;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        if (!caught) caught.reset(late.session->getQVStream(late.listener.cnf, sid));
        return caught && DPTest::pulled(*caught) == want;
    }));
}

// The node that would feed the viewers has no upload budget: apart, the system proxy (its budget
// knob); on one network, the host (its limits used up), which still feeds the proxy. The viewers
// keep its decline (reason 2), or one takes the stream from the other, and take nothing from it;
// its limits info lifts the decline and they take the stream where they must.
TEST_P(ThreeSessions, ADeclineAtBudgetZeroIsLiftedByLimitsInfo)
{
    ASSERT_TRUE(allJoined());
    const uint32_t decliner = GetParam() ? f.net->proxyNode().did : host.session->getMyNodeId();
    DP::Net::Limits& limits = host.session->limits();
    if (GetParam())
        f.net->setProxyBudget(0);
    else
        limits.take(limits.value());
    const uint32_t sid = startTest();
    ASSERT_NE(sid, 0u);
    // Each viewer keeps the decline or, on one network, takes the stream from the other viewer: one
    // that looks for a seeder only once the other receives ranks that participant above the source
    // and never asks the decliner. The one fed from outside the pair asks the source, so one keeps it.
    const auto declined = [&](DPTest::Member& m) { return m.declineFrom(decliner) == 2; };
    const auto fedBy = [&](DPTest::Member& m, DPTest::Member& other) {
        return !GetParam() && m.seederOf(sid) == other.session->getMyNodeId();
    };
    ASSERT_TRUE(pumpUntil(loop, [&] {
        return (declined(viewer) || fedBy(viewer, late)) && (declined(late) || fedBy(late, viewer)) &&
               (declined(viewer) || declined(late));
    })) << "decliner " << decliner << "; viewer " << viewer.session->getMyNodeId() << ": seeder "
        << viewer.seederOf(sid) << ", decline " << viewer.declineFrom(decliner) << "; late "
        << late.session->getMyNodeId() << ": seeder " << late.seederOf(sid) << ", decline "
        << late.declineFrom(decliner) << "; proxy " << f.net->proxyNode().did;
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

// The link to a viewer's seeder closed from the debug console: apart, the viewer links to the
// system proxy again; on one network it moves to another seeder. Either way the host's next state
// reaches it.
TEST_P(ThreeSessions, ALinkToTheSeederClosedFromTheConsoleLeadsToAnotherAndTheStateStillArrives)
{
    ASSERT_TRUE(allJoined());
    const uint32_t sid = startScreen();
    ASSERT_NE(sid, 0u);
    std::unique_ptr<DP::Net::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    ASSERT_TRUE(sender);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid) && seedsRight(late, sid); }));
    const uint32_t closed = late.seederOf(sid);
    bool ran = false;
    loop.post([&] {
        const std::string id = std::to_string(closed);
        std::vector<Utils::StrSlice> words{Utils::StrSlice(id)};
        Protocols::AppDebug::Args args{words.data(), 1};
        late.session->client().dbgPlugin()->onCommand(nullptr, Utils::StrSlice("CloseP2PConnection"), args);
        ran = true;
    });
    ASSERT_TRUE(pumpUntil(loop, [&] { return ran; }));
    // On one network the late node moves to another seeder: a participant, or the system proxy while
    // no participant may feed it.
    if (!GetParam()) {
        ASSERT_TRUE(pumpUntil(loop, [&] { return late.seederOf(sid) != closed && late.seederOf(sid) != 0; }));
    }
    ASSERT_TRUE(pumpUntil(loop, [&] { return DPTest::readySubscriber(loop, *sender); }));
    DPTest::sendState(*sender, "after");
    std::unique_ptr<DP::Net::QVStream> receiver;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        if (!receiver) receiver.reset(late.session->getQVStream(late.listener.cnf, sid));
        const auto got = receiver ? DPTest::pulled(*receiver) : std::vector<std::string>();
        return !got.empty() && got.back() == "after";
    })) << late.seederOf(sid);
}

// A viewer stops its session from inside a stream-data delivery: the stop returns, the session
// ends on its loop, and the other viewer keeps receiving.
TEST_P(ThreeSessions, AViewerStoppedFromInsideADeliveryDoesNotHangTheOthers)
{
    ASSERT_TRUE(allJoined());
    const uint32_t cnf = host.listener.cnf;
    const uint32_t sid = startTest();
    ASSERT_NE(sid, 0u);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid) && seedsRight(late, sid); }));
    RefObj::Ptr<DP::Net::Stream> own = host.session->cnfManager().findStream(cnf, sid);
    ASSERT_TRUE(own);
    bool stopped = false;
    viewer.listener.dataHook = [&](uint32_t) {
        if (stopped) return;
        stopped = true;
        viewer.session->stop();
    };
    for (uint32_t i = 1; pumpUntil(
                             loop, [&] { return stopped; }, std::chrono::milliseconds(200)) == false;
         ++i) {
        ASSERT_LT(i, 100u);
        const std::string text = "frame " + std::to_string(i);
        own->publish(new DP::Packets::P2PStrmData(cnf, sid, 4, i, text.data(), static_cast<uint32_t>(text.size())));
    }
    ASSERT_TRUE(pumpUntil(loop, [&] { return !viewer.session->isStarted(); }));
    const int before = late.listener.data[sid];
    own->publish(new DP::Packets::P2PStrmData(cnf, sid, 4, 1000, "more", 4));
    EXPECT_TRUE(pumpUntil(loop, [&] { return late.listener.data[sid] > before; }));
}

TEST_P(ThreeSessions, ReliableDataFromAViewerReachesTheHostInOrder)
{
    apart();
    ASSERT_TRUE(host.joined(f.net->port(), "VOIP_3"));
    ASSERT_TRUE(viewer.joined(f.net->port(), "VOIP_3"));
    const uint32_t sid = startScreen();
    ASSERT_NE(sid, 0u);
    std::unique_ptr<DP::Net::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    ASSERT_TRUE(sender);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seedsRight(viewer, sid); }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return DPTest::readySubscriber(loop, *sender); }));
    std::unique_ptr<DP::Net::QVStream> receiver(viewer.session->getQVStream(viewer.listener.cnf, sid));
    ASSERT_TRUE(receiver);
    constexpr uint32_t kCount = 20;
    for (uint32_t i = 1; i <= kCount; ++i) {
        const std::string text = "input " + std::to_string(i);
        receiver->sendRData(i, 4, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                            true);
    }
    std::vector<std::pair<uint32_t, std::string>> got;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        while (RefObj::Ptr<DP::Net::Data> d = sender->getNextRData())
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
