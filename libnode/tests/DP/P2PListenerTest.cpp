/*
 * Checks which port the peer listener ends up on and how it accepts and stops. Blocking acceptors
 * occupy a run of ports, so its search has to move past them. The listener, the blockers and the
 * client sockets share one loop, which the test pumps itself.
 */
#include "DP/Net/P2PListener.h"

#include "DP/Net/SessionImpl.h"

#include "ASIO/EventLoop.h"
#include "TestSupport/AsioTestSupport.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using boost::asio::ip::tcp;
using TestSupport::pumpUntil;

class P2PListenerTest : public ::testing::Test {
protected:
    void SetUp() override { session = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop); }
    void TearDown() override
    {
        session->release(true);
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }

    std::shared_ptr<DP::Net::P2PListener> make()
    {
        // The factory makes a new protocol on each call, but all of them report to the same
        // counters. The listener is shared because a pending accept holds it too.
        return std::make_shared<DP::Net::P2PListener>(
            *session, [this] { return new TestSupport::RecordingProtocol(counters); }, "127.0.0.1");
    }
    // Takes `count` consecutive loopback ports and answers the first.
    uint16_t takeConsecutive(size_t count)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            blockers.clear();
            tcp::acceptor first(loop.ioContext(), tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
            const uint16_t base = first.local_endpoint().port();
            blockers.push_back(std::move(first));
            boost::system::error_code ec;
            for (size_t i = 1; i < count && !ec; ++i) {
                // Binding without listening is enough to occupy the port.
                tcp::acceptor a(loop.ioContext());
                a.open(tcp::v4());
                a.bind(tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<uint16_t>(base + i)), ec);
                if (!ec) blockers.push_back(std::move(a));
            }
            // Rejects a run that passes the top of the port range. With base 65530 and count 10,
            // base + 6 wraps to port 0, which binds to some free port without an error, so ec
            // alone would not show it.
            if (!ec && base + count < 0xFFFF) return base;
        }
        ADD_FAILURE() << "no free run of ports";
        return 0;
    }

    ASIO::EventLoop loop{false};
    DP::Net::SessionImpl* session = nullptr;
    std::shared_ptr<TestSupport::RecordingProtocol::Counters> counters =
        std::make_shared<TestSupport::RecordingProtocol::Counters>();
    std::vector<tcp::acceptor> blockers;
};

TEST(P2PListenerPortTest, BasePortFromTheEnvironment)
{
    // Digits are read up to the first other character and the result is cut to 16 bits: 70000 -
    // 65536 = 4464, and 65536 becomes 0.
    const std::vector<std::pair<const char*, uint16_t>> cases = {
        {nullptr, 5040}, {"6000", 6000}, {"0", 0}, {"", 0}, {"abc", 0}, {"6001x", 6001}, {"70000", 4464}, {"65536", 0},
    };
    for (auto [env, want] : cases) EXPECT_EQ(DP::Net::P2PListener::basePortFrom(env), want) << (env ? env : "unset");
}

TEST_F(P2PListenerTest, TakenPortsAreSkipped)
{
    const uint16_t base = takeConsecutive(3);
    auto l = make();
    l->start(base);
    const uint16_t port = l->localPort();
    // A range is checked, since ports after the three blocked ones may also be in use on the
    // machine.
    EXPECT_GE(port, base + 3);
    EXPECT_LE(port, base + 10);
    l->stop();
}

TEST_F(P2PListenerTest, WithEveryTriedPortTakenTheSystemChooses)
{
    const uint16_t base = takeConsecutive(DP::Net::P2PListener::kPortTries);
    auto l = make();
    l->start(base);
    const uint16_t port = l->localPort();
    EXPECT_NE(port, 0);
    EXPECT_TRUE(port < base || port >= base + DP::Net::P2PListener::kPortTries) << port;
    l->stop();
}

TEST_F(P2PListenerTest, AcceptsEachPeerWithAFreshProtocolAndStopsSilently)
{
    auto l = make();
    l->start(0);
    const uint16_t port = l->localPort();
    ASSERT_NE(port, 0);
    tcp::socket a(loop.ioContext()), b(loop.ioContext());
    // A blocking connect works before the loop runs, because the system completes it from the
    // listen backlog; pumping then delivers the accepts.
    a.connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), port));
    b.connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), port));
    ASSERT_TRUE(pumpUntil(loop, [&] { return counters->connected == 2; }));
    std::weak_ptr<DP::Net::P2PListener> weak = l;
    l->stop();
    l.reset();
    // The cancelled accept was the last holder.
    EXPECT_TRUE(pumpUntil(loop, [&] { return weak.expired(); }));
    // Closing the client ends and draining lets the loop handle the end of the accepted links
    // before TearDown.
    a.close();
    b.close();
    TestSupport::drain(loop);
}

} // namespace
