// The client side of the server link over loopback against a small server end: the handshake, a
// join with the members the server describes, declines and kicks, and the end of the link.
#include "DP/Net/Client.h"

#include "DP/Net/CnfManager.h"
#include "DP/Net/SessionImpl.h"
#include "FakeServer.h"
#include "DPTest/RecordingListener.h"

#include "ASIO/EventLoop.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/StaticPacket.h"
#include "DP/Packets/Types.h"
#include "Exception.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

namespace {

namespace T = DP::Packets::Type;
using DP::Packets::StaticPacket;
using TestSupport::pumpUntil;

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = new DP::Net::SessionImpl(nullptr, "dp://127.0.0.1/", loop);
        session->p2pListenAddress = "127.0.0.1";
        session->p2pBasePort = 0;
        ASSERT_EQ(session->start(&listener), DP::Net::Session::Done);
    }
    void TearDown() override
    {
        session->release(true);
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }
    bool hasEvent(const std::string& e)
    {
        for (const auto& x : listener.events())
            if (x == e) return true;
        return false;
    }
    // Connects and completes the handshake as node 5 of network 7.
    void connectReady()
    {
        ASSERT_EQ(session->connectToServer("127.0.0.1", server->port(), "5:host", 0), DP::Net::Session::Done);
        ASSERT_TRUE(pumpUntil(loop, [&] { return server->accepted; }));
        server->send(StaticPacket::ready());
        ASSERT_TRUE(pumpUntil(loop, [&] { return server->received(T::Hello); }));
        server->send(new DP::Packets::Welcome(5, 0x55, 7));
        ASSERT_TRUE(pumpUntil(loop, [&] { return hasEvent("srv 3"); }));
    }

    ASIO::EventLoop loop{false};
    std::unique_ptr<DPTest::FakeServer> server = std::make_unique<DPTest::FakeServer>(loop.ioContext());
    DPTest::RecordingListener listener;
    DP::Net::SessionImpl* session = nullptr;
};

TEST_F(ClientTest, HandshakeAnnouncesTheNameAndP2PPortAndTakesTheIdentity)
{
    TestSupport::drain(loop);
    const uint16_t p2p = session->client().p2pPort();
    ASSERT_NE(p2p, 0);
    connectReady();
    const auto* hello = server->find(T::Hello);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->u16(20), p2p);
    EXPECT_NE(hello->bytes.find("5:host"), std::string::npos);
    EXPECT_EQ(session->getMyNodeId(), 5u);
    EXPECT_TRUE(session->isConnected());
    EXPECT_EQ(session->connectToServer("127.0.0.1", server->port(), nullptr, 0), DP::Net::Session::Already);
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"srv 1", "srv 2", "srv 3"}));
}

TEST_F(ClientTest, ASecondQueuedConnectThrowsOnTheLoopAndKeepsTheFirstConnection)
{
    // Both are queued before the loop runs: neither finds a connection yet.
    ASSERT_EQ(session->connectToServer("127.0.0.1", server->port(), nullptr, 0), DP::Net::Session::Done);
    ASSERT_EQ(session->connectToServer("127.0.0.1", server->port(), nullptr, 0), DP::Net::Session::Done);
    std::vector<std::string> thrown;
    bool accepted = false;
    for (int i = 0; i < 3 && !accepted; ++i) {
        try {
            accepted = pumpUntil(loop, [&] { return server->accepted; });
        } catch (const Exception& e) {
            thrown.emplace_back(e.what());
        }
    }
    ASSERT_TRUE(accepted);
    EXPECT_EQ(thrown, (std::vector<std::string>{"Server connection object already exist"}));
    EXPECT_EQ(listener.events(), (std::vector<std::string>{"srv 1", "srv 1", "srv 2"}));
    // The first attempt's connection goes on to the handshake; the session's reference held by the
    // throwing task was given back (TearDown finds no live session).
    server->send(StaticPacket::ready());
    ASSERT_TRUE(pumpUntil(loop, [&] { return server->received(T::Hello); }));
    server->send(new DP::Packets::Welcome(5, 0x55, 7));
    ASSERT_TRUE(pumpUntil(loop, [&] { return hasEvent("srv 3"); }));
}

TEST_F(ClientTest, TheWelcomeIsLoggedOnce)
{
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    log.clear();
    connectReady();
    EXPECT_EQ(log.count("DP:: My DID 5, My KEY ********, MyNet: 0x00000007"), 1u);
}

TEST_F(ClientTest, AJoinWithMembersDeclinesAKickAndTheEnd)
{
    connectReady();
    ASSERT_EQ(session->join2Conference("VOIP_1"), DP::Net::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] { return server->received(T::CnfJoin); }));
    EXPECT_NE(server->find(T::CnfJoin)->bytes.find("VOIP_1"), std::string::npos);
    server->send(new DP::Packets::CnfJoined(11, 3, "VOIP_1"));
    server->send(new DP::Packets::CnfJoined(11, 3, "VOIP_1")); // again: nothing changes
    auto* info = new DP::Packets::NodeInfo(22, 11);
    info->addCStr(1, "22:peer");
    server->send(info);
    server->send(new DP::Packets::NodeInfo(22, 11));
    server->send(new DP::Packets::NodeInfo(23, 99)); // unknown conference: dropped
    server->send(new DP::Packets::CnfLeave(11, 22));
    server->send(new DP::Packets::CnfDeclined("VOIP_2", "full"));
    server->send(new DP::Packets::StrmDeclined(11, "screen", "budget"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return hasEvent("strmDeclined 11 screen budget"); }));
    EXPECT_EQ(session->leaveConference(11), DP::Net::Session::Done);
    EXPECT_EQ(session->leaveConference(12), DP::Net::Session::NotFound);
    ASSERT_TRUE(pumpUntil(loop, [&] { return server->received(T::CnfLeave); }));
    EXPECT_EQ(server->find(T::CnfLeave)->u32(8), 11u);
    EXPECT_EQ(server->find(T::CnfLeave)->u32(12), 5u);
    server->send(new DP::Packets::CnfKicked(11));
    ASSERT_TRUE(pumpUntil(loop, [&] { return hasEvent("cnfKicked 11"); }));
    EXPECT_EQ(session->cnfManager().size(), 0u);
    EXPECT_EQ(session->disconnect(), DP::Net::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] { return server->received(T::Bye) && hasEvent("srv 4"); }));
    EXPECT_FALSE(session->isConnected());
    EXPECT_EQ(session->getMyNodeId(), 0u);
    const std::vector<std::string> want = {"srv 1",
                                           "srv 2",
                                           "srv 3",
                                           "cnfJoined 11",
                                           "addNode 22 11",
                                           "nodeInfo 22 11",
                                           "nodeLeave 22 11",
                                           "cnfDeclined VOIP_2 full",
                                           "strmDeclined 11 screen budget",
                                           "cnfKicked 11",
                                           "srv 4"};
    EXPECT_EQ(listener.events(), want);
}

TEST_F(ClientTest, LosingTheServerClosesEveryConference)
{
    connectReady();
    server->send(new DP::Packets::CnfJoined(11, 3, "VOIP_1"));
    server->send(new DP::Packets::CnfJoined(12, 3, "VOIP_2"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return session->cnfManager().size() == 2; }));
    server.reset();
    ASSERT_TRUE(pumpUntil(loop, [&] { return hasEvent("srv 4"); }));
    EXPECT_EQ(session->cnfManager().size(), 0u);
    EXPECT_EQ(session->join2Conference("VOIP_3"), DP::Net::Session::NotPossible);
}

TEST_F(ClientTest, WithoutP2PNoPortIsOpenAndTheHelloAnnouncesPortZero)
{
    for (bool allowSameNet : {true, false}) {
        DP::Net::Session::Options o;
        o.allowSameNetP2P = allowSameNet;
        o.listenP2P = !allowSameNet; // the port needs both on
        DPTest::FakeServer end(loop.ioContext());
        DPTest::RecordingListener l;
        auto* s = new DP::Net::SessionImpl(nullptr, "dp://127.0.0.1/", loop, o);
        s->p2pListenAddress = "127.0.0.1";
        s->p2pBasePort = 0;
        s->start(&l);
        ASSERT_EQ(s->connectToServer("127.0.0.1", end.port(), nullptr, 0), DP::Net::Session::Done);
        ASSERT_TRUE(pumpUntil(loop, [&] { return end.accepted; }));
        end.send(StaticPacket::ready());
        ASSERT_TRUE(pumpUntil(loop, [&] { return end.received(T::Hello); }));
        EXPECT_EQ(s->client().p2pPort(), 0);
        EXPECT_EQ(end.find(T::Hello)->u16(20), 0);
        EXPECT_NE(end.find(T::Hello)->bytes.find("STDNODE"), std::string::npos);
        s->release(true);
        ASSERT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 1; }));
    }
}

TEST_F(ClientTest, NothingIsSentBeforeTheServerConnectionExists)
{
    EXPECT_EQ(session->join2Conference("VOIP_1"), DP::Net::Session::NotPossible);
    EXPECT_EQ(session->startStream(1, 2, "s"), DP::Net::Session::NotPossible);
    EXPECT_FALSE(session->client().send2Server(new DP::Packets::CnfJoin("x")));
    EXPECT_EQ(session->getQVStream(1, 1), nullptr);
}

TEST_F(ClientTest, AListeningPortThatCannotOpenLeavesNeitherListenerNorPlugin)
{
    TestSupport::drain(loop);
    EXPECT_NE(session->client().dbgPlugin(), nullptr);
    DPTest::RecordingListener l;
    auto* s = new DP::Net::SessionImpl(nullptr, "dp://127.0.0.1/", loop);
    s->p2pListenAddress = "no address";
    s->p2pBasePort = 0;
    ASSERT_EQ(s->start(&l), DP::Net::Session::Done);
    TestSupport::drain(loop);
    EXPECT_EQ(s->client().p2pPort(), 0);
    EXPECT_EQ(s->client().dbgPlugin(), nullptr);
    s->release(true);
    ASSERT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 1; }));
}

TEST_F(ClientTest, WithoutANetworkManagerTheServerIsDialledWithTheCallersTimeOut)
{
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    log.clear();
    ASSERT_EQ(session->connectToServer("127.0.0.1", server->port(), "5:host", 15), DP::Net::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] { return server->accepted; }));
    bool timed = false;
    for (const auto& r : log.records())
        if (r.text.find("ClientConnection[") == 0 && r.text.find("setup connection timeout to 15") != std::string::npos)
            timed = true;
    EXPECT_TRUE(timed);
}

TEST_F(ClientTest, StreamRequestsGoThroughTheClientsLoop)
{
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    log.clear();
    connectReady();
    session->client().stopStream(11, 3);
    ASSERT_TRUE(pumpUntil(loop, [&] { return server->received(T::StrmStoped); }));
    EXPECT_EQ(server->find(T::StrmStoped)->u32(8), 11u);
    EXPECT_EQ(server->find(T::StrmStoped)->u32(12), 3u);
    session->client().startStream(99, 2, "screen");
    ASSERT_TRUE(pumpUntil(loop,
                          [&] { return log.count("RUrevi::doStartStream(99, screen) - conference not found") == 1; }));
    EXPECT_FALSE(server->received(T::StrmStart));
}

} // namespace
