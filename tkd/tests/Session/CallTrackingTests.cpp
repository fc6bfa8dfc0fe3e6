#include "FakeAccount.h"
#include "TKD/TkdCSList.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"

using TKD::TkdCallSessionPtr;
using TKD::TkdUserSession;

namespace {

// A call session whose flags the test sets; holds and activations are recorded.
struct StandInCall : TKD::TkdCallSession {
    explicit StandInCall(std::string id) : id(std::move(id)) {}
    std::string id;
    bool ready = true, active = false, conference = false, ringing = false, noMainWindow = false, viewer = false,
         holdByUser = false, lobby = false, held = false, accepted = false, viewerAsked = false;
    QString peer;

    QString sessionId() const override { return QString::fromStdString(id); }
    tkd_csb* handle() const override { return TKDFake::Handle{const_cast<StandInCall*>(this)}; }
    bool isSessionReady() const override { return ready; }
    bool isActive() const override { return active; }
    bool isConference() const override { return conference; }
    bool isRinging() const override { return ringing; }
    uint32_t phoneCallFlags() const override { return 0; }
    bool isNoMainWindow() const override { return noMainWindow; }
    bool isViewer() const override { return viewer; }
    bool isHoldByUser() const override { return holdByUser; }
    bool isInParitipantLobby() const override { return lobby; }
    QString peerNumberValue() const override { return peer; }
    void turnActiveFlag(bool on) override { active = on; }
    void turnHold(bool hold) override { held = hold; }
    void accept() override { accepted = true; }
    void requestViewer() override { viewerAsked = true; }
};

struct StandInList : TKD::TkdCSList {
    std::vector<TkdCallSessionPtr> phone, other;
    std::shared_ptr<TKD::TkdCSCListener> listener;
    TkdCallSessionPtr choice;
    TkdCallSessionPtr started;
    TKD::TkdStartCallInfo lastStart;
    int startCount = 0;

    tkd_csl* handle() const override { return TKDFake::Handle{const_cast<StandInList*>(this)}; }
    std::vector<TkdCallSessionPtr> phoneSessions() const override { return phone; }
    std::vector<TkdCallSessionPtr> otherDeviceSessions() const override { return other; }
    uint32_t callsCount() override { return uint32_t(phone.size() + other.size()); }
    TkdCallSessionPtr session(uint32_t i) override
    {
        return i < phone.size() ? phone.at(i) : other.at(i - phone.size());
    }
    TkdCallSessionPtr findActiveCall(const TkdCallSessionPtr&) override { return choice; }
    TkdCallSessionPtr startOutCall(tkd_us*, const TKD::TkdStartCallInfo& info) override
    {
        ++startCount;
        lastStart = info;
        return started;
    }
    void addPhoneListener(std::shared_ptr<TKD::TkdCSCListener> l) override { listener = std::move(l); }
};

} // namespace

class CallTracking : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        account.add(100, {"+15550001", "+15550002"});
        account.script();
        TkdUserSession::setCSListFactory(*ctx, [this](TKD::UiContext&, tkd_queue*) { return list; });
        TkdUserSession::start(*ctx, "77", "tok", "talk");
        session = TkdUserSession::current(*ctx);
    }
    std::shared_ptr<StandInCall> call(const std::string& id, bool active)
    {
        auto c = std::make_shared<StandInCall>(id);
        c->active = active;
        list->phone.push_back(c);
        return c;
    }
    FakeAccount account{fake()};
    std::shared_ptr<StandInList> list = std::make_shared<StandInList>();
    TkdUserSession* session = nullptr;
};

TEST_F(CallTracking, SecondActiveCallDoesNotTakeOverAndBecomesTheHeldCall)
{
    auto a = call("a", true);
    list->listener->onNewCall(a);
    EXPECT_EQ(session->activeCall(), a);
    EXPECT_EQ(fake().count("tkd_wnd_show"), 1u);
    auto b = call("b", true);
    list->listener->onNewCall(b);
    EXPECT_EQ(session->activeCall(), a);
    EXPECT_EQ(session->holdCall(), b);
    EXPECT_TRUE(b->held);
    EXPECT_FALSE(a->held);
    const auto infos = fake().logTexts("info");
    EXPECT_NE(std::find(infos.begin(), infos.end(),
                        "Ignore new active call " + fake().describe(b.get()) + " b, already have a"),
              infos.end());
}

TEST_F(CallTracking, EndedAndRemovedActiveCallGivesWayToTheListsChoice)
{
    auto a = call("a", true);
    auto b = call("b", true);
    list->listener->onNewCall(a);
    list->listener->onNewCall(b);
    std::vector<TkdCallSessionPtr> previous;
    auto l = session->createListener([&](const TkdCallSessionPtr& p) { previous.push_back(p); });
    a->active = false;
    list->phone.erase(list->phone.begin());
    list->choice = b;
    list->listener->onCallEnded(a, 16);
    list->listener->onCallRemoved(a);
    EXPECT_EQ(session->activeCall(), b);
    EXPECT_EQ(session->holdCall(), nullptr);
    EXPECT_EQ(previous, std::vector<TkdCallSessionPtr>{a});
    EXPECT_FALSE(b->held);
}

TEST_F(CallTracking, CallTheUserHeldStaysHeldWhenItBecomesActiveAgain)
{
    auto a = call("a", true);
    auto b = call("b", true);
    list->listener->onNewCall(a);
    list->listener->onNewCall(b);
    b->holdByUser = true;
    session->setActiveCall(b);
    EXPECT_EQ(session->activeCall(), b);
    EXPECT_TRUE(b->held);
    EXPECT_TRUE(a->held);
    a->holdByUser = false;
    session->setActiveCall(a);
    EXPECT_FALSE(a->held);
}

TEST_F(CallTracking, NewActiveCallWithoutMainWindowDoesNotBringItForward)
{
    auto a = call("a", true);
    a->noMainWindow = true;
    list->listener->onNewCall(a);
    EXPECT_EQ(session->activeCall(), a);
    EXPECT_EQ(fake().count("tkd_wnd_show"), 0u);
}

TEST_F(CallTracking, ForeignLocalNumberIsReplacedBySelectedNumberAndNoNumberStopsTheCall)
{
    std::vector<QString> errors;
    session->setErrorHook([&](const QString& e) { errors.push_back(e); });
    // No number selected yet.
    session->startOutCall2(5, "+1999", "", {.localNumber = "+1888"});
    EXPECT_EQ(list->startCount, 0);
    EXPECT_EQ(errors, std::vector<QString>{"Please select persone with number"});
    EXPECT_EQ(fake().logTexts("warning").back(), "Need select a local number");

    session->selectPersonaWithNumber(100, TKD::Zaz::ZazPhoneNumberInfo{.e164 = "+15550002"});
    auto out = call("out", true);
    list->started = out;
    session->startOutCall2(5, "+1999", "", {.localNumber = "+1888"});
    ASSERT_EQ(list->startCount, 1);
    EXPECT_EQ(list->lastStart.fromNumberValue, "+15550002");
    EXPECT_EQ(list->lastStart.fromUID, 100u);
    EXPECT_EQ(session->activeCall(), out);
    session->startOutCall2(5, "+1999", "", {.localNumber = "+15550001"});
    EXPECT_EQ(list->lastStart.fromNumberValue, "+15550001");
    EXPECT_EQ(list->lastStart.fromNumberDisplay, "+15550001");
}

TEST_F(CallTracking, ReplacedLocalNumberTakesTheSelectedNumbersDisplayFormAsItIs)
{
    auto out = call("out", true);
    list->started = out;
    session->selectPersonaWithNumber(100, TKD::Zaz::ZazPhoneNumberInfo{.display = "Main line", .e164 = "+15550002"});
    session->startOutCall2(5, "+1999", "", {.localNumber = "+1888"});
    EXPECT_EQ(list->lastStart.fromNumberValue, "+15550002");
    EXPECT_EQ(list->lastStart.fromNumberDisplay, "Main line");
    // The selected number's display form is taken even when empty; only a valid own value fills an
    // empty display with itself.
    session->selectPersonaWithNumber(100, TKD::Zaz::ZazPhoneNumberInfo{.e164 = "+15550001"});
    session->startOutCall2(5, "+1999", "", {.localNumber = "+1888"});
    EXPECT_EQ(list->lastStart.fromNumberValue, "+15550001");
    EXPECT_EQ(list->lastStart.fromNumberDisplay, "");
}

TEST_F(CallTracking, MergeNeedsTwoCallsNotBothConferencesAndNoneInTheLobby)
{
    struct Case {
        bool activeConf, heldConf, lobby, expected;
    };
    const Case cases[] = {{false, false, false, true},
                          {true, false, false, true},
                          {true, true, false, false},
                          {false, false, true, false}};
    auto a = call("a", true);
    auto b = call("b", true);
    list->listener->onNewCall(a);
    list->listener->onNewCall(b);
    for (const Case& c : cases) {
        a->conference = c.activeConf;
        b->conference = c.heldConf;
        b->lobby = c.lobby;
        EXPECT_EQ(session->isOutgoingCallMergeAvailable(), c.expected) << c.activeConf << c.heldConf << c.lobby;
    }
    list->phone.pop_back();
    b->active = false;
    list->listener->onCallRemoved(b);
    EXPECT_FALSE(session->isOutgoingCallMergeAvailable());
}

TEST_F(CallTracking, HoldAndAcceptTakesOnlyARingingCall)
{
    auto a = call("a", true);
    list->listener->onNewCall(a);
    auto r = call("r", false);
    session->holdAndAccept("zz");
    EXPECT_EQ(fake().logTexts("error").back(), "Call zz not found for accept");
    session->holdAndAccept("r");
    EXPECT_EQ(fake().logTexts("warning").back(), "Call r is not ringing for accept");
    r->ringing = true;
    session->holdAndAccept("r");
    EXPECT_TRUE(r->accepted);
    EXPECT_EQ(session->activeCall(), r);
    EXPECT_TRUE(a->held);
}

TEST_F(CallTracking, AMeetingsOutCallDialsItsTargetWithoutShowingIt)
{
    TKD::Zaz::ZazMeetingOutCall meeting;
    meeting.calleeUid = 5;
    meeting.calleeNumber = "meeting:0000000000000007:00000000000000AB";
    meeting.meetingId = 42;
    session->selectPersonaWithNumber(100, TKD::Zaz::ZazPhoneNumberInfo{.e164 = "+15550002"});
    ctx->single<TKD::Zaz::ZazMeetingsHooks>().startOutCall(meeting);
    ASSERT_EQ(list->startCount, 1);
    const TKD::TkdStartCallInfo& info = list->lastStart;
    EXPECT_EQ(info.toUID, 5u);
    EXPECT_EQ(info.toNumberValue, meeting.calleeNumber);
    EXPECT_TRUE(info.toNumberDisplay.isEmpty());
    EXPECT_TRUE(info.toName.isEmpty());
    EXPECT_TRUE(info.toAvatar.isEmpty());
    EXPECT_TRUE(info.isMeet);
    EXPECT_FALSE(info.withVideo);
    EXPECT_EQ(info.meetingId, 42u);
    EXPECT_EQ(info.transferCallId, 0u);
}
