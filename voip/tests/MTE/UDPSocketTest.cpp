// The media UDP socket: error balance, the IPv6 mapping, the voice QoS flow (WinTOS), and the
// client's ping bytes.
#include "../MediaTestSupport/LoopThread.h"
#include "../MediaTestSupport/RecordingAgent.h"
#include "MTE/AUDPSocket.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/WinTOS.h"
#include "SBCInfo.h"
#include "TestSupport/LogCapture.h"
#include "Utils/FunctionSOMHandler.h"
#include "Utils/SOM.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Connects real UDP sockets on loopback and reads the marks back from the kernel, so a voice flow
// is judged by its effect as well as by log lines. NullSocket makes AUDPSocket concrete and
// ignores what arrives. A WinTOS object is the instance for as long as it lives; an audio socket
// joins its flow on connecting and leaves it on close or destruction, so tests that expect marks
// construct WinTOS first. The last test builds a whole transport and compares its first pings byte
// by byte.
class NullSocket : public qv::MTE::AUDPSocket {
public:
    using AUDPSocket::AUDPSocket;

protected:
    void onReceived(const boost::system::error_code&, size_t) override {}
};

int option(int fd, int level, int name)
{
    // Stays -1 when the option cannot be read, which none of the expected values equals.
    int v = -1;
    socklen_t len = sizeof(v);
    ::getsockopt(fd, level, name, &v, &len);
    return v;
}

TEST(UDPSocketTest, ErrorBalanceIsClampedBothWays)
{
    ASIO::EventLoop loop(false);
    auto s = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
    uint8_t byte = 0;
    // The socket was never connected, so sends fail; ten bring the balance to -8, two more to -10.
    for (int i = 0; i < 10; ++i) s->send(&byte, 1);
    EXPECT_EQ(s->errorBalance(), -8);
    for (int i = 0; i < 2; ++i) s->send(&byte, 1);
    EXPECT_EQ(s->errorBalance(), -10);
    // Thirty more errors would make -40 without the clamp at -20.
    for (int i = 0; i < 30; ++i) s->checkReceive(boost::asio::error::connection_refused);
    EXPECT_EQ(s->errorBalance(), -20);
    // Fifty good receives would lead from -20 to 30; the upper clamp holds 20.
    for (int i = 0; i < 50; ++i) s->checkReceive({});
    EXPECT_EQ(s->errorBalance(), 20);
}

TEST(UDPSocketTest, IPv4IsMappedUnderTheSbcPrefixStrictly)
{
    // Each pair of octets becomes one hex group with only the second octet padded: 10.0 gives a00
    // and 0.1 gives 001.
    EXPECT_EQ(qv::MTE::AUDPSocket::mapIPv4("64:ff9b::", "10.0.0.1"), "64:ff9b::a00:001");
    EXPECT_EQ(qv::MTE::AUDPSocket::mapIPv4("64:ff9b::", "192.168.1.10"), "64:ff9b::c0a8:10a");
    for (const char* bad : {"10.0.0", " 10.0.0.1", "10.0.0.1 ", "+10.0.0.1", "10.0.0.256", "host"})
        EXPECT_EQ(qv::MTE::AUDPSocket::mapIPv4("64:ff9b::", bad), "") << bad;
}

TEST(UDPSocketTest, AudioSocketsCarryVoiceMarksAndVideoSocketsNone)
{
    qv::MTE::WinTOS tos;
    ASIO::EventLoop loop(false);
    auto audio = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
    auto video = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
    ASSERT_TRUE(audio->connect("127.0.0.1", 9, nullptr, true, true));
    ASSERT_TRUE(video->connect("127.0.0.1", 9, nullptr, false, true));
    // 0xB8 is DSCP 46, expedited forwarding, in the upper six bits of the TOS byte: 46 * 4 = 184.
    EXPECT_EQ(option(audio->socket().native_handle(), IPPROTO_IP, IP_TOS), 0xB8);
    EXPECT_EQ(option(audio->socket().native_handle(), SOL_SOCKET, SO_PRIORITY), 6);
    EXPECT_TRUE(audio->inQoSFlow());
    EXPECT_EQ(option(video->socket().native_handle(), IPPROTO_IP, IP_TOS), 0);
    EXPECT_FALSE(video->inQoSFlow());
    EXPECT_FALSE(video->connect("not-an-address", 9, nullptr, false, false));
}

TEST(UDPSocketTest, MappedConnectUsesAnIPv6Socket)
{
    qv::MTE::WinTOS tos;
    ASIO::EventLoop loop(false);
    auto sbc = std::make_shared<qv::SBCInfo>();
    {
        Utils::MutexLock sbcLock(sbc->lock);
        sbc->ipv6Prefix = "::ffff:";
    }
    auto s = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
    ASSERT_TRUE(s->connect("127.0.0.1", 9, sbc, true, true));
    EXPECT_TRUE(s->socket().local_endpoint().address().is_v6());
    EXPECT_EQ(option(s->socket().native_handle(), IPPROTO_IPV6, IPV6_TCLASS), 0xB8);
    // A host the prefix cannot map is refused as the address parser refuses it.
    TestSupport::LogCapture log;
    auto unmapped = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
    EXPECT_FALSE(unmapped->connect("not-an-address", 9, sbc, true, false));
    EXPECT_TRUE(log.has(Log::FLT, "MTE:: can't connect UDP socket: make_address: Invalid argument"));
}

using qv::MTE::QOSLibrary;
using qv::MTE::WinTOS;

// Fails without writing a handle, to take the place of the system's QOSCreateHandle.
bool refuseHandle(uint16_t, uint16_t, QOSLibrary::Handle*)
{
    return false;
}

TEST(WinTOSTest, ALibraryWithoutAHandleLeavesQoSOff)
{
    // Copies, so that taking an entry out leaves the shared system table as it was.
    QOSLibrary noSetFlow = *QOSLibrary::system();
    noSetFlow.QOSSetFlow = nullptr;
    QOSLibrary refusing = *QOSLibrary::system();
    refusing.QOSCreateHandle = refuseHandle;
    struct Case {
        const char* name;
        const QOSLibrary* library;
        std::string line; // FLT line of the construction, empty for none
        bool loaded;
    };
    const Case cases[] = {
        {"not found", nullptr, "QWave library not found", false},
        {"no QOSSetFlow", &noSetFlow, "", true},
        {"handle refused", &refusing, "Can't create QoS handle", true},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        WinTOS tos(c.library);
        // Even without a handle the object becomes the instance, so callers find it and their
        // calls do nothing.
        EXPECT_EQ(WinTOS::instance(), &tos) << c.name;
        EXPECT_FALSE(tos.hasHandle()) << c.name;
        EXPECT_EQ(log.countContaining("QWave library loaded: "), c.loaded ? 1u : 0u) << c.name;
        EXPECT_EQ(log.count(Log::FLT, ""), c.line.empty() ? 0u : 1u) << c.name;
        if (!c.line.empty()) EXPECT_TRUE(log.has(Log::FLT, c.line)) << c.name;
        EXPECT_FALSE(log.has("Flow for TOS created")) << c.name;

        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        // Drops the construction lines, so the emptiness check below speaks for addSocket and
        // removeSocket alone.
        log.clear();
        EXPECT_EQ(tos.addSocket(fd), 0u) << c.name;
        tos.removeSocket(1);
        EXPECT_TRUE(log.texts().empty()) << c.name;
        EXPECT_EQ(option(fd, IPPROTO_IP, IP_TOS), 0) << c.name;
        ::close(fd);
    }
    // Each pass destroyed its object, and that cleared the instance for the next.
    EXPECT_EQ(WinTOS::instance(), nullptr);
}

TEST(WinTOSTest, AVoiceFlowMarksItsSocketUntilItIsRemoved)
{
    TestSupport::LogCapture log;
    WinTOS tos;
    ASSERT_TRUE(tos.hasHandle());
    EXPECT_TRUE(log.has(Log::DBG, "Flow for TOS created"));
    const int a = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int b = ::socket(AF_INET6, SOCK_DGRAM, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const uint32_t flowA = tos.addSocket(a);
    const uint32_t flowB = tos.addSocket(b);
    EXPECT_NE(flowA, 0u);
    EXPECT_NE(flowB, 0u);
    EXPECT_NE(flowA, flowB);
    EXPECT_TRUE(log.has(Log::DBG,
                        "Socket " + std::to_string(a) + " added to QOS Flow with id " + std::to_string(flowA)));
    EXPECT_EQ(option(a, IPPROTO_IP, IP_TOS), 0xB8);
    EXPECT_EQ(option(a, SOL_SOCKET, SO_PRIORITY), 6);
    EXPECT_EQ(option(b, IPPROTO_IPV6, IPV6_TCLASS), 0xB8);

    // Removal puts the first socket's marks back to 0 and leaves the other's flow alone.
    tos.removeSocket(flowA);
    EXPECT_TRUE(log.has(Log::DBG, "Socket with flow ID " + std::to_string(flowA) + " removed from QOS"));
    EXPECT_EQ(option(a, IPPROTO_IP, IP_TOS), 0);
    EXPECT_EQ(option(a, SOL_SOCKET, SO_PRIORITY), 0);
    EXPECT_EQ(option(b, IPPROTO_IPV6, IPV6_TCLASS), 0xB8);

    // A descriptor that is no socket cannot join.
    const int notSocket = ::dup(STDERR_FILENO);
    log.clear();
    EXPECT_EQ(tos.addSocket(notSocket), 0u);
    EXPECT_TRUE(log.has(Log::FLT, "Can't add socket to QOS Flow"));
    ::close(notSocket);
    ::close(a);
    ::close(b);
}

TEST(WinTOSTest, TheRegistryMakesItBeforeTheMediaSingletonsAndEndsItAfterThem)
{
    // An instance left over from elsewhere would make the lower probe see one too.
    ASSERT_EQ(WinTOS::instance(), nullptr);
    // What a singleton registered just below and just above priority 20 finds when it is made and
    // when it is destroyed.
    struct Seen {
        bool atCreate = false;
        bool atDestroy = false;
    } below, above;
    // The same number serves for creating and destroying. The handlers write through references to
    // locals, so both passes have to run before this test returns.
    auto probe = [](uint32_t priority, Seen& seen) {
        return new Utils::FunctionSOMHandler(
            priority, priority, [&seen] { seen.atCreate = WinTOS::instance() != nullptr; },
            [&seen] { seen.atDestroy = WinTOS::instance() != nullptr; });
    };
    Utils::SOM& som = Utils::SOM::instance();
    som.addHandler(probe(19, below));
    som.addHandler(probe(21, above));
    // Creation runs upwards: 19 comes before the WinTOS at 20 and sees none, 21 sees it.
    som.createAll();
    EXPECT_NE(WinTOS::instance(), nullptr);
    // Destruction runs downwards: 21 goes while WinTOS still lives, 19 after it has gone.
    som.destroyAll();
    EXPECT_EQ(WinTOS::instance(), nullptr);
    EXPECT_FALSE(below.atCreate);
    EXPECT_FALSE(below.atDestroy);
    EXPECT_TRUE(above.atCreate);
    EXPECT_TRUE(above.atDestroy);
}

TEST(WinTOSTest, MediaSocketsJoinTheFlowOnlyWhileTheInstanceLives)
{
    ASIO::EventLoop loop(false);
    // Made before WinTOS exists but connected after it is gone, since connecting is what decides
    // membership.
    auto late = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
    {
        TestSupport::LogCapture log;
        WinTOS tos;
        auto audio = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
        ASSERT_TRUE(audio->connect("127.0.0.1", 9, nullptr, true, true));
        const int fd = audio->socket().native_handle();
        // Kept here because close() sets the socket's id back to 0.
        const uint32_t flow = audio->qosFlowId();
        EXPECT_NE(flow, 0u);
        EXPECT_TRUE(audio->inQoSFlow());
        EXPECT_TRUE(log.has(Log::DBG, "UDP socket added to QOS with flow ID " + std::to_string(flow)));
        EXPECT_EQ(option(fd, IPPROTO_IP, IP_TOS), 0xB8);
        audio->close();
        EXPECT_FALSE(audio->inQoSFlow());
        EXPECT_EQ(audio->qosFlowId(), 0u);
        EXPECT_TRUE(log.has(Log::DBG, "Socket with flow ID " + std::to_string(flow) + " removed from QOS"));

        // Destroyed while in the flow: the socket leaves it.
        auto dropped = RefObj::Ptr<NullSocket>::adopt(new NullSocket(loop));
        ASSERT_TRUE(dropped->connect("127.0.0.1", 9, nullptr, true, true));
        const uint32_t droppedFlow = dropped->qosFlowId();
        // Releases the last reference while tos still lives, so the removal reaches it and is
        // logged.
        dropped = nullptr;
        EXPECT_TRUE(log.has(Log::DBG, "Socket with flow ID " + std::to_string(droppedFlow) + " removed from QOS"));
    }
    ASSERT_TRUE(late->connect("127.0.0.1", 9, nullptr, true, true));
    EXPECT_FALSE(late->inQoSFlow());
    EXPECT_EQ(option(late->socket().native_handle(), IPPROTO_IP, IP_TOS), 0);
}

TEST(BridgePingTest, FirstPingsAreTheRecordsOfTheTable)
{
    boost::asio::io_context io;
    using boost::asio::ip::udp;
    udp::socket rtp(io), rtcp(io);
    uint16_t port = 0;
    // RTCP pings go to the port after RTP's. The system picks a free RTP port but its neighbour
    // may be taken, so up to 20 pairs are tried; port stays 0 if none fits.
    for (int i = 0; i < 20 && !port; ++i) {
        rtp = udp::socket(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
        boost::system::error_code ec;
        rtcp = udp::socket(io);
        rtcp.open(udp::v4());
        rtcp.bind(udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), rtp.local_endpoint().port() + 1), ec);
        if (!ec) port = rtp.local_endpoint().port();
    }
    ASSERT_NE(port, 0);
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    auto sbc = std::make_shared<qv::SBCInfo>();
    {
        Utils::MutexLock sbcLock(sbc->lock);
        // Four different bytes in each value, so a wrong byte order would show.
        sbc->sid = 0x01020304;
        sbc->mediaKey = 0x0A0B0C0D;
    }
    auto transport = loop.run([&] {
        auto t =
            qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbc, &agent, nullptr, 1));
        // Set in the same loop call that builds the transport, so no other work of the loop comes
        // in between.
        t->bridge().setDST("127.0.0.1", port);
        return t;
    });
    uint32_t id = transport->bridge().stats().id;
    uint8_t got[128];
    // Blocks until the first ping arrives; the RTCP one waits in its own socket meanwhile.
    size_t n = rtp.receive(boost::asio::buffer(got));
    ASSERT_EQ(n, 52u);
    // Zero, sid, media key, flags 1 (the UDP channel is active from the start), the stream number.
    const uint8_t head[20] = {0,
                              0,
                              0,
                              0,
                              0x04,
                              0x03,
                              0x02,
                              0x01,
                              0x0D,
                              0x0C,
                              0x0B,
                              0x0A,
                              1,
                              0,
                              0,
                              0,
                              uint8_t(id),
                              uint8_t(id >> 8),
                              uint8_t(id >> 16),
                              uint8_t(id >> 24)};
    EXPECT_EQ(std::memcmp(got, head, 20), 0);
    // Own block: recv 0, sent fail 0, sent 1 (this ping), recv fail 0, lost 0, round trip zeros.
    const uint8_t block[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Bytes 20 to 23, the time stamp, vary from run to run and are skipped: 20 + 4 + 28 = 52.
    EXPECT_EQ(std::memcmp(got + 24, block, 28), 0);
    n = rtcp.receive(boost::asio::buffer(got));
    ASSERT_EQ(n, 52u);
    EXPECT_EQ(std::memcmp(got, head, 20), 0);
    // RTCP counts its own pings, so its first one also reports 1 sent.
    EXPECT_EQ(std::memcmp(got + 24, block, 28), 0);
    loop.run([&] {
        // Closed and released on the loop thread, before the loop and agent go.
        transport->close();
        transport = nullptr;
    });
}

} // namespace
