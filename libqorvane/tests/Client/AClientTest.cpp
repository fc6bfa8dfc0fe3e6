// The screen-share client's reading of node names, what it logs of a declined join, and its
// connections as its session's network manager.
#include "Qorvane/AClient.h"

#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "DP/Net/NetworkManager.h"
#include "Protocols/IProtocol.h"
#include "TestSupport/LogCapture.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Client : public Qorvane::AClient {
public:
    explicit Client(ASIO::EventLoop& loop) : AClient(loop, nullptr) {}
    std::vector<uint32_t> senders;

protected:
    void onNodeData(uint32_t fromSession, const uint8_t*, uint32_t) override { senders.push_back(fromSession); }
};

// Tells when its stream connected or failed.
class Watch : public Protocols::IProtocol {
public:
    Watch(bool& connected, bool& failed) : m_connected(connected), m_failed(failed) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        IProtocol::onConnected(stream);
        m_connected = true;
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override { return false; }
    void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error) override
    {
        m_failed = true;
        IProtocol::onIOError(stream, op, error);
    }

private:
    bool& m_connected;
    bool& m_failed;
};

} // namespace

TEST(AClient, IsTheNetworkManagerOfItsSessionWithPlainConnections)
{
    ASIO::EventLoop loop{false};
    auto client = RefObj::Ptr<Client>::adopt(new Client(loop));
    auto* manager = dynamic_cast<DP::Net::NetworkManager*>(client.get());
    ASSERT_NE(manager, nullptr);
    namespace ip = boost::asio::ip;
    ip::tcp::acceptor acceptor(loop.ioContext(), ip::tcp::endpoint(ip::make_address("127.0.0.1"), 0));
    ip::tcp::socket peer(loop.ioContext());
    bool accepted = false, connected = false, failed = false;
    acceptor.async_accept(peer, [&](const boost::system::error_code& ec) { accepted = !ec; });
    std::shared_ptr<ASIO::IOStream> stream =
        manager->createConnection("127.0.0.1", acceptor.local_endpoint().port(), "", "", 5,
                                  DP::Net::NetworkManager::Server, loop, new Watch(connected, failed));
    ASSERT_NE(stream, nullptr);
    while (!(accepted && connected) && !failed) loop.runOne(false);
    ASSERT_TRUE(connected);
    EXPECT_STREQ(stream->name(), "ClientConnection");
    EXPECT_EQ(manager->getLocalIp(stream.get()), 0x7F000001u) << "the socket's IPv4 address in host order";
    EXPECT_EQ(manager->getLocalIp(nullptr), 0u);
    stream->close();
    loop.poll(true);
}

TEST(AClient, AnOutOfBandSenderIsTheNumberItsNameBeginsWith)
{
    struct Case {
        const char* name;
        uint32_t sender;
    };
    const Case cases[] = {
        {"12:host", 12},       {"4294967295:h", 4294967295u}, {"-1:host", 0}, {" 7:host", 0},
        {"+7:host", 0},        {"4294967296:h", 0},           {"host", 0},    {"", 0},
    };
    ASIO::EventLoop loop{false};
    auto client = RefObj::Ptr<Client>::adopt(new Client(loop));
    const uint8_t byte = 1;
    for (const Case& c : cases) client->onDCNodeData(c.name, &byte, 1);
    client->onDCNodeData(nullptr, &byte, 1);
    ASSERT_EQ(client->senders.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(client->senders[i], cases[i].sender) << cases[i].name;
    EXPECT_EQ(client->senders.back(), 0u);
}

TEST(AClient, ADeclinedJoinLogsTheConferenceByItsLength)
{
    ASIO::EventLoop loop{false};
    auto client = RefObj::Ptr<Client>::adopt(new Client(loop));
    TestSupport::LogCapture log;
    client->onCnfDeclined("VOIP_4711", "full");
    EXPECT_EQ(log.countContaining("Qorvane::AClient::onCnfDeclined(<9 bytes>, full)"), 1u);
    EXPECT_EQ(log.countContaining("VOIP_4711"), 0u);
}
