// With sessions required, every gateway path carries an open session's credential (the path of
// the URL RtpGateway::openSession gives): rtp.gw, tcp.gw and bwm.gw without it, with another
// session's token, for another session's id or after the session closed are refused, and a
// session's tunnel reaches its own peer only.
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using boost::asio::ip::make_address;
using boost::asio::ip::tcp;
using DevService::Media::ConferenceBridge;
using DevService::Media::RtpGateway;

constexpr uint32_t kOwn = 4001, kOther = 4002, kOwnKey = 0x11223344, kOtherKey = 0x55667788;

// Two participants in one room, each with a session of its own. The tests combine the path of one
// with the id and key of either.
struct GatewaySessions : ::testing::Test {
    void SetUp() override
    {
        bridge.addParticipant("room", kOwn, kOwnKey, {}, 0);
        bridge.addParticipant("room", kOther, kOtherKey, {}, 0);
        gateway.requireSessions(true);
        // Only the own session is given a peer its tunnel may reach; the other's list is empty.
        // The peer is already listening, so its port is known.
        ownPath = pathOf(gateway.openSession(kOwn, {"127.0.0.1:" + std::to_string(peer.local_endpoint().port())}));
        otherPath = pathOf(gateway.openSession(kOther, {}));
    }

    static std::string pathOf(const std::string& url) { return url.substr(url.find('/', url.find("//") + 2)); }

    // The connection after an upgrade to target, and the status line of its answer.
    std::string upgrade(tcp::socket& s, const std::string& target)
    {
        s.connect(tcp::endpoint(make_address("127.0.0.1"), gateway.port()));
        const std::string request = "GET " + target +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        boost::asio::write(s, boost::asio::buffer(request));
        boost::asio::streambuf in;
        const size_t n = boost::asio::read_until(s, in, "\r\n\r\n");
        const std::string head(boost::asio::buffers_begin(in.data()), boost::asio::buffers_begin(in.data()) + n);
        // The socket stays with the caller, which can go on with frames after a 101.
        return head.substr(0, head.find("\r\n"));
    }
    std::string statusOf(const std::string& target)
    {
        // The socket closes on return, so a connection that was taken does not outlive its check.
        tcp::socket s(io);
        return upgrade(s, target);
    }
    static std::string rtp(uint32_t sid, uint32_t key)
    {
        // Has no leading slash, because it is put after "/" or after a session's path.
        return "rtp.gw?ses=" + std::to_string(sid) + "&strm=1&ch=1&key=" + std::to_string(key);
    }

    // The opcode of the gateway's answer to a tunnel's CONNECT to target.
    uint8_t tunnelAnswer(const std::string& target)
    {
        tcp::socket s(io);
        EXPECT_EQ(upgrade(s, ownPath + "tcp.gw"), "HTTP/1.1 101 Switching Protocols");
        const std::string text = "CONNECT " + target;
        std::string frame = {static_cast<char>(0x81), static_cast<char>(0x80 | text.size()), 0, 0, 0, 0};
        frame += text; // a zero mask
        boost::asio::write(s, boost::asio::buffer(frame));
        uint8_t head[2] = {};
        boost::asio::read(s, boost::asio::buffer(head));
        // The low four bits hold the opcode: 0x81 gives 1 for text, 0x88 gives 8 for close.
        return head[0] & 0x0F;
    }

    ConferenceBridge bridge;
    RtpGateway gateway{bridge};
    boost::asio::io_context io;
    // Port 0 lets the system pick a free one. Nothing calls accept: a listening socket is enough
    // for a connect to succeed.
    tcp::acceptor peer{io, tcp::endpoint(make_address("127.0.0.1"), 0)};
    // Listens as well, so a refused tunnel to it cannot be put down to a dead port.
    tcp::acceptor stranger{io, tcp::endpoint(make_address("127.0.0.1"), 0)};
    std::string ownPath, otherPath;
};

TEST_F(GatewaySessions, EveryPathNeedsItsOpenSession)
{
    const std::string refused = "HTTP/1.1 403 Forbidden", taken = "HTTP/1.1 101 Switching Protocols";
    // Changes the last character before the closing slash, to 1 if it was 0 and to 0 otherwise, so
    // the result always differs: /ab7/ becomes /ab0/.
    const std::string wrongToken =
        ownPath.substr(0, ownPath.size() - 2) + (ownPath[ownPath.size() - 2] == '0' ? "1/" : "0/");
    // Every rtp.gw target carries the right media key for its id, so a refusal comes from the
    // session part alone: none, an altered one, or one opened for the other id.
    const struct {
        std::string target, status;
    } cases[] = {
        {"/" + rtp(kOwn, kOwnKey), refused},
        {"/bwm.gw", refused},
        {"/tcp.gw", refused},
        {wrongToken + rtp(kOwn, kOwnKey), refused},
        {wrongToken + "bwm.gw", refused},
        {ownPath + rtp(kOther, kOtherKey), refused},
        {otherPath + rtp(kOwn, kOwnKey), refused},
        {ownPath + rtp(kOwn, kOwnKey), taken},
        {ownPath + "bwm.gw", taken},
        {ownPath + "tcp.gw", taken},
    };
    for (const auto& c : cases) EXPECT_EQ(statusOf(c.target), c.status) << c.target;
    gateway.closeSession(kOwn);
    // The same two targets were taken above, so closing the session is what turns them away.
    EXPECT_EQ(statusOf(ownPath + rtp(kOwn, kOwnKey)), refused);
    EXPECT_EQ(statusOf(ownPath + "bwm.gw"), refused);
}

TEST_F(GatewaySessions, ASessionsTunnelGoesToItsOwnPeerOnly)
{
    constexpr uint8_t kText = 1, kClose = 8;
    // The upgrade succeeds for both targets; the decision falls at CONNECT, which is answered with
    // a close frame for the stranger and text for the peer.
    EXPECT_EQ(tunnelAnswer("127.0.0.1:" + std::to_string(stranger.local_endpoint().port())), kClose);
    EXPECT_EQ(tunnelAnswer("127.0.0.1:" + std::to_string(peer.local_endpoint().port())), kText);
    EXPECT_EQ(gateway.view().tunnelsConnected, 1u);
    EXPECT_EQ(gateway.view().tunnelsRefused, 1u);
}

} // namespace
