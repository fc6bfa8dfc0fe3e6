/*
 * Drives TkdCallSessionImpl against a fake bridge: the world makes a FakeCall, fromPtr turns its
 * handle into a session, and the tests compare the session's answers with the native calls the
 * fake has logged. Traffic runs both ways, as session methods end in tkd_csb_ calls while the fake
 * fires callbacks through the link that registration installs. The two sides are tied by the
 * reference id on the call, which is the session's index in its context and has to follow the
 * session when another one is destroyed. Misuse is expected to appear as warning or panic lines in
 * the log.
 */
#include "CallBridgeFixture.h"

using TKD::TkdCallSessionImpl;
using TKD::TkdParticipantInfo;
using TKDFake::CallBridge::FakeCall;

class CallSession : public CallBridgeFixture {};

TEST_F(CallSession, FromPtrRegistersABridgeOnceAndFindsItAgain)
{
    FakeCall& call = world->make(5, 11, 0x80);
    auto first = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    // The first session of a context gets index 0. That id is what the second fromPtr finds on the
    // call, so it returns the registered session and the tkd_csb_setLink count stays at 1.
    EXPECT_EQ(call.refId, 0);
    EXPECT_EQ(fake().count("tkd_csb_setLink"), 1u);
    EXPECT_EQ(TkdCallSessionImpl::fromPtr(*ctx, call.handle()), first);
    EXPECT_EQ(fake().count("tkd_csb_setLink"), 1u);
    EXPECT_EQ(first->objectId(), 5u);
    EXPECT_EQ(first->sessionId(), "11");
    EXPECT_TRUE(first->isActive());
}

TEST_F(CallSession, TheMainWindowBindsItsUserSessionOnlyWhenOneExists)
{
    FakeCall& call = world->make(5, 11);
    TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    // This test creates no user session, so registering the call must not try to bind one.
    EXPECT_EQ(fake().count("tkd_csb_setUserSession"), 0u);
}

TEST_F(CallSession, DestroyInTheMiddleMovesTheLastSessionAndItsReferenceId)
{
    FakeCall& a = world->make(1, 11);
    FakeCall& b = world->make(2, 12);
    FakeCall& c = world->make(3, 13);
    auto first = TkdCallSessionImpl::fromPtr(*ctx, a.handle());
    TkdCallSessionImpl::fromPtr(*ctx, b.handle());
    auto third = TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    // The sessions sit at indexes a=0, b=1, c=2. Destroying a moves the last one, c, into slot 0,
    // so c's id goes from 2 to 0, b keeps 1, and a is marked -1 for "no session".
    first->destroy();
    EXPECT_EQ(c.refId, 0);
    EXPECT_EQ(a.refId, -1);
    EXPECT_EQ(fake().last("tkd_csb_destroy")->args, (std::vector<std::string>{named(a.handle())}));
    EXPECT_EQ(fake().last("tkd_csb_release")->args, (std::vector<std::string>{named(a.handle())}));
    // A lookup through the new id must give back the same object, not a second registration.
    EXPECT_EQ(TkdCallSessionImpl::fromPtr(*ctx, c.handle()), third);
    // The moved session's callbacks now carry its new index.
    c.state.phoneCallFlags = 0x80;
    c.link()->onSessionStateChanged(0);
    EXPECT_TRUE(third->isActive());
    // Index 0 now belongs to third, so a repeated destroy has to stop at a warning; acting on the
    // old index would take down the wrong session.
    first->destroy();
    EXPECT_EQ(fake().logTexts("warning"), (std::vector<std::string>{"CallSession already destroyed"}));
}

TEST_F(CallSession, ADestroyedOrDummySessionAnswersEmptyAndCallsNothing)
{
    auto dummy = TkdCallSessionImpl::dummy(*ctx);
    // Counted after the dummy is made, so the comparison covers requestViewer alone, which must be
    // silent. accept() differs: it writes a panic line.
    const size_t before = fake().calls().size();
    dummy->requestViewer(true);
    EXPECT_EQ(fake().calls().size(), before);
    dummy->accept();
    EXPECT_FALSE(dummy->isActive());
    EXPECT_EQ(panics(), (std::vector<std::string>{"Can't accept nil call"}));
    EXPECT_EQ(dummy->peerInfo().numberValue, "");
    EXPECT_EQ(dummy->participantsCount(), 0);
    EXPECT_FALSE(dummy->isSessionReady());
    EXPECT_EQ(dummy->getRefId(), -1);
    // rfind with position 0 is a starts-with test: it gives npos unless the name begins with
    // tkd_csb_.
    for (const TKDFake::Call& c : fake().calls()) EXPECT_EQ(c.name.rfind("tkd_csb_", 0), std::string::npos) << c.name;
}

TEST_F(CallSession, AcceptMarksTheCallActiveBeforeAskingTheBridge)
{
    FakeCall& call = world->make(5, 11, 0x02);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    EXPECT_FALSE(session->isActive());
    session->accept();
    // The test fires no state callback between accept() and this check, so the session must be
    // active as soon as accept() returns.
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(fake().last("tkd_csb_accept")->args, (std::vector<std::string>{named(call.handle()), "0"}));
    session->accept(true);
    EXPECT_EQ(fake().last("tkd_csb_accept")->args[1], "1");
}

TEST_F(CallSession, HoldByUserLastsUntilTheCallIsResumed)
{
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    // The steps run in order on one session, so each expected value depends on those before it.
    // Holding with true sets the mark, holding with nullopt keeps it, and resuming clears it even
    // when byUser is true, as in the last step.
    const struct {
        bool hold;
        std::optional<bool> byUser;
        bool keeps;
    } steps[] = {{true, true, true},   {true, std::nullopt, true}, {false, std::nullopt, false},
                 {true, false, false}, {true, true, true},         {false, true, false}};
    for (const auto& s : steps) {
        session->turnHold(s.hold, s.byUser);
        EXPECT_EQ(session->isHoldByUser(), s.keeps);
        EXPECT_EQ(fake().last("tkd_csb_turnHold")->args[1], s.hold ? "1" : "0");
    }
}

TEST_F(CallSession, FlagsOfTheStateWords)
{
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    // The host flag 0x10000 counts only in a conference: with phone word 0x20 isMeHost() is true,
    // and in the last row, without it, false. The lobby answer is true for 0x4000 alone too, with
    // no phone flag set.
    const struct {
        uint32_t phone, flags;
        bool active, conference, ringing, noMainWindow, viewer, lobby, meHost;
    } cases[] = {
        {0x80, 0, true, false, false, false, false, false, false},
        {0x20, 0x10000, false, true, false, false, false, false, true},
        {0x02, 0x01, false, false, true, true, false, false, false},
        {0x08, 0x02, false, false, false, false, true, true, false},
        {0, 0x4000, false, false, false, false, false, true, false},
        {0, 0x10000, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Packs both words into one number for the failure message. The session flags here stay
        // below 0x100000, so they don't overlap: 0x20 with 0x10000 shows as 0x2010000 in decimal.
        SCOPED_TRACE(c.phone * 0x100000 + c.flags);
        call.state.phoneCallFlags = c.phone;
        call.state.sessionFlags = c.flags;
        // Fired after both words are set, so the session sees the pair of this row and no mix with
        // the row before.
        call.fireStateChanged();
        EXPECT_EQ(session->isActive(), c.active);
        EXPECT_EQ(session->isConference(), c.conference);
        EXPECT_EQ(session->isRinging(), c.ringing);
        EXPECT_EQ(session->isNoMainWindow(), c.noMainWindow);
        EXPECT_EQ(session->isViewer(), c.viewer);
        EXPECT_EQ(session->isInParitipantLobby(), c.lobby);
        EXPECT_EQ(session->isMeHost(), c.meHost);
    }
}

TEST_F(CallSession, ListenersHearTheBridgesCallbacksInOrder)
{
    struct Recorder : TKD::TkdCallSessionListenerMixin {
        std::vector<std::string> heard;
        void onSessionReady() override { heard.push_back("ready"); }
        void onSessionStateChanged() override { heard.push_back("state"); }
        void onSessionEnded(int32_t reason) override { heard.push_back("ended " + std::to_string(reason)); }
        void onSessionStopped() override { heard.push_back("stopped"); }
        void onParticipantAdded() override { heard.push_back("added"); }
        void onParticipantInfoChanged(uint32_t id, tkd_cp* p) override
        {
            heard.push_back("info " + std::to_string(id) + " " + named(p));
        }
    } recorder;
    // The call starts with session id 0 and gets 11 just before it is ready; sessionId() must then
    // answer "11" and not the value from registration.
    FakeCall& call = world->make(5, 0);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    session->addListener(&recorder);
    int participant = 0;
    call.sessionId = 11;
    call.fireReady();
    call.fireStateChanged();
    // The leading 0 is the session's index, by which a callback finds its session. The address of
    // the local int serves only as a distinct handle.
    call.link()->onParticipantAdded(0, 4, TKDFake::Handle{&participant});
    call.link()->onParticipantInfoChanged(0, 4, TKDFake::Handle{&participant});
    call.fireEnded(3);
    call.link()->onSessionStopped(0);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"ready", "state", "added", "info 4 " + named(&participant),
                                                        "ended 3", "stopped"}));
    EXPECT_EQ(session->sessionId(), "11");
    session->delListener(&recorder);
    call.fireStateChanged();
    // Six entries were heard before delListener; a seventh would mean the removed listener is
    // still being called.
    EXPECT_EQ(recorder.heard.size(), 6u);
}

TEST_F(CallSession, AParticipantWithAUserIdShowsNoNumber)
{
    std::string name = "Ann", display = "+1 555 0100", value = "15550100";
    // With user id 0 both number strings pass through; with 42 both come out empty, while the name
    // stays "Ann" in either case.
    const struct {
        uint64_t uid;
        std::string display, value;
    } cases[] = {{0, display, value}, {42, "", ""}};
    for (const auto& c : cases) {
        tkd_csb_ParticipantInfo p{};
        p.participantId = 1;
        p.callId = 2;
        p.userId = c.uid;
        p.state = 0x08;
        // The native strings are pointer and length, so name, display and value have to outlive
        // the create() call.
        p.displayName = {name.data(), int32_t(name.size()), 0};
        p.numberDisplay = {display.data(), int32_t(display.size()), 0};
        p.numberValue = {value.data(), int32_t(value.size()), 0};
        const TkdParticipantInfo info = TkdParticipantInfo::create(p);
        EXPECT_EQ(info.displayName, "Ann");
        EXPECT_EQ(info.numberDisplay.toStdString(), c.display);
        EXPECT_EQ(info.numberValue.toStdString(), c.value);
        EXPECT_EQ(info.uid, c.uid);
        EXPECT_EQ(info.stateFlags, 0x08u);
    }
}

TEST_F(CallSession, AddCallHandsOverOneFilledPeerRecordAndFreesIt)
{
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    void* peer = &fake().make<TKDFake::Other>();
    // Returning a known object from the create call lets the checks below follow this one record
    // by its handle through filling, handing over and freeing.
    TKD_FAKE_ON(tkd_cpi_create, [peer]() -> void* { return peer; });
    TKD::TkdStartCallInfo info;
    info.toUID = 8;
    info.toNumberValue = "15550008";
    session->addCall(info);
    EXPECT_EQ(fake().last("tkd_cpi_setUID")->args, (std::vector<std::string>{named(peer), "8"}));
    EXPECT_EQ(fake().last("tkd_cpi_swapNumberValue")->args[1], "\"15550008\"");
    EXPECT_EQ(fake().last("tkd_csb_addCall")->args, (std::vector<std::string>{named(call.handle()), named(peer)}));
    EXPECT_EQ(fake().last("tkd_cpi_destroy")->args, (std::vector<std::string>{named(peer)}));
}

TEST_F(CallSession, HungupWithoutAListDestroysTheBridge)
{
    struct Stopped : TKD::TkdCallSessionListenerMixin {
        int stopped = 0;
        void onSessionStopped() override { ++stopped; }
    } listener;
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    session->addListener(&listener);
    session->hungup();
    EXPECT_EQ(fake().count("tkd_csb_hungup"), 1u);
    // With no list to do it, hungup() itself must destroy and release the bridge, tell the
    // listener once and leave the session invalid.
    EXPECT_EQ(fake().count("tkd_csb_destroy"), 1u);
    EXPECT_EQ(fake().count("tkd_csb_release"), 1u);
    EXPECT_EQ(listener.stopped, 1);
    EXPECT_FALSE(session->isValid());
}

TEST_F(CallSession, HungupWithAListLeavesTheBridgeToTheList)
{
    makeList();
    FakeCall& call = world->make(5, 11);
    // The call has to arrive through the list, which then owns the clean-up; hungup() only passes
    // the request on.
    world->fireNewCall(call);
    TkdCallSessionImpl::fromPtr(*ctx, call.handle())->hungup();
    EXPECT_EQ(fake().count("tkd_csb_hungup"), 1u);
    EXPECT_EQ(fake().count("tkd_csb_destroy"), 0u);
}

TEST_F(CallSession, AReferenceIdOfNoSessionIsAPanicLineNeverAStaleSession)
{
    FakeCall& stranger = world->make(5, 11);
    stranger.refId = 4; // set by no session of this context
    auto found = TkdCallSessionImpl::fromPtr(*ctx, stranger.handle());
    // An id other than -1 is looked up, not registered afresh. Id 4 with no sessions gives an
    // invalid session and a panic line.
    EXPECT_FALSE(found->isValid());
    EXPECT_EQ(panics(), (std::vector<std::string>{"TkdCallSession 4 not found, have 0 instances"}));

    FakeCall& call = world->make(6, 12);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    call.refId = 9;
    session->destroy();
    // A fatal check, because the next line reads the second entry.
    ASSERT_EQ(panics().size(), 2u);
    EXPECT_NE(panics()[1].find("destroed with unexpected reference id 9 (length 1)"), std::string::npos);
    // Id 9 doesn't match the single session at index 0, so destroy() gives up before touching the
    // bridge and the session stays valid.
    EXPECT_EQ(fake().count("tkd_csb_destroy"), 0u);
    EXPECT_TRUE(session->isValid());
}
