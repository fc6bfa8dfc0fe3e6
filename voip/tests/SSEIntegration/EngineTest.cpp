// The screen-share engine's decisions without a server that answers: when it connects, to which
// conference, which stream is current, and what it tells the agent.
#include "RecordingAgent.h"

#include "ASIO/Error.h"
#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "DP/Net/Data.h"
#include "DP/Net/QVStream.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/SessionMgr.h"
#include "Protocols/IProtocol.h"
#include "Qorvane/StdTaskThread.h"
#include "SBCInfo.h"
#include "SSE/Engine.h"
#include "SSE/EngineSetup.h"
#include "SSE/ParticipantStream.h"
#include "SSE/ScreenSharingEngine.h"
#include "TestSupport/ClosedPort.h"
#include "TestSupport/ChildProcess.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

namespace {

using qv::SSE::Engine;
using TestSupport::pumpUntil;

// An engine whose remote-stream hook a test may call.
class OpenEngine : public Engine {
public:
    using Engine::createStream;
    using Engine::Engine;
};

// The handle of a remote DP stream of a given name that carries nothing.
class NamedStream : public DP::Net::QVStream {
public:
    explicit NamedStream(std::string name) : QVStream(1, 2, 3), m_name(std::move(name)) {}
    // The pointer refers to m_name, so it is good only as long as this object lives.
    const char* getName() override { return m_name.c_str(); }
    uint32_t getDelay() override { return 0; }
    uint32_t getSentFrames() override { return 0; }
    bool hasReadySubscriber() override { return false; }
    bool hasMeta() override { return false; }
    void sendMeta(const uint8_t*, uint32_t) override {}
    void sendBlock(uint16_t, const uint8_t*, uint32_t) override {}
    bool flush() override { return false; }
    void sendAppData(const uint8_t*, uint32_t) override {}
    void sendProperty(const uint8_t*, uint32_t, uint32_t) override {}
    void sendLatestData(const uint8_t*, uint32_t) override {}
    void sendRData(uint32_t, uint32_t, const uint8_t*, uint32_t, bool) override {}
    void rewind() override {}
    RefObj::Ptr<DP::Net::Data> getNextData() override { return {}; }
    RefObj::Ptr<DP::Net::Data> getNextRData() override { return {}; }

private:
    std::string m_name;
};

} // namespace

// Gives each test an engine on a loop that runs only when the test pumps it, with a real codec
// thread beside it. The server port is one where nobody listens, so an active engine here means it
// has decided to connect, not that it is connected.
class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        codec->start();
        qv::SSE::EngineSetup setup;
        setup.loop = &loop;
        setup.sessions = &mgr;
        setup.codecThread = codec;
        engine = RefObj::Ptr<Engine>::adopt(new Engine(std::make_shared<qv::SBCInfo>(), setup));
    }
    // The order matters. The agent is declared after the engine and so dies first; it has to be
    // detached, and the threads synced, before the members go. Releasing the engine leaves
    // sessions that end only while the loop runs and the manager's free list is cleared, hence the
    // pumping. The codec thread stops last, since work for it may be posted until then.
    ~EngineTest() override
    {
        engine->setAgent(nullptr, 0);
        engine->stop();
        engine->syncThreads();
        engine = nullptr;
        EXPECT_TRUE(pumpUntil(loop, [&] {
            mgr.doClearFreeList();
            return DP::Net::SessionImpl::liveCount() == 0;
        }));
        codec->stop(true);
    }

    // Searches every record since the fixture was made, as a substring. A line logged by an
    // earlier step matches too, so a test can use this only for text that no earlier step has
    // produced.
    bool logged(const std::string& text)
    {
        for (const auto& r : log.records())
            if (r.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Supplies everything but the agent, the conference and the broadcaster, so the engine is
    // started yet stays inactive until the test adds them.
    void serve(uint32_t nodeId)
    {
        engine->setServer("127.0.0.1", port, "", 0, "", "");
        engine->setNodeId(nodeId);
        engine->start();
    }

    TestSupport::LogCapture log;
    TestSupport::ClosedPort closed;
    // Initialized from the member above it, so the two declarations must keep their order.
    const uint32_t port = closed.port(); // nobody listens
    ASIO::EventLoop loop{false};
    DP::Net::SessionMgr mgr;
    RefObj::Ptr<Qorvane::StdTaskThread> codec =
        RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("QVC-TEST"));
    RefObj::Ptr<Engine> engine;
    SSETest::RecordingAgent agent;
};

TEST_F(EngineTest, StaysInactiveUntilAgentConferenceAndBroadcasterAreKnown)
{
    serve(5);
    EXPECT_FALSE(engine->active());
    // The line shows which conditions are open: the node id 5 is set, while conference, agent and
    // broadcaster are not. "(nil)" is how glibc prints a null pointer.
    EXPECT_TRUE(logged("SSE: client already inactive (conf: 0, agent: (nil), csid: 5, bsid: 0"));
    engine->setAgent(&agent, 42);
    EXPECT_FALSE(engine->active()) << "nobody broadcasts";
    // The second argument is a sub-conference; with 0 the conference number given with the agent
    // applies, so 42 becomes "VOIP_42".
    engine->setBroadcaster(7, 0);
    ASSERT_TRUE(engine->active());
    EXPECT_EQ(engine->conference(), "VOIP_42");
    EXPECT_EQ(engine->currentType(), Engine::Participant);
    EXPECT_EQ(engine->currentStream()->name(), "7");

    engine->setBroadcaster(7, 0);
    EXPECT_TRUE(logged("SSE:: brodcaster unchanged"));
    // These are the very values serve() passed; repeating them must not disturb the running
    // client.
    engine->setServer("127.0.0.1", port, "", 0, "", "");
    EXPECT_TRUE(logged("SSE: Ignore same server attributes"));
    EXPECT_TRUE(engine->active());
    // The agent is called from work on other threads, so its counters are read only after that
    // work has finished.
    engine->syncThreads();
    EXPECT_EQ(agent.seen().painters, 1) << "installed on the stream";
    EXPECT_EQ(agent.seen().started, 0) << "no DP stream is attached";
}

TEST_F(EngineTest, ASubConferenceReconnectsToItsOwnNameAfterAPause)
{
    serve(5);
    engine->setAgent(&agent, 42);
    engine->setBroadcaster(7, 0);
    ASSERT_EQ(engine->conference(), "VOIP_42");
    // The broadcaster stays 7 and only the sub-conference changes, which is enough to force a
    // reconnect: 99 takes the place of 42 in the name.
    engine->setBroadcaster(7, 99);
    EXPECT_TRUE(logged("SSE:: conference changed from [VOIP_42] to [VOIP_99], reconnect to DP server"));
    EXPECT_FALSE(engine->active());
    EXPECT_EQ(engine->currentType(), Engine::Participant) << "the stream is chosen again before the reconnect";
    EXPECT_EQ(engine->currentStream()->name(), "7");
    // The engine went inactive within the call above; it becomes active again only from the loop,
    // so the new name can't be checked before pumping.
    ASSERT_TRUE(pumpUntil(loop, [&] { return engine->active(); }));
    EXPECT_EQ(engine->conference(), "VOIP_99");
    EXPECT_EQ(engine->currentType(), Engine::Participant);
}

TEST_F(EngineTest, TheCurrentStreamFollowsTheBroadcasterAndIsReused)
{
    serve(5);
    engine->setAgent(&agent, 42);
    engine->setBroadcaster(7, 0);
    Qorvane::ADPStream* first = engine->currentStream();
    // 5 is this client's own node id from serve(), which turns it from viewer into host.
    engine->setBroadcaster(5, 0);
    EXPECT_EQ(engine->currentType(), Engine::DesktopHost) << "this participant broadcasts";
    EXPECT_EQ(engine->currentStream()->name(), "5");
    EXPECT_FALSE(engine->setProperty(0x452, nullptr, 0)) << "no DP stream yet";
    engine->setBroadcaster(7, 0);
    EXPECT_EQ(engine->currentType(), Engine::Participant);
    // Compares addresses: coming back to broadcaster 7 must find the same stream object, not an
    // equal new one.
    EXPECT_EQ(engine->currentStream(), first);
    EXPECT_TRUE(logged("SSE:: found old stream"));
    EXPECT_EQ(engine->streamCount(), 1u) << "the host stream left the client";
    engine->syncThreads();
    // The first stop is for the change from 7 to 5, the second for the change from 5 back to 7.
    // The engine's stop below adds the third.
    EXPECT_EQ(agent.seen().stopped, 2) << "one stop for each stream the agent left";

    engine->stop();
    engine->syncThreads();
    EXPECT_FALSE(engine->active());
    EXPECT_EQ(agent.seen().stopped, 3);
    EXPECT_EQ(engine->currentType(), Engine::NoStream);
}

TEST_F(EngineTest, ANewParticipantStreamLeavesTheReconnectToTheTick)
{
    serve(5);
    engine->setAgent(&agent, 42);
    engine->setBroadcaster(7, 0);
    // The loop is not pumped in this test, so the connect that was started has no chance to finish
    // or fail and is still pending.
    ASSERT_EQ(engine->pendingOperation(), Qorvane::AClient::Connect);
    // The session's loss report leaves the client active with nothing pending.
    engine->onSrvConnectionChanged(Qorvane::AClient::Lost);
    ASSERT_EQ(engine->pendingOperation(), Qorvane::AClient::None);
    ASSERT_TRUE(engine->active());
    engine->setBroadcaster(8, 0);
    EXPECT_EQ(engine->currentStream()->name(), "8");
    EXPECT_EQ(engine->pendingOperation(), Qorvane::AClient::None) << "the next tick reconnects";
}

namespace {

// Reaches the adapter's task-thread hook as the DP layer's attach and detach do.
struct AttachProbe : qv::SSE::ParticipantStream {
    // Naming the hook through the derived class gives access to it, while the member pointer can
    // still be applied to a plain ParticipantStream. The stream handed in therefore needn't be an
    // AttachProbe. A failed assertion leaves only this function, not the calling test.
    static void attach(Qorvane::ADPStream* stream, DP::Net::QVStream* qv)
    {
        auto* viewer = dynamic_cast<qv::SSE::ParticipantStream*>(stream);
        ASSERT_NE(viewer, nullptr);
        (viewer->*(&AttachProbe::app_attachQVStream))(qv);
    }
};

} // namespace

TEST_F(EngineTest, AParticipantsViewTellsTheAgentItStartedOnADetachToo)
{
    serve(5);
    engine->setAgent(&agent, 42);
    engine->setBroadcaster(7, 0);
    ASSERT_EQ(engine->currentType(), Engine::Participant);
    engine->syncThreads();
    const int32_t before = agent.seen().started; // no DP stream yet: only the painter
    Qorvane::ADPStream* viewer = engine->currentStream();
    // The hook runs on the codec thread, as it would in use; null stands for the detach. The raw
    // pointer stays good because the stream remains the engine's current one until the sync below
    // has waited for the task.
    codec->post([viewer] { AttachProbe::attach(viewer, nullptr); });
    engine->syncThreads();
    EXPECT_EQ(agent.seen().started, before + 1);
    EXPECT_EQ(agent.seen().startedFor, viewer->myUserId()) << "the local session";
}

TEST_F(EngineTest, DestroyingTheFacadeDetachesTheAgentAndStopsTheEngineWithoutTheStopLine)
{
    qv::SSE::EngineSetup setup;
    setup.loop = &loop;
    setup.sessions = &mgr;
    setup.codecThread = codec;
    auto facade = std::make_unique<qv::ScreenSharingEngine>(std::make_shared<qv::SBCInfo>(), setup);
    bool destroyed = false;
    // The facade is destroyed from within the loop. The flag is set after the reset, so the pump
    // ends only once the destructor has returned.
    loop.post([&] {
        facade.reset();
        destroyed = true;
    });
    ASSERT_TRUE(pumpUntil(loop, [&] { return destroyed; }));
    // The facade's own lines: made, destroyed, the agent removed; the engine stops without "SSE: stop ...".
    std::vector<std::string> lines;
    // The stop line is collected as well, so that its appearance would make the comparison fail.
    // The fixture's own engine adds nothing to the list: its agent is removed only in the
    // fixture's destructor, after this check.
    for (const auto& r : log.records())
        if (r.text.rfind("SSE: ScreenSharingEngine", 0) == 0 || r.text.rfind("SSE: setAgent", 0) == 0 ||
            r.text == "SSE: stop ...")
            lines.push_back(r.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"SSE: ScreenSharingEngine::ScreenSharingEngine()",
                                               "SSE: ScreenSharingEngine::~ScreenSharingEngine()",
                                               "SSE: setAgent((nil), 0)"}));
}

TEST_F(EngineTest, AParticipantStreamNobodyHoldsAnyMoreLeavesTheClientWhenNoDPStreamIsAttached)
{
    serve(5);
    engine->setAgent(&agent, 42);
    engine->setBroadcaster(7, 0);
    ASSERT_EQ(engine->currentType(), Engine::Participant);
    ASSERT_EQ(engine->streamCount(), 1u);
    // Broadcaster 0 means that nobody shares, so the engine gives up its current stream.
    engine->setBroadcaster(0, 0);
    EXPECT_EQ(engine->currentType(), Engine::NoStream);
    engine->syncThreads();
    // The stream doesn't leave within the call: the threads must first let go of it, and the
    // removal is then awaited on the loop.
    ASSERT_TRUE(pumpUntil(loop, [&] { return engine->streamCount() == 0; }));
    EXPECT_TRUE(logged("::onUnusedStream("));
    // The broadcaster's next share gets a stream of its own.
    engine->setBroadcaster(7, 0);
    EXPECT_EQ(engine->streamCount(), 1u);
}

// A remote stream's broadcaster is the number its name begins with, read as node names are: no
// blanks or signs before it, and nothing that needs more than 32 bits.
TEST_F(EngineTest, ARemoteStreamsBroadcasterIsTheNumberItsNameBeginsWith)
{
    // A second engine is needed because the hook is opened only in the derived class; it shares
    // the fixture's loop, session manager and codec thread, and is never started.
    qv::SSE::EngineSetup setup;
    setup.loop = &loop;
    setup.sessions = &mgr;
    setup.codecThread = codec;
    auto open = RefObj::Ptr<OpenEngine>::adopt(new OpenEngine(std::make_shared<qv::SBCInfo>(), setup));
    const struct {
        const char* name;
        uint32_t broadcaster;
    } cases[] = {{"7", 7}, {"4294967295", 4294967295u}, {"12x", 12}, {" 7", 0}, {"+7", 0}, {"-7", 0},
                 {"4294967303", 0}, {"", 0}};
    // 4294967303 is 2^32 + 7: cut to 32 bits it would pass for broadcaster 7, so it must give 0
    // instead. 4294967295 is the largest number that still fits, and "12x" shows that text after
    // the digits is ignored.
    for (const auto& k : cases) {
        RefObj::Ptr<Qorvane::ADPStream> s = open->createStream(new NamedStream(k.name), 2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name(), k.name);
        EXPECT_EQ(static_cast<qv::SSE::ParticipantStream*>(s.get())->broadcasterId(), k.broadcaster) << k.name;
        // Detaches the DP stream again before the adapter is released at the end of the round.
        s->attachQVStream(nullptr);
    }
    // Work left by the detaches gets to run on the threads and the loop while the engine still
    // exists; only then is it released.
    open->syncThreads();
    TestSupport::drain(loop);
    open = nullptr;
}

// A connection to another node runs on the loop the DP session asks for, not on the engine's own.
TEST_F(EngineTest, APeerConnectionRunsOnTheLoopTheSessionGives)
{
    struct Quiet : Protocols::IProtocol {
        bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override { return true; }
        void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error&) override { failed = true; }
        void onDisconnected(ASIO::IOStream*) override { failed = true; }
        // Does nothing because the protocol is a local variable, which the connection must not
        // delete.
        void release(ASIO::IOStream*) override {}
        bool failed = false;
    } protocol;
    // Declared after the protocol and therefore destroyed before it, so the loop can't outlive the
    // object its handlers report to.
    ASIO::EventLoop other{false};
    auto c = engine->createConnection("127.0.0.1", port, "", "", 5, DP::Net::NetworkManager::Peer, other, &protocol);
    ASSERT_TRUE(c);
    EXPECT_EQ(&c->ioContext(), &other.ioContext());
    // Only the other loop is pumped. Had the connection been put on the engine's loop, the failure
    // would never be reported and the wait would run out.
    EXPECT_TRUE(pumpUntil(other, [&] { return protocol.failed; })) << "nobody listens: the try ends on that loop";
    c->close();
}
