// The call client with the product's media parameter sets and dispatcher (a fake voice channel
// below them) against devservice's session border controller: the offer the SBC receives is the
// writer's text with both SDES suites, and the SBC's answer, read by the product's SDP reader,
// connects the call and sets the voice channel up towards the bridge endpoint it names.
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "../../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "DevService/CertFingerprint.h"
#include "DevService/Sbc/Server.h"
#include "FacadeFactory.h"
#include "ScreenFacade.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"
#include "VoIPService.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The test dials room 700, pumps the shared loop until the client reaches state 4, then checks
// both ends of the negotiation: the offer text as the SBC kept it, and the endpoint the fake voice
// channel was given from the answer. A failure in the writer, the answer or the reader shows up at
// one of those two places.
TEST(SbcRealMedia, OfferWithTwoSuitesIsAnsweredWithOneAndTheVoiceIsSetUp)
{
    TestSupport::TempDir dir("tk-sbc-media");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Sbc::Settings settings;
    // The port has to come back out of the voice channel's settings at the end, so it stands for
    // the whole path from the answer's m= line through the SDP reader to the engine.
    settings.mediaPort = 41000;
    DevService::Sbc::Server sbc(*server, settings);
    const auto tokens = webApi->issueTokens(webApi->demoSubscriptionId(), "sbc-media");

    // The one service loop of the process (another test may have started the service on it).
    auto* loop = &voiptest::serviceLoop();
    // Locals are destroyed in reverse order, so the media half goes before the engines below it,
    // and the SBC, declared earlier, outlives both.
    MediaTest::ScopedFakeEngines engines;
    MediaTest::ScopedMediaHalf media(*loop);

    auto client = std::make_unique<voiptest::RecordingClient>();
    client->addMedia({{1, qv::MediaState{1, 0, 3}}}); // G722, index 3 of the engine's codec list
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = sbc.url();
    li.toNumber = "700";
    li.userName = "Ann";
    li.userNumber = std::to_string(tokens.subscriptionId);
    li.userToken = tokens.wsToken;
    client->startCall(li, "real-media");
    // The result is kept and asserted only after the session view is read, so that a call that
    // fails to connect prints the offer, the answer and the states it got to.
    const bool connected = TestSupport::pumpUntil(*loop, [&] { return client->reached(4); });
    const uint32_t sid = sbc.sidInRoom("700");
    const auto v = sbc.session(sid);
    ASSERT_TRUE(connected) << "offer:\n"
                           << v.lastOffer << "answer:\n"
                           << v.lastAnswer << "invites " << v.invites << " states " << client->states.size()
                           << " start results " << client->startResults.size();
    // rfind with position 0 can match only at index 0, so this is a prefix test: the session lines
    // and the start of the audio line are fixed, while the audio port and codecs are left open.
    EXPECT_EQ(v.lastOffer.rfind("i=userAgentCapabilities: 1,Private,AS,RT\nc=IN IP4 127.0.0.2\na=x-ActiveSpeaker=on\n"
                                "m=audio ",
                                0),
              0u)
        << v.lastOffer;
    // The leading newline ties each match to the start of a line. Tag and suite are pinned
    // together, but the key after "inline:" is not compared.
    EXPECT_NE(v.lastOffer.find("\na=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:"), std::string::npos);
    EXPECT_NE(v.lastOffer.find("\na=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:"), std::string::npos);
    EXPECT_EQ(client->getSessionId(), v.conferenceId);
    // Reaching state 4 does not by itself show that the voice channel has its settings, so this
    // waits until some voice has recorded at least one. Each voice is read under its own lock.
    ASSERT_TRUE(TestSupport::pumpUntil(*loop, [&] {
        for (auto& voice : engines.factory->voices) {
            std::lock_guard<std::mutex> g(voice->lock);
            if (!voice->settings.empty()) return true;
        }
        return false;
    }));
    // One matching settings entry in one voice is enough; entries that name another endpoint do
    // not fail the test.
    bool towardsBridge = false;
    for (auto& voice : engines.factory->voices) {
        std::lock_guard<std::mutex> g(voice->lock);
        for (const auto& s : voice->settings)
            towardsBridge =
                towardsBridge || (s.remote.port() == 41000 && s.remote.address().to_string() == "127.0.0.1");
    }
    EXPECT_TRUE(towardsBridge);

    // State 7 is awaited before the stop reason is read. The session is looked up again because v
    // was taken while the call was still up.
    client->terminateCall(-1);
    ASSERT_TRUE(TestSupport::pumpUntil(*loop, [&] { return client->reached(7); }));
    EXPECT_EQ(sbc.session(sid).stopReason, "bye");
    // The client goes first, then the drain runs what it left on the loop while the SBC and the
    // engines still exist.
    client.reset();
    TestSupport::drain(loop->ioContext());
}

} // namespace

namespace {

// What the signalling asks of each session's screen-sharing facade.
struct ScreenCalls {
    // Guards both vectors: the facade appends to them while the test polls them through the
    // methods below.
    std::mutex lock;
    struct Start {
        uint32_t session = 0;
        qv::MediaEndpoint server, internal;
        std::string fingerprint, name;
    };
    std::vector<Start> starts;
    std::vector<uint32_t> broadcasters;
    // Returns a copy, so the caller holds nothing that a later start could move. An index past the
    // end gives an empty Start with session 0, which makes the caller's comparisons fail instead
    // of reading out of bounds.
    Start start(size_t i)
    {
        std::lock_guard<std::mutex> g(lock);
        return i < starts.size() ? starts[i] : Start{};
    }
    size_t startCount()
    {
        std::lock_guard<std::mutex> g(lock);
        return starts.size();
    }
    // Searches the whole history: once a broadcaster was heard the answer stays true, even after
    // it stopped.
    bool heard(uint32_t broadcaster)
    {
        std::lock_guard<std::mutex> g(lock);
        return std::find(broadcasters.begin(), broadcasters.end(), broadcaster) != broadcasters.end();
    }
};

// Facade and factory share the ScreenCalls, so the test can still read the record after the
// session has dropped its facade.
struct RecordingScreen : qv::ScreenFacade {
    explicit RecordingScreen(std::shared_ptr<ScreenCalls> c) : calls(std::move(c)) {}
    void detachAgent() override {}
    bool onStart(uint32_t session, const qv::MediaEndpoint& server, const qv::MediaEndpoint& internal,
                 const std::string& fingerprint, const std::string& name) override
    {
        std::lock_guard<std::mutex> g(calls->lock);
        calls->starts.push_back({session, server, internal, fingerprint, name});
        return true;
    }
    void stop() override {}
    void onEndpointChanged(const qv::MediaEndpoint&, const qv::MediaEndpoint&, const std::string&,
                           const std::string&) override
    {}
    void onBroadcasterChanged(uint32_t session, int64_t) override
    {
        std::lock_guard<std::mutex> g(calls->lock);
        calls->broadcasters.push_back(session);
    }
    std::shared_ptr<ScreenCalls> calls;
};

// The engines' factory with a recording screen facade per session; the one before comes back.
struct ScopedRecordingScreens : qv::FacadeFactory {
    // Read at construction, so the object must be made before it is installed; otherwise it would
    // find itself here and pass audio and video calls back to itself. It has no destructor that
    // restores this factory: the test installs it again.
    std::shared_ptr<qv::FacadeFactory> before = qv::FacadeFactory::current();
    std::vector<std::shared_ptr<ScreenCalls>> sessions;
    std::mutex lock;
    std::shared_ptr<qv::AudioFacade> createAudio(const std::shared_ptr<qv::VoIPSession>& s) override
    {
        return before ? before->createAudio(s) : nullptr;
    }
    std::shared_ptr<qv::VideoFacade> createVideo(const std::shared_ptr<qv::VoIPSession>& s) override
    {
        return before ? before->createVideo(s) : nullptr;
    }
    std::shared_ptr<qv::ScreenFacade> createScreen(const std::shared_ptr<qv::VoIPSession>&) override
    {
        std::lock_guard<std::mutex> g(lock);
        // Entries stand in the order in which the sessions asked for a screen facade, which is how
        // the test tells its clients apart by index.
        sessions.push_back(std::make_shared<ScreenCalls>());
        return std::make_shared<RecordingScreen>(sessions.back());
    }
};

// Dials room with the product's media and the recording screen facades.
std::unique_ptr<voiptest::RecordingClient> dialRoom(DevService::WebApi::Module& webApi,
                                                    const DevService::Sbc::Server& sbc, const std::string& room,
                                                    const std::string& name)
{
    // Each call issues new tokens for the same demo subscription, so the members share a
    // userNumber and differ by name and token. The client is returned as soon as the call is
    // started; the caller has to pump until it is connected.
    const auto tokens = webApi.issueTokens(webApi.demoSubscriptionId(), name);
    auto c = std::make_unique<voiptest::RecordingClient>();
    c->addMedia({{1, qv::MediaState{1, 0, 3}}});
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = sbc.url();
    li.toNumber = room;
    li.userName = name;
    li.userNumber = std::to_string(tokens.subscriptionId);
    li.userToken = tokens.wsToken;
    c->startCall(li, name);
    return c;
}

TEST(SbcRealMedia, AScreenShareReachesTheDataNetworkServerAndTheRoomHearsItsStartAndEnd)
{
    TestSupport::TempDir dir("tk-sbc-screen");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Sbc::Settings settings;
    settings.mediaPort = 41000;
    const std::string pin = DevService::certificateSha1(server->certs().serverCertPath());
    // A SHA-1 digest is 20 bytes, so 40 hex digits. The check also keeps the later fingerprint
    // comparison from passing on two empty strings.
    ASSERT_EQ(pin.size(), 40u);
    settings.dataNet = {"127.0.0.1", 4567, pin, "localhost"};
    // Declared before the SBC because its callback refers to both: the SBC is destroyed first and
    // cannot call into variables that are gone.
    std::mutex toldLock;
    std::vector<std::pair<std::string, bool>> told;
    settings.dataNetConference = [&](const std::string& name, bool open) {
        std::lock_guard<std::mutex> g(toldLock);
        told.emplace_back(name, open);
    };
    DevService::Sbc::Server sbc(*server, settings);

    auto* loop = &voiptest::serviceLoop();
    MediaTest::ScopedFakeEngines engines;
    MediaTest::ScopedMediaHalf media(*loop);
    // Made after the fake engines, so that the factory it remembers, and forwards audio and video
    // to, is the one current at that point.
    auto screens = std::make_shared<ScopedRecordingScreens>();
    qv::FacadeFactory::install(screens);
    auto pump = [&](const std::function<bool()>& done) { return TestSupport::pumpUntil(*loop, done); };

    auto a = dialRoom(*webApi, sbc, "710", "Ann");
    // A is fully joined before B is dialled, which fixes the order of the recorded sessions: index
    // 0 is A, index 1 is B.
    ASSERT_TRUE(pump([&] { return a->reached(4) && a->rt.find("NOTIFY-ENDOFJOINING") != std::string::npos; }));
    auto b = dialRoom(*webApi, sbc, "710", "Bob");
    ASSERT_TRUE(pump([&] { return b->reached(4) && b->rt.find("NOTIFY-ENDOFJOINING") != std::string::npos; }));
    ASSERT_EQ(screens->sessions.size(), 2u);
    // These references stay valid when C's session is added later: the vector may move its shared
    // pointers, but not the objects they point to.
    ScreenCalls& screenA = *screens->sessions[0];
    ScreenCalls& screenB = *screens->sessions[1];
    // Both are told the room's one data-network conference with their joins.
    const uint64_t id = sbc.dataNetConference("710");
    ASSERT_NE(id, 0u);
    {
        std::lock_guard<std::mutex> g(toldLock);
        // Comparing the whole list shows that the conference was opened once, although two members
        // joined.
        EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"VOIP_" + std::to_string(id), true}}));
    }
    const std::string conference = "NOTIFY-CONFERENCE " + std::to_string(id) + "\n";
    // If the conference line were missing, find would give npos, the largest value, and the
    // comparison would fail. The right side is a real position, since the pump above waited for
    // it.
    EXPECT_LT(a->rt.find(conference), a->rt.find("NOTIFY-ENDOFJOINING")) << a->rt;
    EXPECT_LT(b->rt.find(conference), b->rt.find("NOTIFY-ENDOFJOINING")) << b->rt;

    // A presents: its screen media starts towards the data network's server, and the room hears
    // that A broadcasts.
    const uint32_t ida = a->getSessionId();
    const std::string start = "NOTIFY-BROADCAST-START " + std::to_string(ida) + " screensharing\n";
    a->enableBroadcasting(2, true, true, true);
    ASSERT_TRUE(pump([&] { return screenA.startCount() == 1 && b->rt.find(start) != std::string::npos; }))
        << sbc.session(sbc.sidInRoom("710")).lastAnswer << b->rt;
    const auto s = screenA.start(0);
    EXPECT_EQ(s.session, ida);
    EXPECT_EQ(s.server.address, "127.0.0.1");
    EXPECT_EQ(s.server.port, 4567);
    EXPECT_EQ(s.internal.address, "127.0.0.1");
    EXPECT_EQ(s.internal.port, 4567);
    EXPECT_EQ(s.fingerprint, pin);
    EXPECT_EQ(s.name, "localhost");
    EXPECT_TRUE(pump([&] { return screenA.heard(ida) && screenB.heard(ida); }));
    // A viewer's screen media (receive only) starts too and makes no presenter of it.
    b->enableBroadcasting(2, true, false, false);
    ASSERT_TRUE(pump([&] { return screenB.startCount() == 1; }));
    EXPECT_EQ(screenB.start(0).server.port, 4567);

    // A member joining later hears of the presenter after its joins, in a message of its own.
    auto c = dialRoom(*webApi, sbc, "710", "Cid");
    // In the order check below, the start is known to be present, and a missing end of joining
    // would be npos and fail it.
    ASSERT_TRUE(pump([&] { return c->rt.find(start) != std::string::npos; })) << c->rt;
    EXPECT_GT(c->rt.find(start), c->rt.find("NOTIFY-ENDOFJOINING"));
    // The size is tested first, so index 2 is read only once C's facade exists.
    EXPECT_TRUE(pump([&] { return screens->sessions.size() == 3 && screens->sessions[2]->heard(ida); }));
    // Searches from one past the first match: C's joining must not repeat A's start to B.
    EXPECT_EQ(b->rt.find(start, b->rt.find(start) + 1), std::string::npos) << "told once: " << b->rt;

    // A stops: the room hears it; A presents again and hangs up: the room hears it once more.
    const std::string reject = "NOTIFY-BROADCAST-REJECT " + std::to_string(ida) + " screensharing\n";
    a->enableBroadcasting(2, false, false, false);
    ASSERT_TRUE(pump([&] {
        return b->rt.find(reject) != std::string::npos && c->rt.find(reject) != std::string::npos;
    })) << b->rt;
    a->enableBroadcasting(2, true, true, true);
    // B's text still holds the first start, so the search begins at the reject; only a start told
    // after it counts.
    ASSERT_TRUE(pump([&] { return b->rt.find(start, b->rt.find(reject)) != std::string::npos; })) << b->rt;
    a->terminateCall(-1);
    ASSERT_TRUE(pump([&] { return a->reached(7); }));
    // The second reject must in turn lie after the second start, which pins the sequence start,
    // reject, start, reject in B's text.
    const size_t second = b->rt.find(start, b->rt.find(reject));
    EXPECT_TRUE(pump([&] { return b->rt.find(reject, second) != std::string::npos; })) << b->rt;
    for (auto* cl : {&b, &c}) {
        (*cl)->terminateCall(-1);
        ASSERT_TRUE(pump([&] { return (*cl)->reached(7); }));
    }
    // The emptied room's conference is closed on the data network.
    EXPECT_TRUE(pump([&] {
        // Exactly two entries: the opening seen earlier and one close of the same name. It is
        // polled because the close may come after the last client has reached state 7.
        std::lock_guard<std::mutex> g(toldLock);
        return told.size() == 2 && told[1] == std::make_pair("VOIP_" + std::to_string(id), false);
    }));
    a.reset();
    b.reset();
    c.reset();
    // The factory is process-wide, so the earlier one is put back for tests that run later.
    qv::FacadeFactory::install(screens->before);
    TestSupport::drain(loop->ioContext());
}

} // namespace
