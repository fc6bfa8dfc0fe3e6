// I/O time-outs of a DP link over loopback TCP, shortened for the test: a silent peer is sent
// keep-alives and then dropped with "IO Timeout".
#include "Loopback.h"
#include "TestSupport/Hex.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>

using DPTest::Loopback;
using DPTest::TestHost;
using tcp = boost::asio::ip::tcp;

TEST(DPKeepAlive, ASilentPeerGetsKeepAlivesAndTimesOut)
{
    TestHost b{9, 0xB2, "9:b"};
    Loopback lb(b, [](DPTest::RecordedP2P* link) {
        link->ioTimeoutSeconds = 1; // ticks of 250 ms, time-out after 4 idle ticks
        link->ioTimeoutSteps = 4;
    });
    tcp::socket raw(lb.ctx);
    raw.connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), lb.acceptor->localPort()));
    std::vector<uint8_t> got(8);
    bool read = false;
    boost::asio::async_read(raw, boost::asio::buffer(got),
                            [&](const boost::system::error_code& ec, size_t) { read = !ec; });
    ASSERT_TRUE(lb.pump([&] { return read; }));
    EXPECT_EQ(TestSupport::toHex(got), TestSupport::toHex(TestSupport::hex("08000000 01000000")));
    ASSERT_TRUE(lb.pump([&] { return !lb.acceptedErrors.empty(); }));
    EXPECT_EQ(lb.acceptedErrors[0], "IO Timeout");
    EXPECT_EQ(lb.accepted[0]->state(), ASIO::IOStream::Closed);
}
