// The product's leg port in a call between two signed-in users through the chat server, the SBC
// and the conference bridge, on fake devices (A's microphone 1 kHz, B's 1.5 kHz): A's leg is the
// call sessions' VoIPLegPort, whose audio agent reaches the session's audio engine, so A's
// microphone level and the bridge's active speaker (B, by its conference session id) arrive in the call's
// speaker state; a detached agent hears no more.
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "../../../voip/tests/VoESupport/CallVoice.h"
#include "../../../voip/tests/VoESupport/VoEFixture.h"
#include "../../../devservice/tests/ServiceAreasIntegration/PhoneCallPackets.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "SBCInfo.h"
#include "TKE/Conf/ASState.h"
#include "TKE/Conf/AudioAgent.h"
#include "TKE/Conf/VoIPLegPort.h"
#include "VoE/AudioEngine.h"
#include "VoE/AudioFacadeFactory.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace AreaTest;
using DevService::Chat::PhoneCalls;
using TKE::Conf::ASState;
using TKE::Conf::AudioAgent;
using TKE::Conf::VoIPLegPort;
using VoETest::Ear;
using voiptest::pumpUntil;
using voiptest::RecordingClient;

struct LegEvents final : TKE::Conf::LegPortEvents {
    void onCallState(int32_t code) override { states.push_back(code); }
    void onMediaStateChanged(int32_t, int32_t) override {}
    void onRTMessage(const std::string&) override {}
    bool reached(int32_t state) const
    {
        for (int32_t s : states)
            if (s == state) return true;
        return false;
    }
    std::vector<int32_t> states;
};

bool hasSpeaker(const ASState& state, uint32_t sid)
{
    ASState::Snapshot snap;
    state.copyIfChanged(snap);
    for (uint32_t i = 0; i < snap.count; ++i)
        if (uint32_t(snap.entries[i]) == sid && (snap.entries[i] >> 32) > 0) return true;
    return false;
}

class LegPortAudio : public VoETest::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        svc = std::make_unique<Service>(dir.path);
        DevService::Sbc::Settings settings;
        settings.bridge = &bridge;
        PhoneCalls& calls = svc->chat->phoneCalls();
        settings.callLine = [&calls](const std::string& dialString, const std::string& key) {
            return calls.isCallLine(dialString, key);
        };
        sbc = std::make_unique<DevService::Sbc::Server>(svc->server, settings);
        calls.setLine(sbc->url());
        voice.up([this] { return start(); });
        // As the program's voice engine does: the sessions' audio facades are its audio engines.
        facades = qv::FacadeFactory::current();
        qv::VoE::AudioFacadeFactory::installOver();
    }
    void TearDown() override
    {
        if (port) {
            if (events.reached(4)) {
                port->terminateCall();
                EXPECT_TRUE(pumpUntil([&] { return events.reached(7); }));
            }
            port->attachAudioAgent(nullptr);
            port.reset();
        }
        voice.down(legs);
        qv::FacadeFactory::install(facades);
        sbc.reset();
        svc.reset();
        EngineFixture::TearDown();
    }
    // A routed call from alice to bob, answered: the two media lines.
    std::pair<Line, Line> answeredCall(ChatClient& a, ChatClient& b)
    {
        a.login("/chat", "alice", svc->token("alice"));
        b.login("/chat", "bob", svc->token("bob"));
        a.write(phoneCall(2, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, "+1 555 0102")));
        EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
        EXPECT_EQ(next(a).command, PhoneCalls::Start);
        const Cmd aInfo = next(a);
        EXPECT_EQ(aInfo.command, PhoneCalls::Info);
        const Cmd bInfo = next(b);
        EXPECT_EQ(bInfo.command, PhoneCalls::Info);
        b.write(phoneCall(3, PhoneCalls::Accept, bInfo.callId));
        EXPECT_EQ(typeOf(answers(b, 3).at(0)), 1u);
        return {lineOf(aInfo), lineOf(bInfo)};
    }

    TestSupport::TempDir dir{"tk-legport-audio"};
    std::unique_ptr<Service> svc;
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    VoETest::VoiceHalf voice;
    std::vector<std::unique_ptr<RecordingClient>> legs;
    LegEvents events;
    std::unique_ptr<VoIPLegPort> port;
    std::shared_ptr<qv::FacadeFactory> facades;
};

TEST_F(LegPortAudio, TheLegsAudioAgentGetsTheMicrophoneLevelAndTheBridgesActiveSpeaker)
{
    ChatClient a(svc->server), b(svc->server);
    const auto [la, lb] = answeredCall(a, b);
    ASSERT_EQ(la.dialString(), lb.dialString());

    // A's leg as the call session starts it: its agent attached before the call starts.
    Ear earA{VoETest::fakeWithTone(1000.0), {}}, earB{VoETest::fakeWithTone(1500.0), {}};
    modules.push(earA.adm);
    port = std::make_unique<VoIPLegPort>();
    port->setEvents(&events);
    auto state = makeRef<ASState>();
    AudioAgent agent(nullptr);
    agent.setTarget(state.get());
    ASSERT_NE(dynamic_cast<qv::AudioEngine*>(port->getAudioEngine()), nullptr) << "the voice engine's facade";
    port->attachAudioAgent(&agent);
    EXPECT_EQ(dynamic_cast<qv::AudioEngine*>(port->getAudioEngine())->agent(), &agent);
    port->setVoiceProcessing(true, false);
    port->setAudio(true);
    TKE::Conf::LegLine line;
    line.sbcUrl = la.sbc;
    line.toNumber = la.dialString();
    line.userName = "Alice";
    line.userEmail = "+15550101";
    line.userToken = la.key;
    port->startCall(line);
    ASSERT_TRUE(pumpUntil([&] { return events.reached(4); }));

    modules.push(earB.adm);
    auto legB = std::make_unique<RecordingClient>();
    legB->addMedia({{1, qv::MediaState{1, 0, voice.g722}}});
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = lb.sbc;
    li.toNumber = lb.dialString();
    li.userName = "Bob";
    li.userEmail = "+15550102";
    li.userToken = lb.key;
    legB->startCall(li, "Bob");
    RecordingClient& b2 = *legB;
    legs.push_back(std::move(legB));
    ASSERT_TRUE(pumpUntil([&] { return b2.reached(4) && VoETest::voiceOf(b2) && VoETest::voiceOf(b2)->call(); }));
    // The bridge names a speaker by its conference session id.
    const uint32_t sidB = b2.getSessionId();
    ASSERT_NE(sidB, 0u);

    ASSERT_TRUE(pumpUntil([&] { return earA.hears(1500.0); })) << "A hears B";
    EXPECT_TRUE(pumpUntil([&] { return state->micLevel.load() > 0; })) << "A's microphone level";
    EXPECT_TRUE(pumpUntil([&] { return hasSpeaker(*state, sidB); })) << "B speaks to A";

    // Detached, the agent takes no more reports.
    port->attachAudioAgent(nullptr);
    EXPECT_EQ(dynamic_cast<qv::AudioEngine*>(port->getAudioEngine())->agent(), nullptr);
    EXPECT_EQ(agent.engine, nullptr);
}

} // namespace
