// The call-bridge exports over the real bridges: a window's call list started through
// tkd_csl_start with call-peer records, the link callbacks, the records by value and the zero
// records for bad indexes and null handles. The engine thread is run by hand.
#include "TKD/Call/UxCSBridge.h"
#include "TKD/Call/UxCSList.h"
#include "TKD/Handle.h"
#include "TKE/Application.h"
#include "TKE/Conf/Attendee.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallSession.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/MediaSettings.h"
#include "TKE/UI/StartCallTask.h"
#include "TKE/UIQueue.h"
#include "TestSupport/LogCapture.h"
#include "UxTestSupport/UxTestApp.h"
#include "Utils/Format.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UxUser.h"
#include "tkd_api.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using TKE::Conf::CallEnv;

namespace {

// Drives the call exports by hand, with no engine thread and no UI loop. Work posted to the engine
// lands in the fixture's deque and UI callbacks in a queue whose wake-ups do nothing, and run()
// empties both in turn. A test therefore sees the effect of an export only after the next run(),
// apart from what the call itself does at once. The link callbacks write short texts into
// g_events, which the tests compare.
class Queue : public TKE::UIQueue {
protected:
    void wakeUpInit() override {}
    void wakeUp() override {}
    void wakeUpSync() override {}
};

std::vector<std::string> g_events;

void onReady(int32_t index)
{
    g_events.push_back("ready " + std::to_string(index));
}
void onState(int32_t index)
{
    g_events.push_back("state " + std::to_string(index));
}
// The bridge handed to the latest onNewCall. No reference is taken here, so it is good only as
// long as its call list keeps it.
tkd_csb* g_announced = nullptr;
void onNewCall(int32_t index, uint32_t, tkd_csb* bridge)
{
    g_events.push_back("new call " + std::to_string(index));
    g_announced = bridge;
}

std::string text(tkd_EString v)
{
    // A null pointer or a negative length gives an empty string, so zero records can be compared
    // as text too.
    return std::string(v.ptr ? v.ptr : "", v.len > 0 ? size_t(v.len) : 0);
}

class CallExportsTest : public ::testing::Test {
protected:
    CallExportsTest()
    {
        g_events.clear();
        TestSupport::LogCapture::get().clear();
        CallEnv& env = CallEnv::get();
        // The stored function captures this fixture, so it must be gone from CallEnv before the
        // deque is destroyed. The destructor sees to that with CallEnv::reset().
        env.postToEngine = [this](CallEnv::Task t) { tasks.push_back(std::move(t)); };
        env.voipStarted = [] { return false; };
        queue = TKE::UIQueue::Ptr::adopt(new Queue());
    }
    ~CallExportsTest() override
    {
        // Order matters: clearing the sessions may post more work, run() carries it out while the
        // environment still points at this fixture, and only then is the environment reset.
        TKE::Conf::CSMap::clear();
        run();
        CallEnv::reset();
        TKE::Application::resetRunningForTests();
    }
    void run()
    {
        // UI work can post engine tasks and engine tasks can post UI work, so the loop goes round
        // until a pass over the UI queue leaves no engine task behind.
        do {
            while (!tasks.empty()) {
                // The task is taken off the deque before it runs, because it may add tasks to the
                // same deque through postToEngine.
                CallEnv::Task t = std::move(tasks.front());
                tasks.pop_front();
                t();
            }
            queue->runAll();
        } while (!tasks.empty());
    }
    tkd_string* str(const char* s)
    {
        tkd_stdString made = tkd_createStdString(static_cast<int32_t>(std::strlen(s)));
        std::memcpy(made.data, s, std::strlen(s));
        // The handles stay with the fixture even after a swap has emptied them. The tests look at
        // them and destroy them at their end.
        strings.push_back(made.handle);
        return made.handle;
    }
    tkd_cpi* peer(uint64_t uid, const char* number, const char* name)
    {
        tkd_cpi* p = tkd_cpi_create();
        tkd_cpi_setUID(p, uid);
        // The number is made before the name, so each peer adds two entries to strings in that
        // order. After the first peer, strings[0] is its number and strings[1] its name.
        tkd_cpi_swapNumberValue(p, str(number));
        tkd_cpi_swapName(p, str(name));
        return p;
    }

    std::deque<CallEnv::Task> tasks;
    TKE::UIQueue::Ptr queue;
    std::vector<tkd_string*> strings;
};

} // namespace

TEST_F(CallExportsTest, OutgoingStartThroughTheListMovesThePeerStrings)
{
    tkd_csl* list = tkd_csl_create(reinterpret_cast<tkd_queue*>(queue.get()));
    tkd_csl_UxLink listLink{};
    listLink.index = 3;
    listLink.onNewCall = onNewCall;
    tkd_csl_setLink(list, &listLink);
    // Lets the list finish its own setup before the call is started.
    run();

    tkd_cpi* from = peer(42, "+100", "Me");
    tkd_cpi* to = peer(7, "+200", "Bob");
    // Returns the bridge at once. The checks up to the next run() see what the call set up by
    // itself, before any engine task has run.
    tkd_csb* b = tkd_csl_start(list, from, to, 0, 0, 1, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tkd_csl_callsCount(list), 1u);
    EXPECT_EQ(tkd_csl_call(list, 0), b);
    // A bridge has the reference id -1 until the UI sets one, while a new list starts with 0.
    EXPECT_EQ(tkd_csb_refId(b), -1);
    // The strings went into the call; the swapped-in scratch strings came back empty.
    EXPECT_EQ(text(tkd_stdStringVal(strings[0])), "");
    EXPECT_EQ(text(tkd_csb_peerInfo(b).name), "Bob");
    EXPECT_EQ(tkd_csb_peerInfo(b).uid, 7u);
    EXPECT_EQ(text(tkd_csb_localInfo(b).numberValue), "+100");
    EXPECT_TRUE(tkd_csb_sessionState(b).phoneCallFlags & 0x80);
    tkd_cpi_destroy(from);
    tkd_cpi_destroy(to);

    // The link is set before the run that lets the engine work on the call, and readiness under
    // index 5 has to be the first event recorded.
    tkd_csb_UxLink link{};
    link.index = 5;
    link.onBridgeReady = onReady;
    link.onSessionStateChanged = onState;
    tkd_csb_setLink(b, &link);
    run();
    EXPECT_NE(tkd_csb_sessionId(b), 0u);
    EXPECT_EQ(g_events.front(), "ready 5");
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "new call 3"), 0); // own outgoing call
    EXPECT_EQ(tkd_csb_sessionState(b).status, 1u);                            // no phone-call manager here

    // Bad indexes and unknown call ids give the zero record with a log line.
    const tkd_csb_ParticipantInfo none = tkd_csb_participantInfo(b, tkd_csb_participantsCount(b));
    EXPECT_EQ(none.participantId, 0u);
    EXPECT_EQ(none.displayName.ptr, nullptr);
    EXPECT_EQ(tkd_csb_participantInfoForCallID(b, 77).callId, 0u);
    EXPECT_EQ(tkd_csl_call(list, 9), nullptr);
    EXPECT_TRUE(TestSupport::LogCapture::get().has(Log::PNC, "TKD:: try get participant 0, but we have only 0"));
    EXPECT_TRUE(TestSupport::LogCapture::get().has(Log::PNC, "TKD:: participant for call id 77 not found"));

    // After destroy no callback reaches the UI.
    tkd_csb_destroy(b);
    // Clearing after the destroy means that an event found later can only come from work that was
    // still waiting at that moment.
    g_events.clear();
    run();
    EXPECT_TRUE(g_events.empty());
    tkd_csl_destroy(list);
    run();
    for (tkd_string* s : strings) tkd_destroyStdString(s);
}

TEST_F(CallExportsTest, ACallALinkAsksForStartsASessionThatTheCallListsAnnounce)
{
    tkd_csl* list = tkd_csl_create(reinterpret_cast<tkd_queue*>(queue.get()));
    tkd_csl_UxLink listLink{};
    listLink.index = 3;
    listLink.onNewCall = onNewCall;
    tkd_csl_setLink(list, &listLink);
    run();

    // The interface's application gives the engine its call starter.
    UxTest::TestApp app;
    TKE::Hooks::CallStarter* starter = TKE::Hooks::CallStarter::instance();
    ASSERT_NE(starter, nullptr);
    TKE::UI::UserSessionBase::OwnProfile own;
    own.uid = 42;
    own.number = "+100";
    own.avatar = "me.png";
    const TKE::Hooks::CallStarter::Call call = TKE::UI::StartCallTask::buildCall(nullptr, own, "ac:555", 7, true);
    // The call is captured by value, so the task has its own copy when run() gets to it. It goes
    // through the deque because sessions are started as engine work.
    tasks.push_back([starter, call] { starter->startSession(call); });
    // The global may still hold a bridge from an earlier test, which would let the null check
    // below pass wrongly.
    g_announced = nullptr;
    run();

    // This session was not started through the list, so the list has to announce it, once. In the
    // first test the list's own outgoing call is not announced.
    ASSERT_EQ(std::count(g_events.begin(), g_events.end(), "new call 3"), 1);
    ASSERT_NE(g_announced, nullptr);
    run();
    const tkd_csb_CallPeerInfo remote = tkd_csb_peerInfo(g_announced);
    EXPECT_EQ(remote.uid, 7u);
    // The peer was given as "ac:555": it is kept as the value but left out of the display text.
    // The local number "+100" appears in both.
    EXPECT_EQ(text(remote.numberDisplay), "") << "an address is not shown as a number";
    EXPECT_EQ(text(remote.numberValue), "ac:555");
    const tkd_csb_CallPeerInfo local = tkd_csb_localInfo(g_announced);
    EXPECT_EQ(local.uid, 42u);
    EXPECT_EQ(text(local.numberDisplay), "+100");
    EXPECT_EQ(text(local.numberValue), "+100");
    EXPECT_EQ(text(local.avatar), "me.png");
    EXPECT_NE(tkd_csb_sessionId(g_announced), 0u);

    tkd_csl_destroy(list);
    run();
}

void onStopped(int32_t index)
{
    g_events.push_back("stopped " + std::to_string(index));
}

TEST_F(CallExportsTest, ABridgeTheUIMakesJoinsARunningSessionByNumber)
{
    tkd_csl* list = tkd_csl_create(reinterpret_cast<tkd_queue*>(queue.get()));
    EXPECT_EQ(tkd_csl_refId(list), 0);
    tkd_csl_setRefId(list, 8);
    EXPECT_EQ(tkd_csl_refId(list), 8);
    tkd_cpi* from = peer(42, "+100", "Me");
    tkd_cpi* to = peer(7, "+200", "Bob");
    tkd_csb* b = tkd_csl_start(list, from, to, 0, 0, 1, 0);
    tkd_cpi_destroy(from);
    tkd_cpi_destroy(to);
    ASSERT_NE(b, nullptr);
    run();
    const uint32_t number = tkd_csb_sessionId(b);
    ASSERT_NE(number, 0u);

    // A bridge made this way belongs to no call list and has no session, so its session id is 0
    // until the join has run.
    tkd_csb* joined = tkd_csb_create(reinterpret_cast<tkd_queue*>(queue.get()));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(tkd_csb_refId(joined), -1);
    EXPECT_EQ(tkd_csb_sessionId(joined), 0u);
    tkd_csb_setRefId(joined, 6);
    // The join is only asked for here. The session id and the parties' data reach the bridge
    // during run().
    tkd_csb_joinToSession(joined, static_cast<int32_t>(number));
    run();
    EXPECT_EQ(tkd_csb_sessionId(joined), number);
    EXPECT_EQ(tkd_csb_peerInfo(joined).uid, 7u) << "the session's parties reach the joined bridge";
    TKE::Conf::CallSession* session = TKE::Conf::CSMap::find(number);
    ASSERT_NE(session, nullptr);
    TKE::Conf::Attendee attendee;
    attendee.callId = 31;
    attendee.name = "Carol";
    attendee.state = TKE::Conf::Attendee::Muted | TKE::Conf::Attendee::HasAudio;
    session->participants().onAttendeeJoined(attendee);
    run();
    // The join is expected to have written the new participant's id into this object. The test
    // needs it to ask for the state, and a 0 would make the next checks meaningless.
    ASSERT_NE(attendee.participantId, 0u);
    EXPECT_EQ(tkd_csb_participantState(joined, static_cast<int32_t>(attendee.participantId)),
              TKE::Conf::Attendee::Muted | TKE::Conf::Attendee::HasAudio);
    // The id after the only attendee's belongs to nobody, and the answer is 0 instead of somebody
    // else's flags.
    EXPECT_EQ(tkd_csb_participantState(joined, static_cast<int32_t>(attendee.participantId + 1)), 0u)
        << "no such participant";

    // The call's chat: only a chat of that id passes.
    const ZAZ::ChatID chatId{0x1000000000000001ull, 6};
    session->setChatId(chatId);
    run();
    auto same = RefObj::Ptr<ZAZ::UI::AChat>::adopt(new ZAZ::UI::AChat(ZAZ::UserChatID(chatId, 42)));
    // This id shares the large first number and differs only in the second, 7 against 6, so a
    // comparison of the first part alone would let it pass.
    auto other =
        RefObj::Ptr<ZAZ::UI::AChat>::adopt(new ZAZ::UI::AChat(ZAZ::UserChatID(ZAZ::ChatID{0x1000000000000001ull, 7},
                                                                              42)));
    // The handles are borrowed: same and other keep the references, so the chats outlive these
    // calls.
    EXPECT_EQ(tkd_csb_testChat(joined, TKD::handleOf<tkd_zaz_chat>(same.get())), 1);
    EXPECT_EQ(tkd_csb_testChat(joined, TKD::handleOf<tkd_zaz_chat>(other.get())), 0);
    EXPECT_EQ(tkd_csb_testChat(joined, nullptr), 0);

    // A session that is gone stops the bridge that asks to join it.
    tkd_csb* late = tkd_csb_create(reinterpret_cast<tkd_queue*>(queue.get()));
    tkd_csb_UxLink link{};
    link.index = 9;
    link.onSessionStopped = onStopped;
    tkd_csb_setLink(late, &link);
    // No session has this number, so the bridge has nothing to join and reports a stop through its
    // link, once, under index 9.
    tkd_csb_joinToSession(late, static_cast<int32_t>(number + 100));
    run();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "stopped 9"), 1);

    EXPECT_EQ(tkd_csl_startConfCall(), nullptr);
    tkd_csb_startConfCall();
    EXPECT_TRUE(TestSupport::LogCapture::get().has(Log::PNC, "tkd_csl_startConfCall not implemented"));
    EXPECT_TRUE(TestSupport::LogCapture::get().has(Log::PNC, "tkd_csb_startConfCall not implemented"));

    // The bridges from tkd_csb_create are both destroyed and released. The one that came from the
    // list is only destroyed.
    for (tkd_csb* made : {joined, late}) {
        tkd_csb_destroy(made);
        tkd_csb_release(made);
    }
    tkd_csb_destroy(b);
    tkd_csl_destroy(list);
    run();
    for (tkd_string* s : strings) tkd_destroyStdString(s);
}

TEST_F(CallExportsTest, AChangedUserOfTheLocalPersonaRenamesTheRemotePartyOfItsCalls)
{
    tkd_csl* list = tkd_csl_create(reinterpret_cast<tkd_queue*>(queue.get()));
    tkd_cpi* from = peer(42, "+100", "Me");
    tkd_cpi* to = peer(7, "+200", "Bob");
    tkd_csb* b = tkd_csl_start(list, from, to, 0, 0, 1, 0);
    ASSERT_NE(b, nullptr);
    tkd_cpi_destroy(from);
    tkd_cpi_destroy(to);
    run();

    // User 7 as persona 42 sees it, then another persona's record of the same user.
    auto info = ZAZ::UI::AUserInfo::Ptr::adopt(new ZAZ::UI::AUserInfo(7));
    info->displayName = "Bob Stone";
    // The avatar checked at the end comes out of this profile text, not from a field of its own.
    info->profile = R"({"avatar":"https://a.example/bob.png"})";
    auto other = RefObj::Ptr<ZAZ::UxUser>::adopt(new ZAZ::UxUser(info.get(), nullptr, 43));
    // Resolves the handle back to the C++ list, so that the test can report a user change to it
    // directly.
    auto* calls = TKD::objectOrNull<TKD::Call::UxCSList>(list);
    // The persona is 43 while the call's local party is 42, so the remote name must stay "Bob"
    // although the user id 7 matches.
    calls->onUserChanged(other.get());
    run();
    EXPECT_EQ(text(tkd_csb_peerInfo(b).name), "Bob") << "another persona's user";
    auto user = RefObj::Ptr<ZAZ::UxUser>::adopt(new ZAZ::UxUser(info.get(), nullptr, 42));
    calls->onUserChanged(user.get());
    run();
    EXPECT_EQ(text(tkd_csb_peerInfo(b).name), "Bob Stone");
    EXPECT_EQ(text(tkd_csb_peerInfo(b).avatar), "https://a.example/bob.png");

    tkd_csb_destroy(b);
    tkd_csl_destroy(list);
    run();
    for (tkd_string* s : strings) tkd_destroyStdString(s);
}

TEST_F(CallExportsTest, NullHandlesAreLoggedAndAnsweredEmpty)
{
    // A null handle gives a zero record where a value is returned. A call without a result only
    // leaves a log line with the export's name.
    EXPECT_EQ(tkd_csb_sessionState(nullptr).status, 0u);
    tkd_csb_hungup(nullptr);
    tkd_csl_destroy(nullptr);
    EXPECT_TRUE(TestSupport::LogCapture::get().has(Log::FLT, "tkd_csb_hungup failed: null call bridge"));
    tkd_sci* sci = tkd_sci_create();
    tkd_stdString s = tkd_createStdString(3);
    std::memcpy(s.data, "did", 3);
    // Works like the peer strings: the text moves into the record and the caller's handle comes
    // back empty, still to be destroyed by the caller.
    tkd_sci_swapDid(sci, s.handle);
    EXPECT_EQ(text(tkd_stdStringVal(s.handle)), "");
    tkd_sci_destroy(sci);
    tkd_sci_destroy(nullptr);
    tkd_destroyStdString(s.handle);
}

namespace {

class TwoMics : public TKE::Conf::VoicePort {
public:
    // A single recording device is reported. The count of 2 that the test expects comes from the
    // "Default" entry that the settings put before it.
    std::vector<TKE::Conf::DeviceEntry> recordingDevices() override { return {{"mic-1", "Built-in"}}; }
    // With no playout device the list stays empty: no "Default" entry is added either.
    std::vector<TKE::Conf::DeviceEntry> playoutDevices() override { return {}; }
    std::vector<TKE::Conf::DeviceEntry> videoDevices() override { return {{"cam-1", "Camera"}}; }
    void setMicVolume(uint32_t) override {}
    void setSpeakerVolume(uint32_t) override {}
    std::shared_ptr<qv::AudioCheckChannel> createCheckChannel() override { return nullptr; }
    void checkRecording(qv::AudioCheckChannel&, const std::string&) override {}
    void checkPlayout(qv::AudioCheckChannel&, const std::string&) override {}
    void stopCheck(qv::AudioCheckChannel&) override {}
};

int g_msbCalls = 0;
void onMediaState(int32_t)
{
    ++g_msbCalls;
}

} // namespace

TEST_F(CallExportsTest, MediaSettingsSnapshotThroughTheExports)
{
    TwoMics voice;
    // The environment holds a plain pointer to a local of this test. It is cleared on the last
    // line, because the fixture's destructor still runs tasks after the local is gone.
    CallEnv::get().voice = &voice;
    CallEnv::get().voipStarted = [] { return true; };
    TKE::Conf::MediaSettings settings;
    // The counter is global, so it starts again from 0 for this test.
    g_msbCalls = 0;
    tkd_msb_UxLink link{};
    link.index = 4;
    link.onStateChanged = onMediaState;
    tkd_msb* msb = tkd_msb_create(reinterpret_cast<tkd_queue*>(queue.get()), &link, 0);
    EXPECT_EQ(tkd_msb_noiseReduction(msb), 1); // the defaults before the first snapshot
    EXPECT_EQ(tkd_msb_audioInDevicesCount(msb), 0u);
    run();
    EXPECT_GE(g_msbCalls, 1);
    // "Default" is index 0 and "Built-in" index 1, which makes index 2 the first one outside the
    // list. Asking for it gives a null name and a log line.
    ASSERT_EQ(tkd_msb_audioInDevicesCount(msb), 2u);
    EXPECT_EQ(text(tkd_msb_audioInDevice(msb, 0).name), "Default");
    EXPECT_EQ(text(tkd_msb_currentAudioInDeviceName(msb)), "Default");
    EXPECT_EQ(tkd_msb_audioOutDevicesCount(msb), 0u);
    EXPECT_EQ(tkd_msb_audioInDevice(msb, 2).name.ptr, nullptr);
    EXPECT_TRUE(TestSupport::LogCapture::get().has(Log::PNC, "TKD:: audio input device 2 of 2 asked for"));

    tkd_stdString id = tkd_createStdString(5);
    std::memcpy(id.data, "cam-1", 5);
    // The device is chosen by its id, "cam-1", while the current device is read back by its name,
    // "Camera".
    tkd_msb_selectVideoInDevice(msb, id.handle);
    run();
    EXPECT_EQ(text(tkd_msb_currentVideoInDeviceName(msb)), "Camera");
    tkd_destroyStdString(id.handle);

    // Snapshots queued before the destroy never call the callback.
    tkd_msb_setNoiseReduction(msb, 0);
    // Runs one engine task alone, not run(), so that whatever it queued for the UI is still
    // waiting when msb is destroyed. The run() after that would deliver it.
    tasks.front()();
    tasks.pop_front();
    const int calls = g_msbCalls;
    tkd_msb_destroy(msb);
    run();
    EXPECT_EQ(g_msbCalls, calls);
    CallEnv::get().voice = nullptr;
}

TEST_F(CallExportsTest, AVideoViewGivenToTheBridgeBecomesTheSessionsViewer)
{
    UxTest::TestApp app;
    tkd_csl* list = tkd_csl_create(reinterpret_cast<tkd_queue*>(queue.get()));
    run();
    tkd_cpi* from = peer(42, "+100", "Me");
    tkd_cpi* to = peer(7, "+200", "Bob");
    tkd_csb* b = tkd_csl_start(list, from, to, 0, 0, 1, 0);
    tkd_cpi_destroy(from);
    tkd_cpi_destroy(to);
    ASSERT_NE(b, nullptr);
    run();
    // The checks of this bit follow the viewer: clear before one is given, set while the session
    // has one, clear again after null.
    EXPECT_FALSE(tkd_csb_sessionState(b).sessionFlags & 0x2);

    auto window = makeRef<UxTest::TestWindow>();
    auto viewer = window->createVideoViewer();
    // A bridge without a session: a viewer given is logged with the bridge's failure text, none is not.
    tkd_csb* lone = tkd_csb_create(reinterpret_cast<tkd_queue*>(queue.get()));
    tkd_csb_setVideoView(lone, nullptr);
    EXPECT_EQ(TestSupport::LogCapture::get().countContaining("setVideoView"), 0u);
    // The expected text holds the handle's own address, so the message is known to come from this
    // bridge and not from the one in the call.
    tkd_csb_setVideoView(lone, TKD::handleOf<tkd_cvv>(viewer.get()));
    EXPECT_TRUE(TestSupport::LogCapture::get().has(
        Log::PNC, Utils::format("TKE::CSUIBridge[%p] fail setVideoViewer for NULL session", static_cast<void*>(lone))));
    tkd_csb_destroy(lone);
    tkd_csb_release(lone);

    tkd_csb_setVideoView(b, TKD::handleOf<tkd_cvv>(viewer.get()));
    run();
    EXPECT_TRUE(tkd_csb_sessionState(b).sessionFlags & 0x2) << "the session has a viewer";
    // Null takes the viewer away from a bridge that has a session, and the change shows only after
    // run().
    tkd_csb_setVideoView(b, nullptr);
    run();
    EXPECT_FALSE(tkd_csb_sessionState(b).sessionFlags & 0x2);

    tkd_csb_destroy(b);
    tkd_csl_destroy(list);
    run();
    // Runs what was left for the application's main thread while app still exists.
    app.runMain();
    for (tkd_string* s : strings) tkd_destroyStdString(s);
}

// A participant's number from its user's profile reads as a contact's would: the local form for a
// number of the home region, the international form otherwise, and the E.164 digits as its value.
TEST(CallParticipantProfile, AUsersNumberEntryTakesTheContactsDisplayForm)
{
    const ZAZ::SocialInfo social("Bob", "Stone",
                                 R"({"avatar":"https://a/b.png","verified":true,"phone_numbers":[)"
                                 R"({"country":"US","e164":"16505551234","global":"+1 650-555-1234","local":"(650) 555-1234"},)"
                                 R"({"country":"GB","e164":"442071234567","global":"+44 20 7123 4567","local":"020 7123 4567"}]})");
    struct Case {
        const char* number;
        const char* display;
        const char* value;
    };
    // The first two numbers match entries by their digits, with the plus sign left aside:
    // "+16505551234" finds "16505551234". The third matches no entry, so display and value both
    // stay empty although the participant had a number.
    for (const Case& c : {Case{"+16505551234", "(650) 555-1234", "16505551234"},
                          Case{"+442071234567", "+44 20 7123 4567", "442071234567"}, Case{"+15550000000", "", ""}}) {
        TKE::Conf::ParticipantCopy p;
        p.numberValue = c.number;
        const TKE::Conf::ParticipantProfile profile = TKD::Call::UxCSBridge::profileFromUser(p, "Bob Stone", social);
        EXPECT_EQ(profile.numberDisplay, c.display) << c.number;
        EXPECT_EQ(profile.numberValue, c.value) << c.number;
        // Name, avatar and flags come from the user whether or not the number was found, so they
        // are the same in all three cases.
        EXPECT_EQ(profile.displayName, "Bob Stone");
        EXPECT_EQ(profile.avatarUrl, "https://a/b.png");
        EXPECT_EQ(profile.flags, 0x2u) << "verified";
        EXPECT_EQ(profile.contactId, 0u);
    }
}
