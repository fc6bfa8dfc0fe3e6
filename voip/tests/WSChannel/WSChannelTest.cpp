// The WebSocket channel's own rules, without a connection: the URL it asks for and logs, the
// welcome's session id and key, redirects, and the SBC's IPv6 prefix.
#include "../Common/ServiceFixture.h"
#include "../MediaTestSupport/FakeEngines.h"
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "MediaParams.h"
#include "SBCInfo.h"
#include "VoIPException.h"
#include "VoIPSession.h"
#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "WSCDebugPlugin.h"
#include "WSChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::shared_ptr<qv::WSChannel> channel(ASIO::EventLoop& loop, const std::string& url, uint32_t sid, uint32_t key)
{
    voiptest::installFakeMedia();
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = url;
    li.sessionId = sid;
    li.sessionKey = key;
    qv::Notice start(qv::Notice::Start, nullptr);
    start.setAttr("info", li.toJSON());
    start.setIntAttr("secure_media", 1);
    return qv::WSChannel::create(start, &loop);
}

TEST(WSChannelRules, ResumeUrlAsksToReplaceAndTheLoggedFormHidesTheKey)
{
    ASIO::EventLoop loop(false);
    auto c = channel(loop, "wss://localhost:1/", 77, 123456);
    EXPECT_EQ(c->loggedUrl(true), "wss://localhost:1/ws2sip.77?key=********&mode=replace");
    EXPECT_EQ(c->loggedUrl(false), "wss://localhost:1/ws2sip.77?key=********");
    EXPECT_EQ(channel(loop, "ws://127.0.0.1:1/", 0, 0)->loggedUrl(true), "ws://127.0.0.1:1/ws2sip.new");
}

TEST(WSChannelRules, WelcomeKeepsTheFirstIdAndKeyAndNeverLeavesTls)
{
    ASIO::EventLoop loop(false);
    auto c = channel(loop, "wss://localhost:1/", 0, 0);
    WS2SIP::Welcome w;
    w.sid = 9;
    w.key = 5;
    w.rtpKey = 6;
    w.sbcUrl = "ws://127.0.0.1:2/";
    c->onWelcome(w);
    EXPECT_EQ(c->baseUrl(), "wss://localhost:1/"); // a plain base URL is refused
    {
        Utils::MutexLock g(c->sbcInfo()->lock);
        EXPECT_EQ(c->sbcInfo()->sid, 9u);
        EXPECT_EQ(c->sbcInfo()->mediaKey, 6u);
    }
    c->onWelcome(w); // the same id and key: nothing changes
    w.key = 8;
    EXPECT_THROW(c->onWelcome(w), Exception);
    w.key = 5;
    w.sbcUrl = "wss://localhost:3/";
    c->onWelcome(w);
    EXPECT_EQ(c->baseUrl(), "wss://localhost:3/");
    EXPECT_THROW(c->onRedirect("wss://localhost:3/"), Exception);
    c->onRedirect("ws://127.0.0.1:4/"); // refused, logged
    EXPECT_EQ(c->baseUrl(), "wss://localhost:3/");
}

// A start without a session id of its own resumes the one of WS_SID and WS_KEY; the log names the
// id as it was set and never the key.
TEST(WSChannelRules, EnvironmentSessionIsResumedAndLoggedWithoutItsKey)
{
    ::setenv("WS_SID", "0042", 1);
    ::setenv("WS_KEY", "918273", 1);
    TestSupport::LogCapture log;
    ASIO::EventLoop loop(false);
    auto c = channel(loop, "wss://localhost:1/", 0, 0);
    ::unsetenv("WS_SID");
    ::unsetenv("WS_KEY");
    EXPECT_EQ(log.count("Use WS_SID=[0042] and WS_KEY=[] env vars"), 1u) << log.lines();
    EXPECT_EQ(log.lines().find("918273"), std::string::npos) << log.lines();
    EXPECT_EQ(c->loggedUrl(true), "wss://localhost:1/ws2sip.42?key=********&mode=replace");
}

// A new channel of a session starts the welcome over: its numbers, the gateway URL and the IPv6
// prefix; the STUN server, the report URL and the local address stay until new ones come.
TEST(WSChannelRules, ANewChannelResetsOnlyTheWelcomeNumbersTheGatewayAndThePrefix)
{
    ASIO::EventLoop loop(false);
    voiptest::installFakeMedia();
    auto session = std::make_shared<qv::VoIPSession>();
    std::shared_ptr<qv::SBCInfo> sbc = session->sbcInfo();
    {
        Utils::MutexLock g(sbc->lock);
        sbc->sid = 3;
        sbc->key = 4;
        sbc->mediaKey = 5;
        sbc->serverVersion = 6;
        sbc->welcomeTime = 7;
        sbc->gatewayUrl = "wss://gw.example/";
        sbc->ipv6Prefix = "2001:db8::";
        sbc->stunServer = "198.51.100.7:3478";
        sbc->vqrUrl = "https://vqr.example/";
        sbc->localIPv4 = "C0A80001";
    }
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = "ws://127.0.0.1:1/";
    qv::Notice start(qv::Notice::Start, session);
    start.setAttr("info", li.toJSON());
    start.setIntAttr("secure_media", 1);
    auto c = qv::WSChannel::create(start, &loop);
    ASSERT_EQ(c->sbcInfo(), sbc);
    Utils::MutexLock g(sbc->lock);
    EXPECT_EQ(sbc->sid, 0u);
    EXPECT_EQ(sbc->key, 0u);
    EXPECT_EQ(sbc->mediaKey, 0u);
    EXPECT_EQ(sbc->serverVersion, 0u);
    EXPECT_EQ(sbc->welcomeTime, 0u);
    EXPECT_EQ(sbc->gatewayUrl, "");
    EXPECT_EQ(sbc->ipv6Prefix, "");
    EXPECT_EQ(sbc->stunServer, "198.51.100.7:3478");
    EXPECT_EQ(sbc->vqrUrl, "https://vqr.example/");
    EXPECT_EQ(sbc->localIPv4, "C0A80001");
}


// The frame parser's listener has no other error channel: a description the media set refuses
// leaves as the exception the reading connection logs ("Exception in ..." for a malformed crypto
// line, "STD::EXCEPTION in ..." for the others), with the refusal's text.
TEST(WSChannelRules, ARefusedDescriptionLeavesTheFrameAsTheConnectionLogsIt)
{
    MediaTest::ScopedFakeEngines engines;
    ASIO::EventLoop loop(false);
    const auto before = qv::MediaSetFactory::current();
    qv::MediaSetFactory::install(std::make_shared<qv::MediaParamsFactory>(loop, qv::MediaParams::DispatcherLookup()));
    auto fresh = qv::WSChannel::create([] {
        qv::Notice start(qv::Notice::Start, nullptr);
        start.setAttr("info", qv::VoIPClient::LineInfo().toJSON());
        start.setIntAttr("secure_media", 1);
        return start;
    }(), &loop);
    const std::string audio = "c=IN IP4 127.0.0.1\nm=audio 5 RTP/SAVP 0\na=rtpmap:0 PCMU/8000\n";
    struct Case {
        std::string sdp, kind, text;
    } cases[] = {
        {audio + "a=crypto:1 AES_CM_128_HMAC_SHA1_80\n", "Exception",
         "malformed crypto format [1 AES_CM_128_HMAC_SHA1_80]"},
        {audio + "a=crypto:1 aes_cm_128_hmac_sha1_80 inline:QUJD\n", "VoIPException",
         "unsupported crypto suite [aes_cm_128_hmac_sha1_80]"},
        {audio, "VoIPException", "Failed to init crypto suites from SDP offer"},
        {"c=IN IP4 127.0.0.1\n", "VoIPException", "Couldn't init Media Params from SDP offer"},
    };
    for (const auto& c : cases) {
        for (const bool answer : {false, true}) {
            std::string kind, text;
            try {
                if (answer)
                    fresh->onResponse(200, c.sdp);
                else
                    fresh->onInvite(c.sdp);
            } catch (const Exception& e) {
                kind = "Exception";
                text = e.what();
            } catch (const qv::VoIPException& e) {
                kind = "VoIPException";
                text = e.what();
            }
            EXPECT_EQ(kind, c.kind) << c.sdp << (answer ? " as answer" : " as offer");
            EXPECT_EQ(text, c.text) << c.sdp << (answer ? " as answer" : " as offer");
        }
    }
    fresh.reset();
    qv::MediaSetFactory::install(before);
}

// "wsc_rt" hands the channel the console line after the command word as it was typed: quoted RT
// fields keep their quotes and blanks.
TEST(WSChannelRules, TheConsolesRtTextIsTheLineAsTyped)
{
    TestSupport::LogCapture log;
    ASIO::EventLoop loop(false);
    auto c = channel(loop, "wss://localhost:1/", 0, 0);
    qv::WSCDebugPlugin& plugin = qv::WSCDebugPlugin::instance();
    plugin.enableConsole();
    plugin.addChannel(c.get());
    boost::asio::io_context ctx;
    auto stream = TestSupport::TestStream::create(ctx, new Protocols::AppDebug(1024));
    stream->connect();
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return stream->written.find("cmd> ") != std::string::npos; }));
    stream->written.clear();
    stream->feed("wsc_rt  NOTIFY-X 7 \"two  words\" 'a b' \r\n");
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return stream->written.find("cmd> ") != std::string::npos; }));
    EXPECT_EQ(stream->written.find("ERROR"), std::string::npos) << stream->written;
    EXPECT_EQ(log.count("Simulate RT message [NOTIFY-X 7 \"two  words\" 'a b']"), 1u) << log.lines();
    plugin.removeChannel(c.get());
    stream->peerClose();
    TestSupport::drain(ctx);
}

// Frames a bridge should not send are logged and change nothing; the digits are not written.
TEST(WSChannelRules, BridgeOnlyFramesAreLogged)
{
    TestSupport::LogCapture log;
    ASIO::EventLoop loop(false);
    auto c = channel(loop, "wss://localhost:1/", 0, 0);
    c->onDtmf("1234");
    c->onAsn(true);
    EXPECT_EQ(log.count("Bridge send DTMF [<4 bytes>]"), 1u) << log.lines();
    EXPECT_EQ(log.count("Bridge send ASN mode"), 1u) << log.lines();
    EXPECT_EQ(c->connState(), 0);
}

// The welcome's numbers go through their setters under the record's lock: a first value is stored,
// another one throws and keeps the stored one; the key's refusal names no key. (The lock is taken
// through sbcInfo(), which the lock analysis cannot tie to the member.)
void checkSetters(qv::WSChannel* c) TK_NO_THREAD_SAFETY_ANALYSIS
{
    Utils::MutexLock g(c->sbcInfo()->lock);
    c->setWS2SIPSessionId(9);
    c->setWS2SIPSessionKey(4711);
    c->setWS2SIPSessionId(9);
    c->setWS2SIPSessionKey(4711);
    try {
        c->setWS2SIPSessionId(10);
        ADD_FAILURE() << "no throw";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "WSChannel::setWS2SIPSessionId() - try set 10 but current id is 9");
    }
    try {
        c->setWS2SIPSessionKey(4712);
        ADD_FAILURE() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()).find("471"), std::string::npos) << e.what();
    }
    EXPECT_EQ(c->sbcInfo()->sid, 9u);
    EXPECT_EQ(c->sbcInfo()->key, 4711u);
}

TEST(WSChannelRules, TheSessionIdAndKeySettersKeepTheFirstValue)
{
    ASIO::EventLoop loop(false);
    checkSetters(channel(loop, "wss://localhost:1/", 0, 0).get());
}

// A channel is listed for the console from its construction, and a channel that never closed
// leaves the list when it goes.
TEST(WSChannelRules, AChannelIsListedFromItsConstructionUntilItGoes)
{
    ASIO::EventLoop loop(false);
    auto c = channel(loop, "wss://localhost:1/", 0, 0);
    qv::WSChannel* raw = c.get();
    EXPECT_TRUE(qv::WSCDebugPlugin::instance().has(raw));
    c.reset();
    EXPECT_FALSE(qv::WSCDebugPlugin::instance().has(raw));
}

// An upgrade redirect is logged like a redirect frame, also when its target is the base URL
// itself, which throws.
TEST(WSChannelRules, AnUpgradeRedirectToTheBaseUrlIsLoggedAndThrows)
{
    TestSupport::LogCapture log;
    ASIO::EventLoop loop(false);
    auto c = channel(loop, "wss://localhost:1/", 0, 0);
    EXPECT_THROW(c->onUpgradeRedirect("wss://localhost:1/"), Exception);
    EXPECT_EQ(log.count("VOIP:: Redirect to new SBC URL [wss://localhost:1/] from [wss://localhost:1/]"), 1u)
        << log.lines();
}

TEST(WSChannelRules, Ipv6PrefixIsTheFirst96Bits)
{
    EXPECT_EQ(qv::WSChannel::ipv6Prefix("2001:db8::5"), "2001:db8::");
    EXPECT_EQ(qv::WSChannel::ipv6Prefix("2001:db8:1:2:3:4:5:6"), "2001:db8:1:2:3:4:");
    EXPECT_EQ(qv::WSChannel::ipv6Prefix("127.0.0.1"), "");
}

} // namespace
