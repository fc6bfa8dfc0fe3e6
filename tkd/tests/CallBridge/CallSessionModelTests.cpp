/*
 * Tests a call session on its own, mostly over a fake bridge outside any list. The usual path is
 * to change the fake call's state, fire a state change so that the session takes it up, and then
 * check a value derived from it. CallScript adds the clock, the start time and the chat mark,
 * which are read at the moment the core is asked and need no event. Other tests use the dummy
 * session, or plain participant and start records that need no bridge.
 */
#include "CallBridgeFixture.h"
#include "CallScript.h"
#include "TKD/TkdDisplayCapture.h"
#include "TKD/Zaz/ZazUser.h"

using TKD::TkdCallSessionImpl;
using TKD::TkdParticipantInfo;
using TKDFake::CallBridge::FakeCall;

class CallSessionModel : public CallBridgeFixture {
protected:
    void SetUp() override
    {
        CallBridgeFixture::SetUp();
        // CallScript installs its answers when constructed, so that has to wait until the base
        // SetUp has run. Its answers point back at the object, which must therefore stay in place
        // while they are in use.
        script.emplace();
    }
    std::optional<CallScript> script;
};

TEST_F(CallSessionModel, OnlyASessionOutsideAnyListReleasesItsBridge)
{
    // No list exists yet, so this session holds its own reference: hanging up destroys the bridge
    // and also releases it.
    FakeCall& own = world->make(1, 11);
    auto loose = TkdCallSessionImpl::fromPtr(*ctx, own.handle());
    EXPECT_TRUE(loose->ownsReference());
    loose->hungup();
    EXPECT_EQ(fake().count("tkd_csb_destroy"), 1u);
    EXPECT_EQ(fake().count("tkd_csb_release"), 1u);

    // The list is made only now, since the first half needs a context without one.
    makeList();
    FakeCall& listed = world->make(2, 12);
    world->fireNewCall(listed);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, listed.handle());
    EXPECT_FALSE(session->ownsReference());
    session->destroy();
    // The counters run on from the first half: destroy goes from 1 to 2, while release stays at 1.
    EXPECT_EQ(fake().count("tkd_csb_destroy"), 2u);
    EXPECT_EQ(fake().count("tkd_csb_release"), 1u);
}

TEST_F(CallSessionModel, DurationRunsOnlyOnceTheCallStarted)
{
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    // Flag 0x100 marks a started call. Times are in milliseconds and the result is cut to whole
    // seconds: 90,999 - 1,000 = 89,999 gives 89. A start later than now gives 0, where an unsigned
    // subtraction would wrap to a huge number.
    const struct {
        uint32_t flags;
        uint64_t now, start;
        int64_t seconds;
    } cases[] = {{0, 90'000, 1'000, 0}, {0x100, 90'999, 1'000, 89}, {0x100, 1'000, 5'000, 0}, {0x100, 1'000, 1'000, 0}};
    for (const auto& c : cases) {
        call.state.sessionFlags = c.flags;
        // The flags reach the session through this event; the two times below are set after it and
        // still count.
        call.fireStateChanged();
        script->appTime = c.now;
        script->startTime = c.start;
        EXPECT_EQ(session->duration(), c.seconds) << c.now << " " << c.start;
    }
}

TEST_F(CallSessionModel, IvrCallIdOnlyForAJoinedTwoPartyCall)
{
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    auto member = [](uint64_t id) {
        tkd_csb_ParticipantInfo p{};
        p.memberId = id;
        return p;
    };
    // With status 5, no 0x20 flag and exactly two members, the first nonzero member id is the
    // answer: {70, 71} gives 70 and {0, 71} gives 71. The flag, status 4 or a third member each
    // turn it into 0.
    const struct {
        uint32_t status, phone;
        std::vector<uint64_t> members;
        uint64_t ivr;
    } cases[] = {
        {5, 0, {70, 71}, 70}, {5, 0, {0, 71}, 71}, {5, 0x20, {70, 71}, 0}, {4, 0, {70, 71}, 0}, {5, 0, {70, 71, 72}, 0},
    };
    for (const auto& c : cases) {
        call.state.status = c.status;
        call.state.phoneCallFlags = c.phone;
        call.participants.clear();
        for (uint64_t m : c.members) call.participants.push_back(member(m));
        call.fireStateChanged();
        EXPECT_EQ(session->ivrCallId(), c.ivr) << c.status << " " << c.phone << " " << c.members.size();
    }
}

TEST_F(CallSessionModel, AGroupCallIsNamedSoOnlyOutsideAChat)
{
    FakeCall& call = world->make(5, 11, 0x20);
    // The peer's name is known from the start, yet a group call outside a chat must not show it.
    call.peerName = "Team chat";
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    EXPECT_EQ(session->displayName(), "Group call");
    // No event is fired: the chat mark is asked for when the name is.
    script->chatCall = 1;
    EXPECT_EQ(session->displayName(), "Team chat");
    // Of "chat:ab:cd12" the last part alone, cd12, is the chat id.
    call.peerNumber = "chat:ab:cd12";
    EXPECT_EQ(session->chatId(), "cd12");
}

TEST_F(CallSessionModel, ParticipantLabelsAndLines)
{
    auto person = [](uint32_t callId, uint64_t uid, const char* number, uint32_t state) {
        TkdParticipantInfo p;
        p.callId = callId;
        p.uid = uid;
        p.displayName = "Ann";
        // A number to display is given only to participants without a uid.
        p.numberDisplay = uid ? "" : "+1 555";
        p.numberValue = number;
        p.stateFlags = state;
        return p;
    };
    // The first row has call id 7, the viewer's own, and reads "you" even without the 0x08 audio
    // flag. With uid 0 the number decides: 15550 is a phone number, so it takes the first line and
    // the name moves to the second, while the other text makes the participant a guest. A user
    // with a uid gets no label unless audio is missing.
    const struct {
        TkdParticipantInfo p;
        std::optional<QString> label;
        QString first, second;
    } cases[] = {
        {person(7, 0, "vovadivuvar", 0), QString("you"), "Ann", ""},
        {person(8, 0, "vovadivuvar", 0x08), QString("guest"), "Ann", ""},
        {person(8, 3, "", 0x08), std::nullopt, "Ann", ""},
        {person(8, 3, "", 0), QString("no audio"), "Ann", ""},
        {person(8, 0, "15550", 0x08), std::nullopt, "+1 555", "Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.numberValue.toStdString() + " " + std::to_string(c.p.uid));
        EXPECT_EQ(c.p.getLabel(7), c.label);
        EXPECT_EQ(c.p.displayInfo(), std::make_pair(c.first, c.second));
    }
}

TEST_F(CallSessionModel, OperationsOnANilCallLogAndNeverReachTheCore)
{
    auto dummy = TkdCallSessionImpl::dummy(*ctx);
    // Level and text are both compared, because some operations log a panic and others just a
    // warning.
    const struct {
        std::function<void()> op;
        const char* level;
        const char* text;
    } cases[] = {
        {[&] { dummy->merge(3); }, "panic", "Can't merge nil call"},
        {[&] { dummy->selfMute(true); }, "warning", "Can't self mute for nil call"},
        {[&] { dummy->participantMute(3, true); }, "warning", "Can't mute participant for nil call"},
        {[&] { dummy->dropParticipant(3); }, "warning", "Can't drop participant for nil call"},
        {[&] { dummy->turnWebCam(true); }, "warning", "Can't turn webcam for nil call"},
        {[&] { dummy->turnRecording(true); }, "warning", "Can't turn recording for nil call"},
        {[&] { dummy->sendDTMF("1"); }, "panic", "Can't send DTMF for nil call"},
        {[&] { dummy->transferToNumber("1"); }, "panic", "Can't transfer nil call"},
        {[&] { dummy->completeTransfer(2); }, "panic", "Can't complete transfer for nil call"},
        {[&] { dummy->setReaction(2); }, "warning", "Can't set reaction for nil call"},
        {[&] {
             // The capture is there to fill the argument; the refusal comes from the missing
             // bridge.
             TKD::TkdDisplayCapture none(*ctx, nullptr);
             dummy->startScreenSharing(none);
         },
         "panic", "Can't start screensharing for nil call"},
        {[&] { dummy->stopScreenSharing(); }, "panic", "Can't stop screensharing for nil call"},
    };
    for (const auto& c : cases) {
        const size_t before = fake().logTexts(c.level).size();
        c.op();
        const std::vector<std::string> texts = fake().logTexts(c.level);
        // Exactly one new line at that level: an operation may neither stay silent nor log twice.
        ASSERT_EQ(texts.size(), before + 1) << c.text;
        EXPECT_EQ(texts.back(), c.text);
    }
    // A search limited to position 0 finds the prefix only at the start of a name, so npos means
    // the call is not a bridge function. The whole record is scanned, which works because this
    // test makes no bridge.
    for (const TKDFake::Call& c : fake().calls()) EXPECT_EQ(c.name.rfind("tkd_csb_", 0), std::string::npos) << c.name;
}

TEST_F(CallSessionModel, OperationsReachTheBridgeWithTheirArguments)
{
    FakeCall& call = world->make(5, 11);
    auto session = TkdCallSessionImpl::fromPtr(*ctx, call.handle());
    session->merge(12, 900);
    EXPECT_EQ(fake().last("tkd_csb_merge")->args, (std::vector<std::string>{named(call.handle()), "12", "900"}));
    session->selfMute(true);
    // The first argument is the bridge handle, so the mute flag is at index 1.
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args[1], "1");
    session->sendDTMF("5#");
    EXPECT_EQ(fake().count("tkd_csb_sendDTMF"), 1u);
    session->stopScreenSharing();
    EXPECT_EQ(fake().last("tkd_csb_stopScreenShaering")->args, (std::vector<std::string>{named(call.handle())}));
}

TEST_F(CallSessionModel, ApplyReplacesOnlyTheCallerFieldsGiven)
{
    TKD::TkdStartCallInfo info;
    info.toNumberValue = "15550101";
    info.fromName = "Ann";
    info.fromUID = 7;
    // A field left unset in the changes keeps its value from info: the name and uid survive, while
    // the number and transfer id are replaced.
    TKD::TkdStartCallInfo::Changes changes;
    changes.fromNumberValue = "15550002";
    changes.transferCallId = 42;
    const TKD::TkdStartCallInfo out = info.apply(changes);
    EXPECT_EQ(out.toNumberValue, "15550101");
    EXPECT_EQ(out.fromName, "Ann");
    EXPECT_EQ(out.fromUID, 7u);
    EXPECT_EQ(out.fromNumberValue, "15550002");
    EXPECT_EQ(out.transferCallId, 42u);
    EXPECT_TRUE(info.fromNumberValue.isEmpty()) << "a copy";
}

TEST_F(CallSessionModel, TheEmptyParticipantAndTheStartRecordInTheirOrder)
{
    const TkdParticipantInfo none = TkdParticipantInfo::dummy();
    // One sum covers six fields that must all be zero.
    EXPECT_EQ(none.participantId + none.callId + none.profileFlags + none.memberState + none.stateFlags + none.reaction,
              0u);
    EXPECT_EQ(none.memberId + none.uid + none.contactId, 0u);
    for (const QString& text : {none.displayName, none.numberDisplay, none.numberValue, none.avatarURL})
        EXPECT_TRUE(text.isEmpty());
    // The callee's number display comes before its number value.
    const TKD::TkdStartCallInfo info{.toUID = 3, .toNumberDisplay = "+1 555 0101", .toNumberValue = "15550101"};
    // Designated initializers must follow the order of declaration, so the record above compiles
    // only while toUID, toNumberDisplay and toNumberValue are declared in that order.
    EXPECT_EQ(info.toNumberDisplay, "+1 555 0101");
    EXPECT_EQ(info.toNumberValue, "15550101");
}

TEST_F(CallSessionModel, AvatarColoursFollowTheWholeUid)
{
    // Both halves of a 64-bit uid pick the colour, as on every other avatar of that user.
    const uint64_t uid = 0x0200000100000003ull;
    // This uid has bits set in both halves; cut to 32 bits it would be 3, and the comparison would
    // fail.
    TkdParticipantInfo p;
    p.uid = uid;
    p.displayName = "Ann Lee";
    EXPECT_EQ(p.avatarInfo().defaultIndex, static_cast<int64_t>(uid));

    TKD::TkdCallPeerInfo peer;
    peer.uid = uid;
    EXPECT_EQ(peer.avatarInfo().defaultIndex, static_cast<int64_t>(uid));

    // With no uid, the index comes from the id that makePstnUID derives from the number.
    TKD::TkdCallPeerInfo byNumber;
    byNumber.numberValue = "15551234567";
    const uint64_t pstn = TKD::Zaz::ZazUser::makePstnUID(byNumber.numberValue);
    // The derived id must need more than 32 bits, or the check below could not notice a lost upper
    // half.
    ASSERT_GT(pstn, 0xFFFFFFFFull);
    EXPECT_EQ(byNumber.avatarInfo().defaultIndex, static_cast<int64_t>(pstn));
}
