// The chat session over a scripted loopback peer: upgrade, login, states, keep-alive, time-outs,
// requests and their aborts.
#include "ZAZ/Transport.h"

#include "SessionFixture.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/Ping.h"
#include "UCP/PKT/SessionAttr.h"
#include "ZAZ/BaseRequest.h"
#include "ZAZ/RosterContactInfo.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace SessionTest;
using UCP::PKT::BasePacket;
using UCP::PKT::KVPacket;

namespace {

const std::string kToken = "s3cr3t-token-XYZ";
const std::string kAccessToken = "acc-SECRET-123";
const std::string k101 = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n";

using OkPtr = UCP::PKT::Ptr<UCP::PKT::Ok>;

// A response packet to a request id.
OkPtr okFor(uint32_t id, bool final)
{
    OkPtr ok = OkPtr::adopt(new UCP::PKT::Ok(256));
    ok->setRequestId(id);
    ok->addFlags(final ? BasePacket::Response | BasePacket::Final : uint32_t(BasePacket::Response));
    return ok;
}

// The login answer: the own contact, closed by a key-0 entry, then further entries.
OkPtr loginOk(uint32_t id, bool final, uint32_t timeoutSec = 0)
{
    OkPtr ok = okFor(id, final);
    ok->addU64(UCP::Key::ObjectId, 42);
    ok->addU32(5, 7);
    ok->addString(3, "Alice");
    ok->endGroup();
    if (timeoutSec) ok->addU32(29, timeoutSec);
    return ok;
}

// A request that records its completions.
class TestRequest : public ZAZ::BaseRequest {
public:
    TestRequest(ZAZ::ClientImpl* client, std::vector<std::string>& events)
        : BaseRequest("TestRequest", client, new UCP::PKT::SessionAttr("x")), m_events(events)
    {}
    void onSuccess(ZAZ::ProgressStatus* r) override
    {
        m_events.push_back("req:" + std::to_string(requestId()) + ":ok:" + std::to_string(r->value));
    }
    void onError(ZAZ::ProgressStatus* r) override
    {
        m_events.push_back("req:" + std::to_string(requestId()) + ":error:" + r->text + ":" +
                           std::to_string(r->errorCode));
    }
    void onOtherPacket(UCP::PKT::BasePacket* p) override
    {
        m_events.push_back("req:" + std::to_string(requestId()) + ":other:" + std::to_string(p->type()));
    }

private:
    std::vector<std::string>& m_events;
};

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override { makeClient("TEST_1.2.3"); }
    void TearDown() override
    {
        if (client) {
            client->disconnect();
            pumpUntil(
                loop, [&] { return impl->state() == ZAZ::Disconnected; }, std::chrono::milliseconds(2000));
        }
        peer.reset();
        peer2.reset();
        client.reset();
        drain(loop);
    }

    void makeClient(const std::string& version)
    {
        client.reset();
        drain(loop);
        client = makeRef<ZAZ::Client>(loop, new RecordingListener(events), version);
        client->setAllowPlainText(true);
        impl = client->impl();
    }

    ZAZ::ClientConnectInfo info(const Peer& p, const char* path = "/ws") const
    {
        ZAZ::ClientConnectInfo i;
        i.url = p.url(path);
        i.login = "alice";
        i.token = kToken;
        i.accessToken = kAccessToken;
        i.options = 3;
        return i;
    }

    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    // Waits for the next packet of the peer.
    RxPacket nextPacket(Peer& p)
    {
        std::optional<RxPacket> got;
        EXPECT_TRUE(pumpUntil(loop, [&] { return (got = p.takePacket()).has_value(); }));
        return got.value_or(RxPacket{std::vector<uint8_t>(16, 0)});
    }
    // Connects, accepts the upgrade (with extra bytes after the reply head), and returns the login.
    RxPacket upgradeAndLogin(Peer& p, const std::string& extra = std::string())
    {
        client->connect(info(p));
        EXPECT_TRUE(pumpUntil(loop, [&] { return !p.head().empty(); }));
        p.takeHead();
        p.write(k101 + extra);
        return nextPacket(p);
    }
    void establish(uint32_t timeoutSec = 0)
    {
        RxPacket login = upgradeAndLogin(*peer);
        peer->write(*loginOk(login.requestId(), true, timeoutSec));
        ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Established; }));
        RxPacket status = nextPacket(*peer);
        EXPECT_EQ(status.type(), 6u);
    }

    LogCapture log;
    ASIO::EventLoop loop{false};
    std::vector<std::string> events;
    std::unique_ptr<Peer> peer = std::make_unique<Peer>(loop);
    std::unique_ptr<Peer> peer2;
    RefObj::Ptr<ZAZ::Client> client;
    ZAZ::ClientImpl* impl = nullptr;
};

std::string okBytes(const OkPtr& ok)
{
    return std::string(reinterpret_cast<const char*>(ok->data()), ok->size());
}

TEST_F(SessionFixture, UpgradeRequestCarriesExactlyTheHandshakeHeaders)
{
    client->connect(info(*peer, "/chat/ws?t=1"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return !peer->head().empty(); }));
    const std::string head = peer->head();
    const std::string port = std::to_string(peer->port());
    const std::string start =
        "GET /chat/ws?t=1 HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nHost: 127.0.0.1:" + port +
        "\r\nPragma: no-cache\r\nCache-Control: no-cache\r\nSec-WebSocket-Key: ";
    ASSERT_EQ(head.substr(0, start.size()), start);
    const std::string rest = head.substr(start.size());
    ASSERT_EQ(rest.size(), 24 + 2 + std::string("Sec-WebSocket-Version: 13\r\n\r\n").size());
    EXPECT_EQ(rest.substr(22, 2), "==");
    EXPECT_EQ(rest.substr(24), "\r\nSec-WebSocket-Version: 13\r\n\r\n");

    // A second connection draws a new key.
    peer2 = std::make_unique<Peer>(loop);
    client->connect(info(*peer2, "/chat/ws?t=1"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return !peer2->head().empty(); }));
    const std::string key1 = head.substr(head.find("Key: ") + 5, 24);
    const std::string key2 = peer2->head().substr(peer2->head().find("Key: ") + 5, 24);
    EXPECT_NE(key1, key2);
}

struct ReplyCase {
    const char* name;
    std::vector<std::string> pieces; // the login answer follows the last piece in the same write
};

class UpgradeReply : public SessionFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(UpgradeReply, AcceptsTheReplyAndReadsThePacketAfterItsHead)
{
    const ReplyCase& c = GetParam();
    client->connect(info(*peer));
    ASSERT_TRUE(pumpUntil(loop, [&] { return !peer->head().empty(); }));
    peer->takeHead();
    // The login will be request 1; its final answer comes in the same write as the reply head.
    for (size_t i = 0; i + 1 < c.pieces.size(); ++i) {
        const size_t before = log.countContaining("WS response not completed");
        peer->write(c.pieces[i]);
        ASSERT_TRUE(pumpUntil(loop, [&] { return log.countContaining("WS response not completed") > before; }))
            << c.name;
    }
    peer->write(c.pieces.back() + okBytes(loginOk(1, true)));
    ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Established; })) << c.name;
    RxPacket login = nextPacket(*peer);
    EXPECT_EQ(login.type(), 5u);
    EXPECT_EQ(login.requestId(), 1u);
    EXPECT_EQ(nextPacket(*peer).type(), 6u); // presence after the login
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:3", "sent:1", "state:5", "done:1"}));
    EXPECT_EQ(client->myUID(), 42u);
    EXPECT_EQ(log.countContaining("WS handshake completed, start ZAZ protocol"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, UpgradeReply,
    ::testing::Values(ReplyCase{"crlf", {k101}},
                      ReplyCase{"lf_only", {"HTTP/1.1 101 Switching Protocols\nUpgrade: websocket\n\n"}},
                      ReplyCase{"split", {"HTTP/1.1 10", "1 Switching Protocols\r\nUpgr", "ade: websocket\r\n\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionFixture, RefusedUpgradeReportsCantConnectThenDisconnects)
{
    struct Case {
        std::string reply;
        std::string detail;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "Bad WS response code"},
        {"HTTP/1.1 403 Forbidden\r\n\r\n", "Bad WS response code"},
        // No status line at all: the parser's refusal ends the read as an I/O error.
        {"garbage\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        events.clear();
        peer = std::make_unique<Peer>(loop);
        client->connect(info(*peer));
        ASSERT_TRUE(pumpUntil(loop, [&] { return !peer->head().empty(); }));
        peer->write(c.reply);
        ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); })) << c.reply.substr(0, 20);
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0], "state:1");
        if (!c.detail.empty())
            EXPECT_EQ(events[1], "error:1:Can't connect to chat server.:65536:" + c.detail);
        else
            EXPECT_EQ(events[1].rfind("error:1:Can't connect to chat server.:", 0), 0u) << events[1];
        EXPECT_EQ(events[2], "state:0");
        EXPECT_TRUE(pumpUntil(loop, [&] { return peer->eof; }));
    }
}

TEST_F(SessionFixture, AnUpgradeHeadPastItsBufferClosesWithoutAnErrorEvent)
{
    client->connect(info(*peer));
    ASSERT_TRUE(pumpUntil(loop, [&] { return !peer->head().empty(); }));
    // No end of head within 4096 bytes.
    peer->write("HTTP/1.1 101 Switching Protocols\r\nX-Filler: " + std::string(5000, 'a'));
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:0"}));
    EXPECT_EQ(log.countContaining("WS response too large (4096 bytes)"), 1u);
    EXPECT_TRUE(pumpUntil(loop, [&] { return peer->eof; }));
}

TEST_F(SessionFixture, LoginPacketCarriesTheLoginEntries)
{
    struct Case {
        const char* name;
        std::string version;
        bool full;
        std::vector<uint32_t> keys;
    };
    const Case cases[] = {
        {"minimal", "", false, {77, 6, 7, 96}},
        {"full", "TEST_9.9.9", true, {77, 6, 7, 131, 96, 52, 53, 54, 55, 42, 42}},
    };
    for (const Case& c : cases) {
        makeClient(c.version);
        peer = std::make_unique<Peer>(loop);
        ZAZ::ClientConnectInfo i = info(*peer);
        if (c.full) {
            i.connectFlag = 1;
            i.deviceText1 = "d1", i.deviceId = "d2", i.deviceText3 = "d3", i.deviceText4 = "d4";
            client->requestUserData(5);
            client->requestUserData(1);
            drain(loop);
            impl->setUserDataStamp(5, 0x1234567890ull);
        } else {
            i.accessToken.clear();
        }
        client->connect(i);
        ASSERT_TRUE(pumpUntil(loop, [&] { return !peer->head().empty(); }));
        peer->takeHead();
        peer->write(k101);
        RxPacket login = nextPacket(*peer);
        ASSERT_EQ(login.type(), 5u) << c.name;
        EXPECT_EQ(login.get32(16), 0x10013u) << c.name;
        EXPECT_EQ(login.get32(20), c.full ? 1u : 0u) << c.name;
        std::vector<uint32_t> keys;
        std::vector<std::pair<uint32_t, uint64_t>> userData;
        for (UCP::PKT::KVCursor e = login.entries(8); e.hasEntry(); e.nextSibling()) {
            keys.push_back(e.id());
            if (e.id() == 96) {
                EXPECT_EQ(e.getString().str(), c.version.empty() ? "WIN_0.104.0" : c.version) << c.name;
            } else if (e.id() == 77) {
                EXPECT_EQ(e.getU32(), 3u);
            } else if (e.id() == 7) {
                EXPECT_EQ(e.getString().str(), kToken);
            } else if (e.id() == 42) {
                ASSERT_EQ(e.entryType(), KVPacket::Pair);
                uint32_t k;
                uint64_t v;
                std::memcpy(&k, e.position() + 4, 4);
                std::memcpy(&v, e.position() + 8, 8);
                userData.emplace_back(k, v);
            }
        }
        EXPECT_EQ(keys, c.keys) << c.name;
        if (c.full) {
            EXPECT_EQ(userData, (std::vector<std::pair<uint32_t, uint64_t>>{{1, 0}, {5, 0x1234567890ull}}));
        }
        client->disconnect();
        ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Disconnected; }));
    }
}

TEST_F(SessionFixture, LoginInTwoAnswersGoesThroughStatesFourAndFive)
{
    RxPacket login = upgradeAndLogin(*peer);
    // Set while authenticating: kept, and sent by the login's completion.
    client->setStatus(3, "brb");
    OkPtr first = loginOk(login.requestId(), false);
    first->beginGroup(84);
    first->addString(UCP::Key::Url, "s1");
    first->addString(86, "s2");
    first->addU32(99, 1);
    first->addString(87, "s3");
    first->addU32(88, 3600);
    first->endGroup();
    first->addU32(18, 2);
    first->addU64(UCP::Key::TimeStamp, 12345);
    first->addU32(29, 0);
    first->addU32(77, 1);
    peer->write(*first);
    ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Authenticated; }));
    EXPECT_EQ(client->myUID(), 42u);
    EXPECT_FALSE(peer->takePacket().has_value()); // no presence before the final answer
    peer->write(*loginOk(login.requestId(), true));
    ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Established; }));
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:3", "sent:1", "storage:s1:s2:s3:3600", "time:12345",
                                                "state:4", "state:5", "done:1"}));
    EXPECT_EQ(impl->rosterType(), 2u);
    EXPECT_EQ(client->getLoginTime(), 12345u);
    EXPECT_EQ(log.countContaining("ZAZ:: skip entry 0x03000063 in storage config"), 1u);
    EXPECT_EQ(log.countContaining("ZAZ:: Ignore zero connection timeout"), 1u);
    EXPECT_EQ(log.countContaining("ZAZ:: Skip entry 0x0300004d in Login OK response"), 1u);
    RxPacket status = nextPacket(*peer);
    ASSERT_EQ(status.type(), 6u);
    EXPECT_EQ(status.get32(36), 3u); // status type
    std::vector<std::string> texts;
    for (UCP::PKT::KVCursor e = status.entries(28); e.hasEntry(); e.nextSibling()) texts.push_back(e.getString().str());
    EXPECT_EQ(texts, (std::vector<std::string>{"away", "brb"}));
    // Neither token reaches the log, whatever the level.
    for (const std::string& t : log.texts()) {
        EXPECT_EQ(t.find(kToken), std::string::npos) << t;
        EXPECT_EQ(t.find(kAccessToken), std::string::npos) << t;
    }
}

TEST_F(SessionFixture, RefusedLoginReportsAuthenticationFailedAndSaysBye)
{
    RxPacket login = upgradeAndLogin(*peer);
    UCP::PKT::Error refusal(7, "bad token");
    refusal.setRequestId(login.requestId());
    refusal.addFlags(BasePacket::Response | BasePacket::Final);
    peer->write(refusal);
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    EXPECT_EQ(events,
              (std::vector<std::string>{"state:1", "state:3", "sent:1",
                                        "error:2:Authentication failed.:8388615:bad token", "done:1", "state:0"}));
    ASSERT_TRUE(pumpUntil(loop, [&] { return peer->eof; }));
    EXPECT_EQ(nextPacket(*peer).type(), 8u); // Bye
    EXPECT_FALSE(peer->takePacket().has_value());
    EXPECT_EQ(log.countContaining("ZAZ:: Login failed 7: bad token"), 1u);
}

TEST_F(SessionFixture, SilentServerGetsThreePingsThenTheConnectionIsLost)
{
    establish(1); // key 29 = 1 s: a step every 250 ms
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    int pings = 0;
    while (auto p = peer->takePacket()) {
        ASSERT_EQ(p->type(), 3u);
        EXPECT_EQ(p->get32(24), 1u); // the peer is asked for an answer
        ++pings;
    }
    EXPECT_EQ(pings, 3);
    const std::vector<std::string> tail(events.end() - 2, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"error:3:Connection with chat server lost.:138:IO Timeout", "state:0"}));
    EXPECT_EQ(client->myUID(), 0u);
}

TEST_F(SessionFixture, ServerSilentAfterItsUpgradeReplyGetsPingsThenTimesOut)
{
    impl->transport().sessionTimeoutSec = 1; // in place of 240 s: a step every 250 ms
    RxPacket login = upgradeAndLogin(*peer);
    ASSERT_EQ(login.type(), 5u);
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    int pings = 0;
    while (auto p = peer->takePacket()) pings += p->type() == 3 ? 1 : 100;
    EXPECT_EQ(pings, 3);
    // The login is still pending: its state names the error, and it ends aborted.
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:3", "sent:1",
                                                "error:2:Authentication failed.:138:IO Timeout", "state:0", "done:1"}));
}

TEST_F(SessionFixture, ServerAnsweringEveryPingKeepsTheConnection)
{
    establish(1);
    int pings = 0;
    // Eight steps of 250 ms: twice the time-out, so only the answers keep the connection.
    while (pings < 8) {
        std::optional<RxPacket> p;
        ASSERT_TRUE(pumpUntil(loop, [&] { return (p = peer->takePacket()).has_value() || has("state:0"); }));
        ASSERT_FALSE(has("state:0"));
        ASSERT_EQ(p->type(), 3u);
        ++pings;
        p->bytes[24] = 2; // the answer: flags 2, no response flag
        peer->write(p->bytes.data(), p->bytes.size());
    }
    auto answers = [&] {
        return std::count_if(events.begin(), events.end(),
                             [](const std::string& e) { return e.rfind("time:", 0) == 0; });
    };
    EXPECT_TRUE(pumpUntil(loop, [&] { return answers() == 8; }));
    EXPECT_EQ(impl->state(), ZAZ::Established);
}

TEST_F(SessionFixture, PendingRequestsEndWithCommandAbortedInIdOrder)
{
    struct Case {
        const char* name;
        bool reconnect; // a new connect instead of a lost connection
    };
    for (const Case c : {Case{"lost", false}, Case{"reconnect", true}}) {
        peer = std::make_unique<Peer>(loop);
        events.clear();
        establish();
        auto* a = new TestRequest(impl, events);
        auto* b = new TestRequest(impl, events);
        const uint32_t ida = a->requestId(), idb = b->requestId();
        a->send();
        b->send();
        ASSERT_TRUE(pumpUntil(loop, [&] { return has("sent:" + std::to_string(idb)); }));
        events.clear();
        if (c.reconnect) {
            peer2 = std::make_unique<Peer>(loop);
            client->connect(info(*peer2));
            drain(loop);
        } else {
            peer->close();
            ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); })) << c.name;
        }
        const std::string ra = "req:" + std::to_string(ida) + ":error:Command aborted:65540";
        const std::string rb = "req:" + std::to_string(idb) + ":error:Command aborted:65540";
        std::vector<std::string> expected = {ra, "done:" + std::to_string(ida), rb, "done:" + std::to_string(idb)};
        if (c.reconnect) {
            expected.push_back("state:1"); // straight to 1, no state 0 in between
        } else {
            expected.insert(expected.begin(), {"error:3:Connection with chat server lost.", "state:0"});
            ASSERT_FALSE(events.empty());
            events[0] = events[0].substr(0, events[0].find("lost.") + 5); // the socket error's text varies
        }
        EXPECT_EQ(events, expected) << c.name;
        client->disconnect();
        ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Disconnected; }));
        peer2.reset();
    }
}

TEST_F(SessionFixture, RequestOutsideTheEstablishedStateIsAbortedAndNotSent)
{
    auto* r = new TestRequest(impl, events);
    const uint32_t id = r->requestId();
    r->send();
    drain(loop);
    EXPECT_EQ(events, (std::vector<std::string>{"req:" + std::to_string(id) + ":error:Command aborted:65540"}));
    EXPECT_EQ(impl->transport().pendingCount(), 0u);
    EXPECT_FALSE(peer->accepted);
}

TEST_F(SessionFixture, ErrorThenFinalOkAndResponsesForUnknownIds)
{
    establish();
    auto* r = new TestRequest(impl, events);
    const uint32_t id = r->requestId();
    r->send();
    RxPacket sent = nextPacket(*peer);
    EXPECT_EQ(sent.requestId(), id);
    events.clear();
    UCP::PKT::Error partial(5, "partial");
    partial.setRequestId(id);
    partial.addFlags(BasePacket::Response);
    peer->write(partial);
    // A response of a class without entries (a Ping) still reaches its request, which stays
    // pending until a final response.
    UCP::PKT::Ping ping;
    ping.setRequestId(id);
    ping.addFlags(BasePacket::Response);
    peer->write(ping);
    OkPtr done = okFor(id, true);
    done->addU32(1, 7);
    peer->write(*done);
    peer->write(*okFor(99, true));
    ASSERT_TRUE(pumpUntil(loop, [&] { return log.countContaining("ZAZ:: Request 99 not found") == 1; }));
    const std::string req = "req:" + std::to_string(id);
    EXPECT_EQ(events, (std::vector<std::string>{req + ":error:partial:8388613", req + ":other:3", req + ":ok:7",
                                                "done:" + std::to_string(id)}));
    EXPECT_EQ(impl->state(), ZAZ::Established);
}

TEST_F(SessionFixture, DisconnectSendsOneByeAndEnds)
{
    establish();
    events.clear();
    client->disconnect();
    ASSERT_TRUE(pumpUntil(loop, [&] { return peer->eof && has("state:0"); }));
    EXPECT_EQ(nextPacket(*peer).type(), 8u);
    EXPECT_FALSE(peer->takePacket().has_value());
    EXPECT_EQ(events, (std::vector<std::string>{"state:0"}));
}

TEST_F(SessionFixture, DisconnectWhileConnectingClosesAtOnceWithoutError)
{
    client->connect(info(*peer));
    client->disconnect();
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:0"}));
    EXPECT_EQ(log.countContaining("ZAZ::Transport not connected, close the socket now"), 1u);
}

TEST_F(SessionFixture, PlainTextUrlIsRefusedUnlessAllowed)
{
    client->setAllowPlainText(false);
    client->connect(info(*peer));
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:0"}));
    EXPECT_EQ(log.countContaining("ZAZ::Transport fail start connection: plain-text URL refused"), 1u);
    drain(loop);
    EXPECT_FALSE(peer->accepted);
}

TEST_F(SessionFixture, MalformedUrlEndsTheAttempt)
{
    ZAZ::ClientConnectInfo i = info(*peer);
    i.url = "wss://bad host/" + kToken;
    client->connect(i);
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:0"}));
    EXPECT_EQ(log.countContaining("ZAZ::Transport fail start connection: Malformed URL"), 1u);
    for (const std::string& t : log.texts()) EXPECT_EQ(t.find(kToken), std::string::npos) << t;
}

TEST_F(SessionFixture, PacketForAUserWithoutChannelGoesOnTheMainChannel)
{
    establish();
    client->requestObjectInfo(5, 6, 999);
    RxPacket p = nextPacket(*peer);
    EXPECT_EQ(p.type(), 36u);
    EXPECT_EQ(p.flagsWord() >> 24, 0u);
    EXPECT_EQ(log.countContaining("ZAZ:: channel for uid 999 not found"), 1u);
}

TEST_F(SessionFixture, UserDataAskedForWhileEstablishedWaitsForTheNextLogin)
{
    establish();
    client->requestUserData(9);
    // The next packet out is the lookup sent after it: nothing went out for the key.
    client->lookupPhoneNumber("+15550100");
    EXPECT_EQ(nextPacket(*peer).type(), 35u);
    EXPECT_EQ(log.countContaining("ZAZ:: ClientImpl::requestUserData() - not implemented for established state"), 1u);
    EXPECT_EQ(impl->userDataTable().at(9), 0u);

    // The next login asks for it.
    client->disconnect();
    ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Disconnected; }));
    peer = std::make_unique<Peer>(loop);
    RxPacket login = upgradeAndLogin(*peer);
    std::vector<std::pair<uint32_t, uint64_t>> keys;
    for (UCP::PKT::KVCursor e = login.entries(8); e.hasEntry(); e.nextSibling()) {
        if (e.id() != 42) continue;
        uint32_t k;
        uint64_t v;
        std::memcpy(&k, e.position() + 4, 4);
        std::memcpy(&v, e.position() + 8, 8);
        keys.emplace_back(k, v);
    }
    EXPECT_EQ(keys, (std::vector<std::pair<uint32_t, uint64_t>>{{9, 0}}));
}

} // namespace
