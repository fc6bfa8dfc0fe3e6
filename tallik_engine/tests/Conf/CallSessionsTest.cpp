// Call sessions between the client's phone calls and their conference legs, seen from two
// windows' call lists the way the UI sees them: the phone-call manager gets the service's
// commands, the leg's VoIP client is a recording double, and the engine thread and the UI queues
// run when the test drains them.
#include "../VideoViews/PluginFixture.h"
#include "ConfFixture.h"
#include "TKE/Conf/CallSessionsHook.h"
#include "TKE/Conf/SessionViewers.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Calls/PCMemberInfo.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

using namespace ConfTest;
using ConfTest::logStart;
using TestSupport::LogCapture;
using ZAZ::UI::PCMemberInfo;
using ZAZ::UI::PhoneCallInfo;

namespace {

// A window's call list makes its own kind of bridge: the base list has none to make.
static_assert(std::is_abstract_v<CSList>);

// Takes whole calls through the phone-call manager, the sessions and the bridges of two windows,
// and checks what reaches the windows, the VoIP port and the log. A bridge's command becomes a
// task for the engine; the session handles it there and posts the new state to the windows'
// queues, so a test calls run() between a command and its checks. The manager is fed in the
// service's order: call started, call record, members, status. Conference text enters through the
// port's events. The session map, the process-wide manager and the viewers' registry outlive a
// single test and have to be left as they were found.
constexpr uint64_t kPersona = 42;
constexpr uint64_t kCallId = 0x77;

// The address, did, ac and key given here come back in the port's "start" line, where did and ac
// are joined by an underscore into the dial string.
PhoneCallInfo::Ptr record(uint64_t callId, uint32_t direction, uint32_t intent = 1)
{
    PhoneCallInfo::Fields f;
    f.attributes = PhoneCallInfo::Fields::packAttributes(direction, intent, 0, 0, false);
    f.ownNumber = "+100";
    f.peerNumber = "+200";
    f.peerName = "Bob";
    f.peerUid = 7;
    f.sbc = "wss://sbc.test";
    f.did = "5550100";
    f.ac = "918273";
    f.key = "line-key";
    return PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(callId, kPersona, f));
}

// The using declarations make the viewer's inner state public, so a test can read the slots and
// the share that the agents wrote.
struct TestViewer : TKE::UI::VideoViewer {
    TKE::UI::Texture::Ptr createTexture() override { return makeRef<TKE::UI::Texture>(); }
    using VideoViewer::m_share;
    using VideoViewer::m_shareLock;
    using VideoViewer::m_slots;
};

// The id is the member id that a join line repeats in hexadecimal as its last word; that is how a
// member and an attendee become one participant.
PCMemberInfo::Ptr member(uint64_t id, uint64_t user)
{
    PCMemberInfo::Fields f;
    f.userId = user;
    f.number = "+200";
    f.name = "Bob";
    return PCMemberInfo::Ptr::adopt(new PCMemberInfo(id, f));
}

// A member of "0" stands for an attendee without a phone member, as used for the own attendee. The
// words are laid out as in a join payload with a member id, with the command in front.
std::string joinLine(uint32_t callId, const char* memberHex)
{
    return Utils::format("NOTIFY-JOIN %u audio Private x x False x x False x x x x x x +200 'Bob' x x 7 x x %s", callId,
                         memberHex);
}

class CallSessionsTest : public ::testing::Test, protected CallEnvFixture {
protected:
    CallSessionsTest()
    {
        CSMap::setActiveStateListener([this](bool on) { activeChanges.push_back(on); });
        // The constructor does not make this manager the process-wide one at once; that is a task
        // for the engine, done by the run() below before the persona is reported ready.
        manager = ZAZPhoneCallManager::Ptr::adopt(new ZAZPhoneCallManager(nullptr));
        w1.list->registerList();
        w2.list->registerList();
        run();
        manager->onPersonaReady(kPersona);
    }
    ~CallSessionsTest() override
    {
        // The lists are destroyed and the engine is drained while the manager and both queues
        // still exist. The listener goes last because it captures this fixture and is kept outside
        // it.
        w1.list->destroy();
        w2.list->destroy();
        run();
        CSMap::setActiveStateListener(nullptr);
    }
    // Runs the engine and both windows until nothing is left.
    void run()
    {
        // The engine goes first because its sessions answer into the windows' queues. A window's
        // work may post to the engine again, so the round is repeated until no engine task is
        // left.
        do {
            engine.drain();
            w1.queue->runAll();
            w2.queue->runAll();
        } while (!engine.tasks.empty());
    }
    StartCallInfo outgoing(bool active = true)
    {
        StartCallInfo s;
        s.number = "+200";
        s.isActive = active;
        s.info.local.uid = kPersona;
        s.info.local.numberValue = "+100";
        s.info.remote.uid = 7;
        s.info.remote.numberValue = "+200";
        return s;
    }
    // Needs a port that already has a receiver for its events, so the tests connect a call first.
    // The assertion leaves just this helper, not the calling test.
    void rt(const std::string& text)
    {
        ASSERT_NE(port.events, nullptr);
        port.events->onRTMessage(text);
        run();
    }
    // Goes from the call id to the manager's call and from its number to the session. It returns
    // null when the manager does not know the call, so callers assert the result before using it.
    CallSession* onlySession()
    {
        EXPECT_EQ(CSMap::size(), 1u);
        return manager->findCall(kCallId) ? CSMap::find(manager->findCall(kCallId)->number()) : nullptr;
    }
    // An outgoing call through to the joined conference (status 5).
    CSBridge* connectOutgoing()
    {
        CSBridge* b = w1.list->start(outgoing());
        run();
        // The number is read after run(), once the engine has handled the start. onCallStarted
        // then ties the service's call id to that number.
        const uint32_t number = b->sessionNumber();
        manager->onCallStarted(kCallId, number);
        manager->onCallInfo(record(kCallId, PhoneCallInfo::Outgoing).get(), 0);
        manager->onMemberInfo(kCallId, member(5, 7).get(), 2);
        // With this status and the member's state 3 the leg starts and the call reaches status 4.
        // Tests that need a joined conference go on to send the join lines and NOTIFY-ENDOFJOINING
        // through rt().
        manager->onCallStatus(kCallId, 3);
        manager->onMemberInfo(kCallId, member(5, 7).get(), 3);
        run();
        return b;
    }

    LogCapture& log = logStart();
    Window w1, w2;
    ZAZPhoneCallManager::Ptr manager;
    std::vector<bool> activeChanges;
};

} // namespace

TEST_F(CallSessionsTest, OutgoingCallRunsFromStartToHangupInBothWindows)
{
    CSBridge* b = w1.list->start(outgoing());
    // Counted at once, connected before the session says anything.
    EXPECT_EQ(w1.list->callsCount(), 1u);
    EXPECT_TRUE(b->state().phoneCallFlags & PhoneFlags::connected);
    run();
    const uint32_t number = b->sessionNumber();
    ASSERT_NE(number, 0u);
    EXPECT_EQ(w1.list->count("new call"), 0u); // its own outgoing call is not announced
    EXPECT_EQ(w2.list->count(Utils::format("new call %u", number)), 1u);
    EXPECT_EQ(w2.list->callsCount(), 1u);

    manager->onCallStarted(kCallId, number);
    manager->onCallInfo(record(kCallId, PhoneCallInfo::Outgoing).get(), 0);
    manager->onMemberInfo(kCallId, member(5, 7).get(), 2);
    run();
    EXPECT_EQ(b->state().status, 2u);
    // The second window has a bridge of its own to the same session, so the status has to arrive
    // there as well.
    EXPECT_EQ(w2.list->call(0)->state().status, 2u);
    EXPECT_NE(std::find(sounds.lines.begin(), sounds.lines.end(), "loop ringback.wav"), sounds.lines.end());
    // The dial string reaches the log without its access code.
    EXPECT_GE(log.countContaining("5550100_***"), 1u);
    // The mask applies to the logged copy alone: the port's start line below carries the full dial
    // string.
    EXPECT_EQ(log.countContaining("918273"), 0u);

    manager->onCallStatus(kCallId, 3);
    manager->onMemberInfo(kCallId, member(5, 7).get(), 3);
    run();
    EXPECT_EQ(b->state().status, 4u);
    EXPECT_EQ(port.count("start wss://sbc.test 5550100_918273 line-key"), 1u);
    EXPECT_EQ(port.count("audio add"), 1u);
    // No attendee has joined yet; the one participant is the phone call's member 5.
    EXPECT_EQ(b->participants().size(), 1u);
    EXPECT_EQ(w2.list->call(0)->participants().size(), 1u);

    // 300 becomes the own call id, so the join of 300 is the own attendee and 301 is the other
    // side. The text mixes both kinds of line end, and each has to separate commands.
    port.sessionId = 300;
    rt(joinLine(300, "0") + "\r\n" + joinLine(301, "5") + "\nNOTIFY-ENDOFJOINING\n");
    EXPECT_EQ(b->state().status, 5u);
    EXPECT_EQ(b->state().voipSessionId, 0u); // the id is read when the leg starts
    // Bob's member and attendee are one participant; the own attendee is the second.
    EXPECT_EQ(b->participants().size(), 2u);
    ASSERT_NE(b->participants().findByCallId(301), nullptr);
    EXPECT_EQ(b->participants().findByCallId(301)->memberId, 5u);
    EXPECT_NE(std::find(sounds.lines.begin(), sounds.lines.end(), "once start_talk.wav"), sounds.lines.end());

    w1.list->take();
    // The list lets the bridge go when the call ends.
    const std::string bid = Utils::format("b%u ", b->objectId());
    b->hungup();
    run();
    // The leg ends with the hangup itself, before the service reports the close. The session stays
    // until onCallClose.
    EXPECT_EQ(port.count("terminate"), 1u);
    manager->onCallClose(kCallId, true);
    run();
    const std::vector<std::string> events = w1.list->take();
    EXPECT_NE(std::find(events.begin(), events.end(), bid + "ended 0"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), Utils::format("finished %u", number)), events.end());
    EXPECT_EQ(w1.list->callsCount(), 0u);
    EXPECT_EQ(w2.list->callsCount(), 0u);
    EXPECT_EQ(CSMap::size(), 0u);
    EXPECT_EQ(sounds.lines.back(), "once end_talk.wav");
    // One change each way for the whole call, although many state syncs happened in between.
    EXPECT_EQ(activeChanges, (std::vector<bool>{true, false}));
}

TEST_F(CallSessionsTest, ACallConnectedBeforeTheVoipServiceStartedGetsItsLegFromTheApplicationsStep)
{
    // Set before the call connects, so that connecting finds no running service and the session
    // stops at status 3.
    voipStarted = false;
    connectOutgoing();
    EXPECT_EQ(port.count("start "), 0u);
    ASSERT_NE(onlySession(), nullptr);
    EXPECT_EQ(onlySession()->state().status, 3u) << "connected, no leg while the service starts";
    TKE::Conf::CallSessionsHook sessions;
    EXPECT_TRUE(sessions.isAnyCallActive());

    // What the application's start thread runs on the engine thread once the service is up.
    voipStarted = true;
    sessions.syncVoipLegs();
    sessions.updateActiveCallState();
    run();
    EXPECT_EQ(port.count("start wss://sbc.test 5550100_918273 line-key"), 1u);
    EXPECT_EQ(port.count("audio add"), 1u);
    EXPECT_EQ(log.countContaining("status changed from 3 to 4 (sync 1)"), 1u);
    // The session already has its leg, so a second pass must not dial again.
    sessions.syncVoipLegs();
    run();
    EXPECT_EQ(port.count("start "), 1u); // once
    EXPECT_EQ(activeChanges, (std::vector<bool>{true}));
}

TEST_F(CallSessionsTest, TheLegsAudioAgentReportsIntoTheSessionsSpeakerStateAndFollowsTheMute)
{
    CSBridge* b = connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_TRUE(s && s->voipLeg());
    ASSERT_EQ(port.count("audio agent"), 1u);
    // The port is given the address of the agent inside the leg, and so the leg has to take it
    // back before it goes away.
    ASSERT_EQ(port.audioAgent, &s->voipLeg()->audioAgent());
    EXPECT_EQ(s->voipLeg()->audioAgent().target(), s->asState().get());

    // The audio engine's reports reach the session's state, which the bridges read.
    port.audioAgent->onActiveSpeakers({{301, 4}, {302, 8}});
    port.audioAgent->onAudioLevels(5, 0);
    ASState::Snapshot snap;
    // True because the speakers changed since this snapshot, which starts out empty.
    ASSERT_TRUE(s->asState()->copyIfChanged(snap));
    ASSERT_EQ(snap.count, 2u);
    // An entry holds the level in its upper 32 bits and the call id in its lower 32. Level 8 of
    // call 302 therefore comes before level 4 of call 301, though it was reported second.
    EXPECT_EQ(snap.entries[0], uint64_t(8) << 32 | 302);
    EXPECT_EQ(s->asState()->micLevel.load(), 5u);

    // Self-muted with audio, then speaking after 10 s of mute: the warning; unmuting clears it.
    s->voipLeg()->muteSelf(true);
    port.audioAgent->onNoiseSuppressionFeedback(false, true);
    EXPECT_FALSE(s->asState()->haveNoise.load()) << "no noise while muted";
    s->voipLeg()->muteSelf(false);
    EXPECT_FALSE(s->asState()->haveMutedVoice.load());

    // The stopped leg takes its agent off the audio engine before it ends the call, once.
    b->hungup();
    run();
    manager->onCallClose(kCallId, true);
    run();
    EXPECT_EQ(port.count("audio agent off"), 1u);
    // Finds where a line first occurs in the port's record, so the comparison below is about order
    // and not just presence.
    const auto at = [this](const char* line) { return std::find(port.lines.begin(), port.lines.end(), line); };
    EXPECT_LT(at("audio agent off"), at("terminate"));
}

TEST_F(CallSessionsTest, TheEndOfACallStopsItsPresentationAndTellsTheSessionOfItsChat)
{
    connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_NE(s, nullptr);
    ZAZ::ChatID chat;
    chat.first = 0x2000000000000001ull;
    chat.second = 77;
    s->setChatId(chat);
    s->startScreenSharing();
    run();
    // Starting to share must not itself count as a stop; the one stop below belongs to the end of
    // the call.
    EXPECT_EQ(presenterStops, 0);
    s->hungup();
    run();
    manager->onCallClose(kCallId, true);
    run();
    EXPECT_EQ(presenterStops, 1) << "the presentation stops with the call";
    ASSERT_EQ(closedChats.size(), 1u);
    EXPECT_EQ(closedChats[0].first, chat.first);
    EXPECT_EQ(closedChats[0].second, chat.second);

    // A call that shared nothing and had no chat: the notice names the zero chat alone.
    connectOutgoing();
    // The same call id is used again: the first call was closed, so the lookup finds the new
    // session.
    ASSERT_NE(onlySession(), nullptr);
    onlySession()->hungup();
    run();
    manager->onCallClose(kCallId, true);
    run();
    // The counter runs on through the test, so a value still at 1 means the second call stopped no
    // presentation.
    EXPECT_EQ(presenterStops, 1);
    ASSERT_EQ(closedChats.size(), 2u);
    EXPECT_EQ(closedChats[1].first, 0u);
    EXPECT_EQ(closedChats[1].second, 0u);
}

TEST_F(CallSessionsTest, IncomingCallRingsInEveryWindowUntilAccepted)
{
    // An incoming call needs no onCallStarted: the record alone creates the session, and both
    // windows learn of it.
    manager->onCallInfo(record(kCallId, PhoneCallInfo::Incoming).get(), 2);
    run();
    ASSERT_EQ(w1.list->callsCount(), 1u);
    ASSERT_EQ(w2.list->callsCount(), 1u);
    CSBridge* b1 = w1.list->call(0);
    EXPECT_EQ(b1->state().status, 2u);
    EXPECT_TRUE(b1->state().phoneCallFlags & PhoneFlags::ringing);
    EXPECT_EQ(b1->info().remote.name, "Bob");
    EXPECT_EQ(b1->info().direction, uint32_t(CallInfo::Incoming));
    // One loop for two ringing windows: the sound belongs to the session, not to each bridge.
    // take() also empties the record for the check after accepting.
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"loop ringing.wav"}));

    // Window 1 accepts, but the checks below read window 2 and the shared sound, which stops once
    // for both.
    b1->accept(false);
    manager->onCallStatus(kCallId, 3);
    run();
    EXPECT_EQ(w2.list->call(0)->state().status, 4u);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"stop 1"}));
    EXPECT_TRUE(activeChanges.empty()); // not made the active call
}

TEST_F(CallSessionsTest, ConferenceCommandsAfterJoining)
{
    CSBridge* b = connectOutgoing();
    port.sessionId = 300;
    // Both wishes are made before the conference is joined. They are kept and go out when joining
    // ends, so the port must show nothing after the run() below.
    b->selfMute(true);
    b->turnRecording(true);
    run();
    EXPECT_EQ(port.count("MUTE-SELF"), 0u); // not joined yet
    EXPECT_EQ(port.count("SPC-RECORDING"), 0u);

    rt(joinLine(300, "0") + "\n" + joinLine(301, "5") + "\nNOTIFY-ENDOFJOINING");
    EXPECT_EQ(port.count("MUTE-SELF"), 1u);
    // The number after the command is a running count shared by the commands: mute 1, recording 2,
    // then recording 3 and drop 4 further down. 300 is the own call id set above.
    EXPECT_EQ(port.count("MUTE-SELF 1 Strict 300 novoice"), 1u);
    EXPECT_EQ(port.count("SPC-RECORDING 2 True"), 1u);
    b->selfMute(true); // already muted: nothing
    run();
    EXPECT_EQ(port.count("MUTE-SELF"), 1u);

    // 42 is kPersona, so the owner named here is the client's own persona. The next recording
    // command goes out as RECORDING, where the one before was SPC-RECORDING.
    rt("NOTIFY-CONFERENCE-OWNER 42\nNOTIFY-RECORDING True by host");
    EXPECT_TRUE(b->state().sessionFlags & SessionFlags::serverRecording);
    b->turnRecording(false);
    run();
    EXPECT_EQ(port.count("RECORDING 3 False"), 1u);

    // Bob is one participant for the conference and the phone call: DROP goes out, and the
    // member is dropped from the phone call since no one else refers to it.
    const ParticipantCopy* bob = b->participants().findByCallId(301);
    ASSERT_NE(bob, nullptr);
    // The bridge takes the participant id; the session finds from it both the conference call 301
    // and the phone member 5.
    b->dropParticipant(bob->participantId);
    run();
    EXPECT_EQ(port.count("DROP 4 301"), 1u);
    EXPECT_EQ(log.countContaining("by PHONE call 0000000000000005"), 1u);

    // The termination line names the session by its own address, as its other lines do.
    CallSession* session = onlySession();
    ASSERT_NE(session, nullptr);
    const std::string terminated = Utils::format("TKE::CallSession[%p] %u VOIP leg terminated, hungup the call",
                                                 static_cast<void*>(session), session->number());
    rt("NOTIFY-TERMINATION \n" + joinLine(302, "0"));
    EXPECT_EQ(log.count(Log::INF, terminated), 1u);
    EXPECT_EQ(port.count("terminate"), 1u);
    EXPECT_TRUE(b->state().sessionFlags & SessionFlags::hungUp);
    // The join came in the same text, after the termination. It is not applied: nothing is added
    // to a call that has ended.
    EXPECT_EQ(b->participants().findByCallId(302), nullptr);
}

TEST_F(CallSessionsTest, FailingClientCallsLeaveTheLegBitsAndNoCameraClearsTheCameraBit)
{
    CSBridge* b = connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->voipLeg(), nullptr);
    EXPECT_TRUE(s->voipLeg()->flags() & VoipCall::AudioAdded);

    // The port now throws on media calls. The leg's bits tell what the client really has, so a
    // failed removal has to leave AudioAdded set; clearing it would lose track of audio that is
    // still there.
    port.throwOnMedia = true;
    b->turnHold(true);
    run();
    EXPECT_TRUE(s->voipLeg()->flags() & VoipCall::AudioAdded); // removal failed: still added
    EXPECT_GE(log.countContaining("removeMedia failed: retained call"), 1u);
    port.throwOnMedia = false;
    // The hold was already requested while the port was failing, so it is turned off and on again
    // to have the removal tried once more.
    b->turnHold(false);
    b->turnHold(true);
    run();
    EXPECT_FALSE(s->voipLeg()->flags() & VoipCall::AudioAdded);
    b->turnHold(false);
    run();

    // With no camera to send from, the request is undone: the session's bit goes back to off, and
    // the windows do not show a camera that sends nothing.
    port.cameras = 0;
    b->turnWebCam(true);
    run();
    EXPECT_FALSE(b->state().sessionFlags & SessionFlags::cameraOn);
    EXPECT_FALSE(s->voipLeg()->flags() & VoipCall::CameraSent);
    EXPECT_EQ(port.count("broadcast 4 1 1"), 0u);
    port.cameras = 1;
    // The bit was cleared above, so the same request counts as new and now reaches the port.
    b->turnWebCam(true);
    run();
    EXPECT_TRUE(b->state().sessionFlags & SessionFlags::cameraOn);
    EXPECT_EQ(port.count("broadcast 4 1 1 0"), 1u);
}

TEST_F(CallSessionsTest, ActiveCallStateChangesOnlyBetweenEmptyAndNonEmpty)
{
    CSBridge* a = w1.list->start(outgoing(true));
    CSBridge* c = w1.list->start(outgoing(true));
    run();
    // Two calls are active, but the listener hears of the step from none to one alone.
    EXPECT_EQ(activeChanges, (std::vector<bool>{true}));
    EXPECT_GE(log.countContaining("TKE:: active call state unchanged HAVE"), 1u);
    // The other call is still active, so the state stays on. It changes when the second flag goes
    // off as well.
    a->turnActiveFlag(false);
    run();
    EXPECT_EQ(activeChanges, (std::vector<bool>{true}));
    c->turnActiveFlag(false);
    run();
    EXPECT_EQ(activeChanges, (std::vector<bool>{true, false}));
}

TEST_F(CallSessionsTest, JoinOfAnUnknownSessionStopsTheBridge)
{
    std::vector<std::string> events;
    // This bridge belongs to no window list and writes into a vector of its own, so the check sees
    // just what this bridge reports.
    CSBridge::Ptr b = CSBridge::Ptr::adopt(new RecordingBridge(w1.queue.get(), events));
    // No session has the number 999. The bridge learns that from the engine, which is why the
    // result is read after run().
    b->joinToSession(999);
    run();
    EXPECT_EQ(events, (std::vector<std::string>{Utils::format("b%u stopped", b->objectId())}));
    b->destroy();
    b->destroy();
    EXPECT_EQ(log.countContaining("fail destroy, session is not allive"), 1u);
}

TEST_F(CallSessionsTest, AViewerForABridgeWithoutSessionIsLoggedAndDroppingNoneIsNot)
{
    CSBridge::Ptr b = CSBridge::Ptr::adopt(new CSBridge(w1.queue.get()));
    // The text holds the bridge's address, so the count below matches this bridge's line and no
    // other's.
    const std::string failure = Utils::format("TKE::CSUIBridge[%p] fail setVideoViewer for NULL session",
                                              static_cast<void*>(b.get()));
    b->setVideoView(nullptr);
    // Has to be checked before the next call, which does log a line with this word.
    EXPECT_EQ(log.countContaining("setVideoViewer"), 0u);
    b->setVideoView(makeRef<TestViewer>());
    EXPECT_EQ(log.count(failure), 1u);
}

TEST_F(CallSessionsTest, AMeetingInTheOwnRoomIsHostedAndOneInAnothersWaitsInTheLobby)
{
    StartCallInfo own = outgoing();
    // The meeting becomes the own room because the number and the remote side equal the local one,
    // "+100" and kPersona. The guest's meeting keeps uid 7 and "+200".
    own.isMeeting = true;
    own.number = "+100";
    own.info.remote.uid = kPersona;
    own.info.remote.numberValue = "+100";
    CSBridge* host = w1.list->start(own);
    StartCallInfo other = outgoing(false);
    other.isMeeting = true;
    CSBridge* guest = w1.list->start(other);
    run();
    EXPECT_TRUE(host->state().sessionFlags & SessionFlags::meHost);
    EXPECT_TRUE(host->state().sessionFlags & SessionFlags::viewerRequested);
    EXPECT_FALSE(host->state().sessionFlags & SessionFlags::waitingAck);
    EXPECT_FALSE(guest->state().sessionFlags & SessionFlags::meHost);
    EXPECT_TRUE(guest->state().sessionFlags & SessionFlags::waitingAck);
}

TEST_F(CallSessionsTest, BridgeMirrorPendingMeetingSlotsAndActiveSpeakers)
{
    CSBridge* b = connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_NE(s, nullptr);

    // The same slots post nothing; one changed member posts the whole record.
    b->setSlotsConfig(true, 25, 360);
    // Read without run() in between: the bridge compares with its own copy of the slots, and
    // connectOutgoing() left the engine with no tasks.
    EXPECT_TRUE(engine.tasks.empty());
    b->setSlotsConfig(true, 9, 360);
    EXPECT_EQ(engine.tasks.size(), 1u);
    // The bridge's copy changes at once, before the engine has run the task. The speaker
    // resolution was not passed and keeps its 720.
    EXPECT_EQ(b->slots().maxSlots, 9u);
    EXPECT_EQ(b->slots().activeSpeakerResolution, 720u);
    run();

    // A merge into the own session with a new meeting id holds it until the session confirms.
    b->merge(b->sessionNumber(), 0xABC);
    EXPECT_EQ(b->meetingId(), 0xABCu);
    // The updates are handed to the bridge directly, while the merge is still waiting on the
    // engine. 0x111 stands for an older state of the session and must not replace 0xABC; the
    // update that carries 0xABC ends the wait and clears PendingMeeting.
    CallInfo info = b->info();
    info.meetingId = 0x111;
    b->updateCallInfo(info);
    EXPECT_EQ(b->meetingId(), 0xABCu);
    info.meetingId = 0xABC;
    b->updateCallInfo(info);
    EXPECT_EQ(b->meetingId(), 0xABCu);
    EXPECT_FALSE(b->bridgeFlags() & CSBridge::PendingMeeting);
    run();

    // asnRefresh() copies the session's speakers into the bridge and tells whether they had
    // changed. Nothing has been reported yet, and after each update a single call returns true.
    EXPECT_FALSE(b->asnRefresh());
    s->asState()->update({uint64_t(5) << 32 | 301});
    EXPECT_TRUE(b->asnRefresh());
    EXPECT_FALSE(b->asnRefresh());
    EXPECT_EQ(b->asnCount(), 1u);
    EXPECT_EQ(b->asnEntries()[0] & 0xFFFFFFFFu, 301u);
    EXPECT_EQ(b->asnSerial(), s->asState()->version());
    // A shorter list: the count follows, the serial moves once more.
    s->asState()->update({});
    EXPECT_TRUE(b->asnRefresh());
    EXPECT_EQ(b->asnCount(), 0u);
    EXPECT_EQ(b->asnSerial(), s->asState()->version());

    s->asState()->noiseCount.fetch_add(1);
    EXPECT_TRUE(b->haveNoise()); // the counter moved, the flag is off
    // The first call remembered the counter, so the same noise is not reported twice.
    EXPECT_FALSE(b->haveNoise());
}

TEST_F(CallSessionsTest, ALateListLearnsEverySessionAndTheNewestManagerIsTheProcessOne)
{
    w1.list->start(outgoing(false));
    w1.list->start(outgoing(false));
    run();
    Window late;
    late.list->registerList();
    // run() serves the two fixture windows alone, so this window's queue is run by hand after the
    // engine.
    engine.drain();
    late.queue->runAll();
    const std::vector<std::string> events = late.list->take();
    ASSERT_EQ(events.size(), 2u);
    // Reads the session number after the last blank of the event, as in "new call 12".
    const auto numberOf = [](const std::string& e) { return std::stoul(e.substr(e.rfind(' ') + 1)); };
    EXPECT_LT(numberOf(events[0]), numberOf(events[1])); // in number order
    EXPECT_EQ(late.list->callsCount(), 2u);
    // Destroyed and drained here, before the window and its queue leave scope, so that no engine
    // task still refers to them.
    late.list->destroy();
    engine.drain();

    ZAZPhoneCallManager::Ptr second = ZAZPhoneCallManager::Ptr::adopt(new ZAZPhoneCallManager(nullptr));
    EXPECT_EQ(ZAZPhoneCallManager::instance(), manager.get()); // replaced on the engine thread
    // The constructor just queued the replacement; until this drain the fixture's manager stays in
    // place.
    engine.drain();
    EXPECT_EQ(ZAZPhoneCallManager::instance(), second.get());
    manager->unregister(); // no longer the process-wide one: nothing
    EXPECT_EQ(ZAZPhoneCallManager::instance(), second.get());
    second->unregister();
    EXPECT_EQ(ZAZPhoneCallManager::instance(), nullptr);
    // Puts the fixture's manager back, since the teardown and the later tests expect a
    // process-wide one.
    ZAZPhoneCallManager::install(manager.get());
}

TEST_F(CallSessionsTest, AManagerWhoseClientClosedIsNoLongerTheProcessOne)
{
    ZAZPhoneCallManager::Ptr second = ZAZPhoneCallManager::Ptr::adopt(new ZAZPhoneCallManager(nullptr));
    // The second manager has to be installed first, or the checks below would still be looking at
    // the fixture's.
    engine.drain();
    ASSERT_EQ(ZAZPhoneCallManager::instance(), second.get());
    manager->onClientClosed(); // an older manager's client: the newest stays
    EXPECT_EQ(ZAZPhoneCallManager::instance(), second.get());
    // Closing the current one leaves none: the older manager does not move back into its place by
    // itself, hence the install below.
    second->onClientClosed();
    EXPECT_EQ(ZAZPhoneCallManager::instance(), nullptr);
    ZAZPhoneCallManager::install(manager.get());
}

TEST_F(CallSessionsTest, TheLegsVideoAgentFeedsTheSessionsViewerAndTheCameraFollowsTheChoice)
{
    MediaChoice choice;
    choice.cameraId = "cam1";
    // The lambda refers to the local choice, so a value assigned later in the test is what the
    // next query returns.
    CallEnv::get().mediaChoice = [&] { return choice; };
    // Has to exist before the call connects, because the leg puts its video agent on the engine
    // when it starts.
    port.video = std::make_unique<qv::VideoEngine>(nullptr);
    port.cameras = 2;
    CSBridge* b = connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_TRUE(s && s->voipLeg());
    qv::VideoEngine& video = *port.video;
    EXPECT_EQ(video.agent(), &s->voipLeg()->videoAgent());
    // No viewer yet: one small gallery tile, I420 pictures, no render-overuse handling.
    EXPECT_EQ(video.pendingSettings().viewLayout, qv::VideoEngine::Gallery);
    EXPECT_EQ(video.pendingSettings().receiveStreams, 1u);
    EXPECT_EQ(video.pendingSettings().minTileSize, (qv::ViE::VideoSize{320, 180}));
    EXPECT_EQ(video.pendingSettings().maxTileSize, (qv::ViE::VideoSize{1280, 720}));
    EXPECT_EQ(video.pendingSettings().renderFormat, uint32_t(qv::ViE::PF_I420));
    EXPECT_FALSE(video.pendingSettings().renderOveruseHandling);
    EXPECT_FALSE(video.dirty()) << "applied";

    auto viewer = makeRef<TestViewer>();
    b->setVideoView(viewer);
    run();
    EXPECT_EQ(s->viewer(), viewer.get());
    EXPECT_TRUE(b->state().sessionFlags & SessionFlags::hasViewer);
    EXPECT_EQ(SessionViewers::find(b->sessionNumber()).get(), viewer.get()) << "camera previews find it";
    EXPECT_EQ(s->voipLeg()->videoAgent().viewer(), viewer.get());
    // The viewer's arrival swaps the small default for the session's slots: side bar mode, 25
    // streams and a smallest tile of height 360, which at 16:9 is 640 wide.
    EXPECT_EQ(video.pendingSettings().viewLayout, qv::VideoEngine::Sidebar) << "the session's own slots";
    EXPECT_EQ(video.pendingSettings().receiveStreams, 25u);
    EXPECT_EQ(video.pendingSettings().minTileSize, (qv::ViE::VideoSize{640, 360}));

    // The channel's streams notice becomes the viewer's slots.
    video.agent()->onVideoStreamsChanged({{0, 0x0101}, {1, 0x0202}}, 3);
    // Each stream becomes one slot in the order of the notice, so slot 1 holds the second stream's
    // call id.
    EXPECT_EQ(viewer->m_slots.count, 2u);
    EXPECT_EQ(viewer->m_slots.slots[1].callId, 0x0202u);

    // The camera: the chosen one with its 720p capability; a new choice switches it.
    b->turnWebCam(true);
    run();
    EXPECT_EQ(port.count("broadcast 4 1 1 0"), 1u);
    EXPECT_EQ(video.pendingSettings().captureDevice.uniqueId(), "cam1");
    EXPECT_EQ(video.pendingSettings().captureCapability, (qv::ViE::DevCapability{1280, 720, 30, qv::ViE::PF_I420, 0}));
    choice.cameraId = "cam0";
    // The session is told directly. The camera is already on, so the engine's device changes
    // without another request from the window.
    s->onMediaSettingsChanged(choice);
    EXPECT_EQ(video.pendingSettings().captureDevice.uniqueId(), "cam0");

    b->turnWebCam(false);
    run();
    // Turning the camera off puts the device and the capability back to their empty values, so the
    // engine keeps no hold on the last camera.
    EXPECT_EQ(video.pendingSettings().captureDevice, qv::ViE::Device());
    EXPECT_EQ(video.pendingSettings().captureCapability.format, uint32_t(qv::ViE::PF_NONE));
    EXPECT_FALSE(s->voipLeg()->flags() & VoipCall::CameraSent);

    b->hungup();
    run();
    manager->onCallClose(kCallId, true);
    run();
    EXPECT_EQ(video.agent(), nullptr) << "the retired leg detached its agent";
    // The registry of viewers is process-wide; clearing it keeps this test's viewer from being
    // found by a later one.
    SessionViewers::clear();
}

TEST_F(CallSessionsTest, AnEffectOnTheCallsCameraRunsThePluginAndOneThatCannotStartKeepsTheCameraOff)
{
    // The plug-in is installed before the camera goes on, because the effect is started together
    // with the camera.
    VideoTest::InstalledPlugin plugin;
    plugin.install(TK_VB_TEST_PLUGIN);
    MediaChoice choice;
    choice.effect = "blur";
    CallEnv::get().mediaChoice = [&] { return choice; };
    port.video = std::make_unique<qv::VideoEngine>(nullptr);
    CSBridge* b = connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_TRUE(s && s->voipLeg());
    qv::VideoEngine& video = *port.video;

    b->turnWebCam(true);
    run();
    TKE::Conf::VirtualBackground* vb = s->voipLeg()->virtualBackground();
    ASSERT_NE(vb, nullptr);
    // The pictures pass through the effect because the engine calls it for what the camera
    // captures; an effect that is not set here would change nothing.
    EXPECT_EQ(video.pendingSettings().captureCallback.get(), vb) << "the effect is the camera's capture callback";
    EXPECT_EQ(video.pendingSettings().captureDevice.uniqueId(), "cam0");
    EXPECT_EQ(port.count("broadcast 4 1 1 0"), 1u);
    // The plug-in gets the effect's name with its kind, whatever the kind.
    EXPECT_EQ(log.count(Log::EVT, "], effect 2, image path blur"), 1u);

    choice.effect = "/img/office.jpg";
    s->onMediaSettingsChanged(choice);
    // A new effect is passed to the running object. Building another one would start the plug-in
    // again in the middle of a call.
    EXPECT_EQ(s->voipLeg()->virtualBackground(), vb) << "only the effect changed";
    EXPECT_EQ(log.count(Log::EVT, "], effect 3, image path /img/office.jpg"), 1u);
    // "none" removes the object and its callback, while the camera itself stays on; the next step
    // depends on that.
    choice.effect = "none";
    s->onMediaSettingsChanged(choice);
    EXPECT_EQ(s->voipLeg()->virtualBackground(), nullptr);
    EXPECT_EQ(video.pendingSettings().captureCallback, nullptr);

    // A plug-in that cannot start: the camera goes off and the session's camera bit with it.
    TKE::Conf::VBPlugin::clear();
    choice.effect = "blur";
    s->onMediaSettingsChanged(choice);
    run();
    // The leg's bit and the session's bit have to go together, or the window would show a camera
    // that the leg no longer sends.
    EXPECT_FALSE(s->voipLeg()->flags() & VoipCall::CameraSent);
    EXPECT_FALSE(b->state().sessionFlags & SessionFlags::cameraOn);
    EXPECT_EQ(video.pendingSettings().captureDevice, qv::ViE::Device());
    EXPECT_EQ(log.count(Log::PNC, "TKE:: fail init virtual background, need notify user and don't turn ON webcam "
                                  "(show placeholder or so)"),
              1u);

    b->turnWebCam(true);
    run();
    EXPECT_FALSE(b->state().sessionFlags & SessionFlags::cameraOn) << "never sent without the effect";
    // Still the one broadcast from the start of the test: the second attempt stopped at the
    // effect, before the port was called.
    EXPECT_EQ(port.count("broadcast 4 1 1 0"), 1u);
    EXPECT_EQ(video.pendingSettings().captureDevice, qv::ViE::Device());
}

TEST_F(CallSessionsTest, SlotsTheVideoEngineRefusesLeaveItsLayoutAsItWas)
{
    port.video = std::make_unique<qv::VideoEngine>(nullptr);
    CSBridge* b = connectOutgoing();
    VideoSlotsConfig c;
    c.sideBarMode = false;
    c.maxSlots = 9;
    b->configureVideo(c);
    run();
    EXPECT_EQ(port.video->pendingSettings().viewLayout, qv::VideoEngine::Gallery);
    EXPECT_EQ(port.video->pendingSettings().receiveStreams, 9u);
    EXPECT_FALSE(port.video->dirty()) << "applied at once";

    // 30 streams are more than the engine takes. It throws, and the leg logs the reason and goes
    // on with the layout it had.
    c.maxSlots = 30;
    b->configureVideo(c);
    run();
    EXPECT_EQ(log.countContaining("applySlotsConfig failed: Number of video streams is out of borders"), 1u);
    c.maxSlots = 4;
    // The number of streams is fine this time, but a speaker tile of height 180 breaks the order
    // of the tile sizes, so the whole record is refused.
    c.activeSpeakerResolution = 180;
    b->configureVideo(c);
    run();
    EXPECT_EQ(log.countContaining("applySlotsConfig failed: Wrong tile sizes order"), 1u);
    // Neither 30 nor 4 got through: a refused record is not applied in part, and the last good one
    // with 9 streams stays.
    EXPECT_EQ(port.video->pendingSettings().receiveStreams, 9u);
}

TEST_F(CallSessionsTest, TheWindowsViewerGetsTheRemoteScreenShareUntilTheRemotePresenterStops)
{
    CSBridge* b = connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_TRUE(s && s->voipLeg());
    auto viewer = makeRef<TestViewer>();
    b->setVideoView(viewer);
    run();
    EXPECT_EQ(s->voipLeg()->ssAgent().viewer().get(), viewer.get()) << "the shared screen and cursors go there";

    // A remote participant presents: the session marks it and the viewer names the presenter.
    rt("NOTIFY-BROADCAST-START 55");
    EXPECT_TRUE(b->state().sessionFlags & SessionFlags::remotePresenter);
    // The test fills the share itself, as if the presenter's picture had arrived, so there is
    // something to clear.
    TKE::UI::VideoViewer::ScreenShare shown;
    shown.width = 640;
    shown.height = 360;
    shown.presenterId = 55;
    shown.visible = {0, 0, 640, 360};
    viewer->setScreenShare(shown);

    // The presenter stops: the flag goes and the viewer's share is cleared.
    rt("NOTIFY-BROADCAST-REJECT 55");
    EXPECT_FALSE(b->state().sessionFlags & SessionFlags::remotePresenter);
    // The share is copied under its lock and compared after the unlock, so a failing check does
    // not happen while the lock is held.
    viewer->m_shareLock.lock();
    const TKE::UI::VideoViewer::ScreenShare after = viewer->m_share;
    viewer->m_shareLock.unlock();
    EXPECT_EQ(after.width, 0u);
    EXPECT_EQ(after.height, 0u);
    EXPECT_EQ(after.visible, (std::array<int32_t, 4>{}));
    EXPECT_EQ(after.presenterId, 0u);

    // A viewer the window detaches takes no more of the share.
    b->setVideoView(nullptr);
    run();
    EXPECT_EQ(s->voipLeg()->ssAgent().viewer().get(), nullptr);
    SessionViewers::clear();
}

TEST_F(CallSessionsTest, LosingTheOwnPresentationToARemoteOneRequestsTheViewerInItsOwnStateSync)
{
    connectOutgoing();
    CallSession* s = onlySession();
    ASSERT_NE(s, nullptr);
    s->startScreenSharing();
    s->setRemotePresenter(true); // while the own screen is shared: no viewer yet
    run();
    ASSERT_FALSE(s->sessionFlags() & SessionFlags::viewerRequested);
    // Drops the events of the setup, so the counts below cover the loss of the presentation alone.
    w1.list->take();

    // The viewer request reaches the bridges in a state sync of its own, then the end of sharing.
    s->onScreenSharingLost();
    run();
    // The call has one bridge in this window, and each sync gives it one " state " line; two lines
    // therefore mean two separate syncs.
    EXPECT_EQ(w1.list->count(" state "), 2u);
    EXPECT_TRUE(s->sessionFlags() & SessionFlags::viewerRequested);
    EXPECT_FALSE(s->sessionFlags() & SessionFlags::sharingScreen);
    EXPECT_EQ(presenterStops, 1);

    // Without a remote presenter only the end of sharing is synced.
    s->setRemotePresenter(false);
    s->startScreenSharing();
    run();
    // The same reset as above. No viewer has to be requested this time, so one sync remains.
    w1.list->take();
    s->onScreenSharingLost();
    run();
    EXPECT_EQ(w1.list->count(" state "), 1u);
}

TEST_F(CallSessionsTest, TheViewersSlotsGoWhenTheOtherSidesVideoStops)
{
    port.video = std::make_unique<qv::VideoEngine>(nullptr);
    CSBridge* b = connectOutgoing();
    auto viewer = makeRef<TestViewer>();
    b->setVideoView(viewer);
    run();
    // Member 301 joins sending video: the leg receives it and the slots show it.
    rt(Utils::format("NOTIFY-JOIN 301 audio,video:p Private x x False x x False x x x x x x +200 'Bob' x x 7 x x 5") +
       "\nNOTIFY-ENDOFJOINING");
    // A join with "video:p" is enough to set the flag, and the leg asks the port to receive before
    // a stream notice arrives.
    EXPECT_TRUE(b->state().sessionFlags & SessionFlags::remoteVideo);
    EXPECT_EQ(port.count("broadcast 4 1 0 0"), 1u);
    port.video->agent()->onVideoStreamsChanged({{0, 301}}, 1);
    EXPECT_EQ(viewer->m_slots.count, 1u);

    // Its camera goes off: the leg stops receiving and the viewer shows no slot of it any more.
    rt("NOTIFY-SET_MEDIA 301 audio");
    EXPECT_FALSE(b->state().sessionFlags & SessionFlags::remoteVideo);
    EXPECT_EQ(port.count("broadcast 4 0 0 0"), 1u);
    // No new stream notice was sent: the slots were emptied by the leg when it stopped receiving.
    // Otherwise the last picture's slot would stay on show.
    EXPECT_EQ(viewer->m_slots.count, 0u);
    SessionViewers::clear();
}
