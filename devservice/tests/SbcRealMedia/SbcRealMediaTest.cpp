// The call client with the product's media parameter sets and dispatcher (a fake voice channel
// below them) against devservice's session border controller: the offer the SBC receives is the
// writer's text with both SDES suites, and the SBC's answer, read by the product's SDP reader,
// connects the call and sets the voice channel up towards the bridge endpoint it names.
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "../../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "DevService/Sbc/Server.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"
#include "VoIPService.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(SbcRealMedia, OfferWithTwoSuitesIsAnsweredWithOneAndTheVoiceIsSetUp)
{
    TestSupport::TempDir dir("tk-sbc-media");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Sbc::Settings settings;
    settings.mediaPort = 41000;
    DevService::Sbc::Server sbc(*server, settings);
    const auto tokens = webApi->issueTokens(webApi->demoSubscriptionId(), "sbc-media");

    // The one service loop of the process (another test may have started the service on it).
    auto* loop = &voiptest::serviceLoop();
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
    const bool connected = TestSupport::pumpUntil(*loop, [&] { return client->reached(4); });
    const uint32_t sid = sbc.sidInRoom("700");
    const auto v = sbc.session(sid);
    ASSERT_TRUE(connected) << "offer:\n"
                           << v.lastOffer << "answer:\n"
                           << v.lastAnswer << "invites " << v.invites << " states " << client->states.size()
                           << " start results " << client->startResults.size();
    EXPECT_EQ(v.lastOffer.rfind("i=userAgentCapabilities: 1,Private,AS,RT\nc=IN IP4 127.0.0.2\na=x-ActiveSpeaker=on\n"
                                "m=audio ",
                                0),
              0u)
        << v.lastOffer;
    EXPECT_NE(v.lastOffer.find("\na=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:"), std::string::npos);
    EXPECT_NE(v.lastOffer.find("\na=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:"), std::string::npos);
    EXPECT_EQ(client->getSessionId(), v.conferenceId);
    ASSERT_TRUE(TestSupport::pumpUntil(*loop, [&] {
        for (auto& voice : engines.factory->voices) {
            std::lock_guard<std::mutex> g(voice->lock);
            if (!voice->settings.empty()) return true;
        }
        return false;
    }));
    bool towardsBridge = false;
    for (auto& voice : engines.factory->voices) {
        std::lock_guard<std::mutex> g(voice->lock);
        for (const auto& s : voice->settings)
            towardsBridge =
                towardsBridge || (s.remote.port() == 41000 && s.remote.address().to_string() == "127.0.0.1");
    }
    EXPECT_TRUE(towardsBridge);

    client->terminateCall(-1);
    ASSERT_TRUE(TestSupport::pumpUntil(*loop, [&] { return client->reached(7); }));
    EXPECT_EQ(sbc.session(sid).stopReason, "bye");
    client.reset();
    TestSupport::drain(loop->ioContext());
}

} // namespace
