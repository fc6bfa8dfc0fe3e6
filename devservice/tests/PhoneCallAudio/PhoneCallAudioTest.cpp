// A call between two signed-in users through the chat server, the SBC and the conference bridge,
// with the product's media half and the voice engine on fake devices (A's microphone 1 kHz, B's
// 1.5 kHz): A calls B's number, B's session rings and answers, both media legs join the call's
// room by the call's key alone, each side hears the other and not itself, the service's hold
// silences A at B until it is resumed, and A's hang-up closes both calls.
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "../../../voip/tests/VoESupport/CallVoice.h"
#include "../../../voip/tests/VoESupport/VoEFixture.h"
#include "../ServiceAreasIntegration/PhoneCallPackets.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "MediaDispatcher.h"
#include "OLCManager.h"
#include "SBCInfo.h"
#include "VoE/Channel.h"
#include "VoE/VoiceEngineFactory.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace AreaTest;
using DevService::Chat::PhoneCalls;
using VoETest::Ear;
using VoETest::voiceOf;
using voiptest::pumpUntil;
using voiptest::RecordingClient;

class PhoneCallAudio : public VoETest::EngineFixture {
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
    }
    void TearDown() override
    {
        voice.down(legs);
        sbc.reset();
        svc.reset();
        EngineFixture::TearDown();
    }
    // The media leg of a call as the client's call session starts it: the record's SBC and dial
    // string, the call's key as the token, the own number and no user number.
    RecordingClient& leg(const Line& line, const std::string& name, const std::string& number, Ear& ear)
    {
        modules.push(ear.adm);
        auto c = std::make_unique<RecordingClient>();
        c->addMedia({{1, qv::MediaState{1, 0, voice.g722}}});
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = line.sbc;
        li.toNumber = line.dialString();
        li.userName = name;
        li.userEmail = number;
        li.userToken = line.key;
        c->startCall(li, name);
        legs.push_back(std::move(c));
        RecordingClient* l = legs.back().get();
        EXPECT_TRUE(pumpUntil([&] { return l->reached(4) && voiceOf(*l) && voiceOf(*l)->call(); })) << name;
        return *l;
    }
    // A routed call from alice (a) to bob (b), answered by b: the two media lines.
    std::pair<Line, Line> answeredCall(ChatClient& a, ChatClient& b)
    {
        a.login("/chat", "alice", svc->token("alice"));
        b.login("/chat", "bob", svc->token("bob"));
        a.write(phoneCall(2, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, "+1 555 0102")));
        EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
        EXPECT_EQ(next(a).command, PhoneCalls::Start);
        const Cmd aInfo = next(a);
        const Cmd bInfo = next(b);
        b.write(phoneCall(3, PhoneCalls::Accept, bInfo.callId));
        EXPECT_EQ(typeOf(answers(b, 3).at(0)), 1u);
        return {lineOf(aInfo), lineOf(bInfo)};
    }
    uint32_t sidOf(RecordingClient& c)
    {
        auto info = c.session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        return info->sid;
    }

    TestSupport::TempDir dir{"tk-phone-audio"};
    std::unique_ptr<Service> svc;
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    VoETest::VoiceHalf voice;
    std::vector<std::unique_ptr<RecordingClient>> legs;
};

TEST_F(PhoneCallAudio, ACallToAnotherUsersNumberCarriesBothVoicesThroughTheBridge)
{
    ChatClient a(svc->server), b(svc->server);
    a.login("/chat", "alice", svc->token("alice"));
    b.login("/chat", "bob", svc->token("bob"));

    // A dials B's number: B's session rings with the same media line.
    a.write(phoneCall(2, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, "+1 555 0102")));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    const Cmd start = next(a);
    ASSERT_EQ(start.command, PhoneCalls::Start);
    const Cmd aInfo = next(a);
    ASSERT_EQ(aInfo.command, PhoneCalls::Info);
    EXPECT_EQ(next(a).value, uint64_t(PhoneCalls::Ringing));
    EXPECT_EQ(next(a).command, PhoneCalls::Member);
    const Cmd bInfo = next(b);
    ASSERT_EQ(bInfo.command, PhoneCalls::Info);
    EXPECT_EQ(find(entries(bInfo.bytes, 48), 48)->num() & 0xF, 1u) << "incoming";
    const Line la = lineOf(aInfo), lb = lineOf(bInfo);
    ASSERT_EQ(la.sbc, sbc->url());
    ASSERT_EQ(la.dialString(), lb.dialString());

    // B answers; both sides are established.
    b.write(phoneCall(3, PhoneCalls::Accept, bInfo.callId));
    EXPECT_EQ(typeOf(answers(b, 3).at(0)), 1u);
    EXPECT_EQ(next(b).command, PhoneCalls::Connected);
    EXPECT_EQ(next(b).value, uint64_t(PhoneCalls::Established));
    EXPECT_EQ(next(a).command, PhoneCalls::Member);
    EXPECT_EQ(next(a).value, uint64_t(PhoneCalls::Established));

    Ear earA{VoETest::fakeWithTone(1000.0), {}}, earB{VoETest::fakeWithTone(1500.0), {}};
    RecordingClient& legA = leg(la, "Alice", "+15550101", earA);
    RecordingClient& legB = leg(lb, "Bob", "+15550102", earB);
    const uint32_t sidA = sidOf(legA), sidB = sidOf(legB);
    EXPECT_EQ(sbc->session(sidA).room, la.dialString());
    EXPECT_EQ(sbc->session(sidB).room, la.dialString()) << "one room";
    EXPECT_EQ(sbc->refusedHellos(), 0u);

    ASSERT_TRUE(pumpUntil([&] { return earB.hears(1000.0) && earB.silentAt(1500.0); })) << "B hears A";
    ASSERT_TRUE(pumpUntil([&] { return earA.hears(1500.0) && earA.silentAt(1000.0); })) << "A hears B";

    // A held by the service goes on sending (its voice engine ignores the all-zero address), and
    // the bridge takes A's voice to nobody; the resumed media reach B again.
    sbc->holdReoffer(sidA);
    EXPECT_TRUE(pumpUntil([&] { return bridge.view(sidA).heldPackets > 0; })) << "A's audio held back";
    EXPECT_TRUE(pumpUntil([&] { return earB.silentAt(1000.0); })) << "held";
    EXPECT_TRUE(earA.hears(1500.0) || pumpUntil([&] { return earA.hears(1500.0); }));
    sbc->resumeReoffer(sidA);
    EXPECT_TRUE(pumpUntil([&] { return earB.hears(1000.0); })) << "resumed";

    // A hangs up: both calls close, and the legs end and leave the bridge.
    a.write(phoneCall(4, PhoneCalls::Hungup, start.callId));
    EXPECT_EQ(typeOf(answers(a, 4).at(0)), 1u);
    EXPECT_EQ(next(a).command, PhoneCalls::Close);
    EXPECT_EQ(next(b).command, PhoneCalls::Close);
    EXPECT_FALSE(svc->chat->phoneCalls().isCallLine(la.dialString(), la.key)) << "the ended call's line is refused";
    for (auto& l : legs) l->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return legA.reached(7) && legB.reached(7); }));
    EXPECT_TRUE(pumpUntil([&] { return !sbc->session(sidA).inCall && !sbc->session(sidB).inCall; }));
}

// A mute silences the member in the bridge for everybody: its own MUTE-SELF and the host's
// MUTE alike, each reported to the room as NOTIFY-MUTE; unmuted, the voice comes back.
TEST_F(PhoneCallAudio, AMutedMemberIsSilentInTheBridgeUntilUnmuted)
{
    ChatClient a(svc->server), b(svc->server);
    const auto [la, lb] = answeredCall(a, b);
    Ear earA{VoETest::fakeWithTone(1000.0), {}}, earB{VoETest::fakeWithTone(1500.0), {}};
    RecordingClient& legA = leg(la, "Alice", "+15550101", earA);
    RecordingClient& legB = leg(lb, "Bob", "+15550102", earB);
    const uint32_t sidA = sidOf(legA);
    const std::string confA = std::to_string(legA.getSessionId());
    ASSERT_TRUE(pumpUntil([&] { return earB.hears(1000.0); })) << "B hears A";

    legA.sendMessage("MUTE-SELF " + std::to_string(legA.nextRequestId()) + " Strict " + confA + " novoice");
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sidA).muted; }));
    EXPECT_TRUE(pumpUntil([&] { return earB.silentAt(1000.0); })) << "A muted itself";
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(1500.0); })) << "A still hears B";
    legA.sendMessage("MUTE-SELF " + std::to_string(legA.nextRequestId()) + " False " + confA + " novoice");
    EXPECT_TRUE(pumpUntil([&] { return earB.hears(1000.0); })) << "A unmuted";

    // A, who joined first and hosts, mutes B: the room hears of it, and the bridge silences B.
    const uint32_t sidB = sidOf(legB);
    const std::string confB = std::to_string(legB.getSessionId());
    legA.sendMessage("MUTE " + std::to_string(legA.nextRequestId()) + " Relaxed " + confB);
    EXPECT_TRUE(pumpUntil([&] { return legB.rt.find("NOTIFY-MUTE False False False Relaxed " + confB) != std::string::npos; }));
    // A window of silence may also be B's audio late on a busy machine: the bridge's count of B's
    // packets it held back shows the mute.
    EXPECT_TRUE(pumpUntil([&] { return bridge.view(sidB).mutedPackets > 0; })) << "B's audio held back";
    EXPECT_TRUE(pumpUntil([&] { return earA.silentAt(1500.0); })) << "muted by A";
    legA.sendMessage("MUTE " + std::to_string(legA.nextRequestId()) + " False " + confB);
    EXPECT_TRUE(pumpUntil([&] { return earA.hears(1500.0); })) << "unmuted by A";
    EXPECT_FALSE(bridge.view(sidB).muted);
}

// A number of no signed-in user is a scripted line with a recorded announcement: the call is
// answered at once with a media line of its own, the caller's leg joins its room and hears the
// announcement's tones through the bridge, and the hang-up silences the line.
TEST_F(PhoneCallAudio, ACallToANumberOfNoSignedInUserHearsTheRecordedAnnouncement)
{
    svc->chat->phoneCalls().setAnnouncer([this](const std::string& dialString, bool play) {
        if (play)
            bridge.startAnnouncement(dialString);
        else
            bridge.stopAnnouncement(dialString);
    });
    ChatClient a(svc->server);
    a.login("/chat", "alice", svc->token("alice"));
    a.write(phoneCall(2, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, "+1 555 0199")));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    const Cmd start = next(a);
    ASSERT_EQ(start.command, PhoneCalls::Start);
    const Cmd info = next(a);
    ASSERT_EQ(info.command, PhoneCalls::Info);
    EXPECT_EQ(next(a).value, uint64_t(PhoneCalls::Ringing));
    EXPECT_EQ(next(a).command, PhoneCalls::Connected);
    EXPECT_EQ(next(a).value, uint64_t(PhoneCalls::Established));
    EXPECT_EQ(next(a).command, PhoneCalls::Member) << "the line, the call's answered member";
    const Line line = lineOf(info);
    ASSERT_EQ(line.sbc, sbc->url());
    const uint32_t announcer = DevService::Media::ConferenceBridge::kAnnouncerSid;
    EXPECT_TRUE(bridge.view(announcer).known) << "the line plays";

    Ear ear{VoETest::fakeWithTone(1000.0), {}};
    RecordingClient& leg = this->leg(line, "Alice", "+15550101", ear);
    EXPECT_EQ(sbc->session(sidOf(leg)).room, line.dialString());
    EXPECT_TRUE(pumpUntil([&] { return ear.hears(950.0); })) << "the first tone";
    EXPECT_TRUE(pumpUntil([&] { return ear.hears(1800.0); })) << "the third tone";
    EXPECT_FALSE(ear.hears(1000.0)) << "not the own voice";

    a.write(phoneCall(3, PhoneCalls::Hungup, start.callId));
    EXPECT_EQ(typeOf(answers(a, 3).at(0)), 1u);
    EXPECT_EQ(next(a).command, PhoneCalls::Close);
    EXPECT_FALSE(bridge.view(announcer).known) << "the line is silent";
}

} // namespace
