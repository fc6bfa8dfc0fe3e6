// What one source cannot do to the SBC: a stranger's refused hellos claiming a user's number slow
// the stranger's address, not the user; a client that acknowledges nothing, or reads nothing, is
// cut off instead of being queued for; guessed resume keys shut the guessing source out; each
// session's gateway URL is its own and ends with it.
#include "SbcDial.h"
#include "DevService/AccountStore.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "DevService/Sbc/HelloStrikes.h"
#include "DevService/Sbc/Link.h"
#include "DevService/Sbc/SentFrames.h"
#include "RawLink.h"
#include "TestSupport/TempDir.h"

#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

namespace beast = boost::beast;
using Socket = sbctest::RawLink;
using sbctest::attr;
using sbctest::open;
using sbctest::read;
using voiptest::pumpUntil;

constexpr uint64_t kUser = 78;

std::string hello(const std::string& number, const std::string& token)
{
    return "<frame id=\"1\" ack=\"0\"><hello toNumber=\"room-a\" userName=\"Eve\" userNumber=\"" + number +
           "\" userToken=\"" + token + "\" /></frame>";
}

// The first answer of a hello: the welcome's text, or the refusal's.
std::string answerTo(boost::asio::io_context& io, uint16_t port, const std::string& from, const std::string& text)
{
    auto ws = open(io, port, "/ws2sip.new", from);
    ws->write(boost::asio::buffer(text));
    for (;;) {
        const std::string got = read(*ws);
        if (got.find("<welcome") != std::string::npos || got.find("<stoped") != std::string::npos) return got;
    }
}

struct Sbc {
    TestSupport::TempDir dir{"tk-sbc-abuse"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    std::atomic<uint64_t> clock{5000};
    boost::asio::io_context io;
    DevService::Media::RtpGateway* gateway = nullptr;

    bool start(bool checkToken)
    {
        if (!TestSupport::startQuietWebApi(server, webApi, dir.path)) return false;
        const int64_t account = webApi->demoSubscriptionId();
        server->call([&] { DevService::AccountStore(server->store()).linkChatUser(account, kUser); });
        DevService::Sbc::Settings settings;
        settings.checkToken = checkToken;
        settings.gateway = gateway;
        settings.clock = [this] { return clock.load(); };
        settings.party = [](uint64_t user, const std::string& room) { return user == kUser && room == "room-a"; };
        sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
        voiptest::serviceLoop();
        return true;
    }
    ~Sbc()
    {
        TestSupport::drain(voiptest::serviceLoop());
        sbc.reset();
    }
    // A welcomed raw client: its socket and the welcome's sid and key (and its text).
    std::unique_ptr<Socket> welcomed(uint32_t& sid, uint32_t& key, std::string* text = nullptr)
    {
        auto ws = open(io, sbc->port(), "/ws2sip.new");
        ws->write(boost::asio::buffer(hello("5", "t")));
        std::string welcome;
        while (welcome.find("<welcome") == std::string::npos) welcome = read(*ws);
        sid = attr(welcome, "sid").value_or(0);
        key = attr(welcome, "key").value_or(0);
        if (text) *text = welcome;
        return ws;
    }
};

TEST(SbcAbuse, AStrangersRefusedHellosClaimingAUsersNumberShutOutTheStrangerNotTheUser)
{
    Sbc r;
    ASSERT_TRUE(r.start(true));
    const auto tokens = r.webApi->issueTokens(r.webApi->demoSubscriptionId(), "Eve");
    const std::string victim = std::to_string(tokens.subscriptionId);
    using Strikes = DevService::Sbc::HelloStrikes;
    for (uint32_t i = 0; i <= Strikes::freeRefusals + 1; ++i)
        EXPECT_NE(answerTo(r.io, r.sbc->port(), "127.0.0.2", hello(victim, "guess" + std::to_string(i)))
                      .find("forbidden"),
                  std::string::npos);
    // The user, from an address of its own, gets in with its own credentials.
    auto own = sbctest::dial(*r.webApi, *r.sbc, "room-a", "Ann", 9);
    ASSERT_TRUE(pumpUntil([&] { return own->reached(4) || own->reached(7); }));
    EXPECT_TRUE(own->reached(4));
    own->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return own->reached(7); }));
    // The guessing address is shut out even with a right token, until its time is up.
    EXPECT_NE(answerTo(r.io, r.sbc->port(), "127.0.0.2", hello(victim, tokens.wsToken)).find("forbidden"),
              std::string::npos);
    r.clock += Strikes::longestShutOutMs;
    EXPECT_NE(answerTo(r.io, r.sbc->port(), "127.0.0.2", hello(victim, tokens.wsToken)).find("<welcome"),
              std::string::npos);
}

TEST(SbcAbuse, GuessedResumeKeysShutTheGuessingSourceOut)
{
    Sbc r;
    ASSERT_TRUE(r.start(false));
    uint32_t sid = 0, key = 0;
    auto ws = r.welcomed(sid, key);
    ASSERT_NE(sid, 0u);
    ws.reset();
    auto resume = [&](uint32_t k, const std::string& from) {
        try {
            open(r.io, r.sbc->port(), "/ws2sip." + std::to_string(sid) + "?key=" + std::to_string(k) + "&mode=replace",
                 from);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    for (uint32_t i = 0; i <= DevService::Sbc::HelloStrikes::freeRefusals; ++i)
        EXPECT_FALSE(resume(key + 1 + i, "127.0.0.2"));
    // Shut out: the right key from the guessing address is refused unchecked; another address resumes.
    EXPECT_FALSE(resume(key, "127.0.0.2"));
    EXPECT_TRUE(resume(key, "127.0.0.1"));
}

// Frames of many RT requests; ack is what the frames acknowledge.
std::string requests(uint32_t id, uint32_t ack)
{
    std::string text;
    for (int i = 0; i < 500; ++i) text += "PING " + std::to_string(id * 1000 + i) + "\n";
    return "<frame id=\"" + std::to_string(id) + "\" ack=\"" + std::to_string(ack) + "\"><message>" + text +
           "</message></frame>";
}

// Sends frames of requests, reading nothing, until the SBC drops the link or 60 MB went out.
bool droppedWhileSending(Socket& ws, bool acknowledge)
{
    size_t sent = 0;
    for (uint32_t id = 2; sent < 60u * 1024 * 1024; ++id) {
        const std::string f = requests(id, acknowledge ? UINT32_MAX : 0);
        beast::error_code ec;
        ws.write(boost::asio::buffer(f), ec);
        if (ec) return true;
        sent += f.size();
    }
    return false;
}

TEST(SbcAbuse, AClientThatAcknowledgesNothingIsCutOffAndCannotResume)
{
    Sbc r;
    ASSERT_TRUE(r.start(false));
    uint32_t sid = 0, key = 0;
    auto ws = r.welcomed(sid, key);
    ASSERT_TRUE(droppedWhileSending(*ws, false));
    EXPECT_LE(r.sbc->session(sid).unacked, 1u);
    EXPECT_THROW(open(r.io, r.sbc->port(), "/ws2sip." + std::to_string(sid) + "?key=" + std::to_string(key)),
                 std::exception);
}

TEST(SbcAbuse, AClientThatAcknowledgesButReadsNothingIsDropped)
{
    Sbc r;
    ASSERT_TRUE(r.start(false));
    uint32_t sid = 0, key = 0;
    auto ws = r.welcomed(sid, key);
    ASSERT_TRUE(droppedWhileSending(*ws, true));
    EXPECT_LE(r.sbc->session(sid).unacked * 8000, DevService::Sbc::SentFrames::maxBytes);
}

// The text of a quoted attribute of an element.
std::string textAttr(const std::string& element, const std::string& name)
{
    const std::string marker = " " + name + "=\"";
    const size_t at = element.find(marker);
    if (at == std::string::npos) return {};
    const size_t start = at + marker.size();
    return element.substr(start, element.find('"', start) - start);
}

// The status line the gateway answers an upgrade of path with.
std::string gatewayStatus(uint16_t port, const std::string& path)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket s(io);
    s.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    const std::string request = "GET " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    boost::asio::write(s, boost::asio::buffer(request));
    boost::asio::streambuf in;
    boost::asio::read_until(s, in, "\r\n");
    const std::string line(boost::asio::buffers_begin(in.data()), boost::asio::buffers_end(in.data()));
    return line.substr(0, line.find("\r\n"));
}

TEST(SbcAbuse, EachSessionsGatewayUrlIsItsOwnAndEndsWithIt)
{
    DevService::Media::ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway(bridge);
    gateway.requireSessions(true);
    Sbc r;
    r.gateway = &gateway;
    ASSERT_TRUE(r.start(false));
    uint32_t sid = 0, key = 0, otherSid = 0;
    std::string welcome, other;
    auto ws = r.welcomed(sid, key, &welcome);
    auto otherWs = r.welcomed(otherSid, key, &other);
    const std::string url = textAttr(welcome, "gwURL");
    ASSERT_EQ(url.rfind(gateway.url() + "gw/" + std::to_string(sid) + "/", 0), 0u) << welcome;
    EXPECT_NE(textAttr(other, "gwURL"), url);
    const std::string path = url.substr(gateway.url().size() - 1);
    EXPECT_EQ(gatewayStatus(gateway.port(), path + "bwm.gw"), "HTTP/1.1 101 Switching Protocols");
    EXPECT_EQ(gatewayStatus(gateway.port(), "/bwm.gw"), "HTTP/1.1 403 Forbidden");

    ws.reset();
    ASSERT_TRUE(pumpUntil([&] { return !r.sbc->session(sid).connected; }));
    r.clock += DevService::Sbc::Settings{}.detachedExpiryMs;
    r.sbc->expireDetached();
    ASSERT_EQ(r.sbc->expiredSessions(), 1u);
    EXPECT_EQ(gatewayStatus(gateway.port(), path + "bwm.gw"), "HTTP/1.1 403 Forbidden");
}

} // namespace
