/*
 * Drives a call list the way the core would: a test makes a fake call, fires its events and
 * compares heard, which pins down who is told and in what order. A call's phone flags choose the
 * collection it joins, and a change of flags moves it. A native callback finds its model by the
 * index in the link, so the tests also cover ref ids and indexes that match no model. The rest
 * covers searches among the calls and the exact sequence of core calls behind an outgoing call.
 */
#include "CallBridgeFixture.h"

using TKD::TkdCallSessionImpl;
using TKD::TkdCSCollectionType;
using TKDFake::CallBridge::FakeCall;

class CallList : public CallBridgeFixture {
protected:
    void SetUp() override
    {
        CallBridgeFixture::SetUp();
        makeList();
    }
    // The list's session of a fake call.
    std::shared_ptr<TkdCallSessionImpl> sessionOf(FakeCall& c) { return TkdCallSessionImpl::fromPtr(*ctx, c.handle()); }
};

TEST_F(CallList, IsLinkedOverTheWindowsQueue)
{
    EXPECT_EQ(fake().last("tkd_csl_create")->args, (std::vector<std::string>{named(ctx->channel.queue())}));
    ASSERT_NE(world->listLink(), nullptr);
    // The first list in a context has index 0, and callbacks must bring that index back.
    EXPECT_EQ(world->listLink()->index, 0);
    EXPECT_NE(world->listLink()->onNewCall, nullptr);
    EXPECT_NE(world->listLink()->onCallFinished, nullptr);
    EXPECT_EQ(TKD::TkdCSListImpl::current(*ctx), list);
}

TEST_F(CallList, ReadyNewCallsGoToTheCollectionOfTheirFlags)
{
    // Flag 0x04 wins over 0x10: the third case has both and goes to the lobby, whose joining
    // leaves no text of its own in heard.
    const struct {
        uint32_t flags;
        TkdCSCollectionType type;
        std::vector<std::string> heard;
    } cases[] = {
        {0x80, TkdCSCollectionType::phone, {"phone added 11", "new 11"}},
        {0x10, TkdCSCollectionType::otherDevice, {"other added 11", "new 11"}},
        {0x04 | 0x10, TkdCSCollectionType::hostLobby, {"new 11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        heard.clear();
        FakeCall& call = world->make(5, 11, c.flags);
        world->fireNewCall(call);
        EXPECT_EQ(heard, c.heard);
        auto session = sessionOf(call);
        EXPECT_EQ(session->currentCollection(), c.type);
        // The bridge's ref id, the model's and the link's index must agree, because callbacks and
        // lookups find the session by that number.
        EXPECT_EQ(call.refId, session->getRefId());
        ASSERT_NE(call.link(), nullptr);
        EXPECT_EQ(call.link()->index, call.refId);
        // Every case uses ids 5 and 11 again, so the call is finished before the next one is made.
        world->fireFinished(call);
    }
    EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(list->hostLobby().isEmpty());
    EXPECT_TRUE(list->hostLobby().awaitingApproval().empty());
    EXPECT_TRUE(panics().empty());
}

TEST_F(CallList, ACallThatIsNotReadyJoinsItsCollectionWhenItBecomesReady)
{
    // Session id 0 means not ready: the list announces the call, but no collection takes it yet.
    FakeCall& call = world->make(5, 0);
    world->fireNewCall(call);
    EXPECT_EQ(heard, (std::vector<std::string>{"new 0"}));
    EXPECT_TRUE(list->phoneSessions().empty());
    // The id is set before the ready event because the session takes it up then: the texts that
    // follow say 21, not 0.
    call.sessionId = 21;
    call.fireReady();
    EXPECT_EQ(heard, (std::vector<std::string>{"new 0", "phone added 21", "changed 21"}));
    EXPECT_EQ(ids(list->phoneSessions()), (std::vector<std::string>{"21"}));
}

TEST_F(CallList, JoiningACollectionFromNoneFirstWritesTheReturnToUnknown)
{
    FakeCall& call = world->make(5, 0);
    world->fireNewCall(call);
    call.sessionId = 21;
    call.fireReady();
    // The word after the last space of each "Assign call" line is the collection's name. One join
    // writes two such lines, first unknown and then phone.
    std::vector<std::string> assigns;
    for (const std::string& t : fake().logTexts("event"))
        if (t.rfind("Assign call ", 0) == 0) assigns.push_back(t.substr(t.rfind(' ') + 1));
    EXPECT_EQ(assigns, (std::vector<std::string>{"TkdCSCollectionType.unknown", "TkdCSCollectionType.phone"}));
}

TEST_F(CallList, ACallLeavingTheOtherDeviceMovesToPhoneCalls)
{
    FakeCall& call = world->make(5, 11, 0x10);
    world->fireNewCall(call);
    heard.clear();
    call.state.phoneCallFlags = 0x80;
    call.fireStateChanged();
    // The old collection reports the removal before the new one reports the call, and the list's
    // own change comes last.
    EXPECT_EQ(heard, (std::vector<std::string>{"other removed 11", "phone added 11", "changed 11"}));
    EXPECT_TRUE(list->otherDeviceSessions().empty());
    EXPECT_EQ(ids(list->phoneSessions()), (std::vector<std::string>{"11"}));
    heard.clear();
    // Firing again with the same flags moves nothing, so the collection reports a change instead
    // of a removal and an addition.
    call.fireStateChanged();
    EXPECT_EQ(heard, (std::vector<std::string>{"phone changed 11", "changed 11"}));
}

TEST_F(CallList, EveryCollectionMakesListenersOfItsOwnEvents)
{
    using TKD::TkdCSCollection;
    // movedFlags belong to a different collection than flags, so applying them makes the call
    // leave the one under test.
    const struct {
        TkdCSCollectionType type;
        uint32_t flags;
        uint32_t movedFlags;
    } cases[] = {
        {TkdCSCollectionType::phone, 0x80, 0x10},
        {TkdCSCollectionType::otherDevice, 0x10, 0x80},
        {TkdCSCollectionType::hostLobby, 0x04, 0x80},
    };
    // Every case takes two fresh ids, 31 and 32, then 33 and 34, then 35 and 36, so texts of one
    // case can't match another.
    uint32_t sid = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(TKD::toText(c.type).toStdString());
        // The cast gives the branches of the conditional one common type.
        TkdCSCollection& collection = c.type == TkdCSCollectionType::phone ? list->phone()
                                      : c.type == TkdCSCollectionType::otherDevice
                                          ? list->otherDevice()
                                          : static_cast<TkdCSCollection&>(list->hostLobby());
        EXPECT_EQ(collection.type(), c.type);
        std::vector<std::string> told;
        auto l = collection.createListener([&](const TKD::TkdCallSessionPtr& s) { told.push_back("added " + id(s)); },
                                           [&](const TKD::TkdCallSessionPtr& s) { told.push_back("changed " + id(s)); },
                                           [&](const TKD::TkdCallSessionPtr& s) { told.push_back("removed " + id(s)); },
                                           [&] { told.push_back("attributes"); });
        // createListener takes no callback for an ended call, which is why fireEnded below adds
        // nothing to told.
        EXPECT_FALSE(l->onCallEnded);
        // Removing null must be harmless and must leave l in place: the events below still have to
        // reach it.
        collection.delListener(nullptr);
        ++sid;
        FakeCall& call = world->make(sid, sid, c.flags);
        world->fireNewCall(call);
        call.fireStateChanged();
        call.fireEnded(2);
        // Setting the group is what raises the lobby's attributes event. It is done while the call
        // is still in the lobby, so the event comes before the removal.
        if (c.type == TkdCSCollectionType::hostLobby) list->hostLobby().setAutoAcceptGroupId(7);
        call.state.phoneCallFlags = c.movedFlags;
        call.fireStateChanged();
        const std::string n = std::to_string(sid);
        // For the lobby case with id 35 this becomes added 35, changed 35, attributes, removed 35.
        std::vector<std::string> expected{"added " + n, "changed " + n};
        if (c.type == TkdCSCollectionType::hostLobby) expected.push_back("attributes");
        expected.push_back("removed " + n);
        EXPECT_EQ(told, expected);
        collection.delListener(l);
        told.clear();
        // A second call in the same collection shows that the removed listener hears nothing more.
        ++sid;
        FakeCall& later = world->make(sid, sid, c.flags);
        world->fireNewCall(later);
        EXPECT_TRUE(told.empty());
        // Both calls are finished so that the next case starts with empty collections.
        world->fireFinished(call);
        world->fireFinished(later);
    }
    EXPECT_TRUE(panics().empty());
}

TEST_F(CallList, AnEndedCallTellsItsCollectionThenTheList)
{
    FakeCall& call = world->make(5, 11);
    world->fireNewCall(call);
    heard.clear();
    // The 2 is the end reason, which shows up in the list's text alone.
    call.fireEnded(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"phone ended 11", "ended 11 2"}));
}

TEST_F(CallList, AFinishedCallLeavesItsCollectionAndKeepsItsBridge)
{
    FakeCall& call = world->make(5, 11);
    world->fireNewCall(call);
    // The session is kept in a local so it can still be examined once the list has let it go.
    auto session = sessionOf(call);
    heard.clear();
    world->fireFinished(call);
    EXPECT_EQ(heard, (std::vector<std::string>{"phone removed 11", "finished 5"}));
    // Here the end comes from the bridge's side, so the model must neither destroy nor release it.
    EXPECT_EQ(fake().count("tkd_csb_destroy"), 0u);
    EXPECT_EQ(fake().count("tkd_csb_release"), 0u);
    EXPECT_FALSE(session->isValid());
    EXPECT_EQ(session->status(), TkdCallSessionImpl::kStatusDestroyed);
    // The session id still reads 11 after the model has become invalid, so late listeners can tell
    // which call it was.
    EXPECT_EQ(session->sessionId(), "11");
    // -1 on the bridge means no model: a later lookup by this handle must not find the finished
    // session.
    EXPECT_EQ(call.refId, -1);
    EXPECT_EQ(session->currentCollection(), TkdCSCollectionType::unknown);
}

TEST_F(CallList, FindActiveCall)
{
    FakeCall& a = world->make(1, 11, 0x80);
    FakeCall& ringing = world->make(2, 12, 0x02);
    FakeCall& b = world->make(3, 13, 0x80);
    FakeCall& idle = world->make(4, 14, 0);
    // The status is set before the call is announced, so the session has it from the start.
    ringing.state.status = TkdCallSessionImpl::kStatusSettingUp;
    for (FakeCall* c : {&a, &ringing, &b, &idle}) world->fireNewCall(*c);
    // A preferred call that is active or ringing is returned itself. The idle one is not, so the
    // search falls back to the first active call, 11, as it does with no preference.
    const struct {
        FakeCall* preferred;
        std::string found;
    } cases[] = {{&ringing, "12"}, {&b, "13"}, {&idle, "11"}, {nullptr, "11"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        EXPECT_EQ(id(list->findActiveCall(c.preferred ? sessionOf(*c.preferred) : nullptr)), c.found);
    }
    world->fireFinished(a);
    world->fireFinished(b);
    // The ringing call is still in the list, yet the answer is null: it counts only when it is the
    // preferred one.
    EXPECT_EQ(list->findActiveCall(sessionOf(idle)), nullptr);
}

TEST_F(CallList, FindCallForBridgeWalksTheNativeList)
{
    FakeCall& a = world->make(1, 11);
    FakeCall& b = world->make(2, 12);
    b.bridgeId = 700;
    world->fireNewCall(a);
    world->fireNewCall(b);
    EXPECT_EQ(id(list->findCallForBridge(700)), "12");
    EXPECT_EQ(list->findCallForBridge(701), nullptr);
    // The count is taken before the search for id 0, which must answer null without asking the
    // native list for a single call.
    const size_t walked = fake().count("tkd_csl_call");
    EXPECT_EQ(list->findCallForBridge(0), nullptr);
    EXPECT_EQ(fake().count("tkd_csl_call"), walked);
}

TEST_F(CallList, StartOutCallMakesBothPartiesThenFillsThemAndAlwaysPassesTheActiveFlag)
{
    FakeCall& out = world->make(9, 31, 0x80);
    // The fake core hands out this call as the result of tkd_csl_start.
    world->starting = &out;
    TKD::TkdStartCallInfo info;
    info.fromUID = 100;
    info.fromNumberDisplay = "+1 555 0001";
    info.fromNumberValue = "15550001";
    info.fromName = "Me";
    info.fromAvatar = "me.png";
    // A zero uid and an empty avatar are still written to the record: the expected calls hold
    // setUID 0 and an empty swapAvatar.
    info.toUID = 0;
    info.toNumberDisplay = "+1 555 0099";
    info.toNumberValue = "15550099";
    info.toName = "Bob";
    info.toAvatar = "";
    info.isMeet = true;
    info.transferCallId = 77;
    int userSession = 0;
    // Calls recorded before this point belong to the setup and are skipped.
    const size_t before = fake().calls().size();
    // The link, the user session and the ref id must be set before the session reads its ids and
    // state. The two party records are destroyed last, well after the start call that takes them.
    auto call = list->startOutCall(TKDFake::Handle{&userSession}, info);
    std::vector<std::string> seen;
    for (size_t i = before; i < fake().calls().size(); ++i) {
        const TKDFake::Call& c = fake().calls()[i];
        // A call with two arguments on a party record is a setter, so its value is kept for
        // comparison. String sizing and log calls are left out because they say nothing about the
        // order under test.
        if (c.name.rfind("tkd_cpi_", 0) == 0 && c.args.size() == 2)
            seen.push_back(c.name + " " + c.args[1]);
        else if (c.name != "tkd_stdStringSetSize" && c.name.rfind("tkd_log_", 0) != 0)
            seen.push_back(c.name);
    }
    // Both records are made before either is filled.
    EXPECT_EQ(seen, (std::vector<std::string>{"tkd_cpi_create",
                                              "tkd_cpi_create",
                                              "tkd_cpi_setUID 100",
                                              "tkd_cpi_swapNumberDisplay \"+1 555 0001\"",
                                              "tkd_cpi_swapNumberValue \"15550001\"",
                                              "tkd_cpi_swapName \"Me\"",
                                              "tkd_cpi_swapAvatar \"me.png\"",
                                              "tkd_cpi_setUID 0",
                                              "tkd_cpi_swapNumberDisplay \"+1 555 0099\"",
                                              "tkd_cpi_swapNumberValue \"15550099\"",
                                              "tkd_cpi_swapName \"Bob\"",
                                              "tkd_cpi_swapAvatar \"\"",
                                              "tkd_csl_start",
                                              "tkd_csb_setLink",
                                              "tkd_csb_setUserSession",
                                              "tkd_csb_setRefId",
                                              "tkd_csb_objectId",
                                              "tkd_csb_sessionId",
                                              "tkd_csb_sessionState",
                                              "tkd_csb_bridgeId",
                                              "tkd_cpi_destroy",
                                              "tkd_cpi_destroy"}));
    const std::vector<std::string>& args = fake().last("tkd_csl_start")->args;
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ(args[0], named(world->list.handle()));
    // The first three arguments are the list and the two parties. Of the rest, 77 is
    // transferCallId and the 1 before it is the constant supplied by the binding.
    EXPECT_EQ(std::vector<std::string>(args.begin() + 3, args.end()), (std::vector<std::string>{"1", "0", "1", "77"}));
    EXPECT_EQ(fake().last("tkd_csb_setUserSession")->args[1], named(&userSession));
    EXPECT_EQ(call->handle(), out.handle());
    // A call started here is announced through the same listeners, in the same order, as one the
    // bridge reports.
    EXPECT_EQ(heard, (std::vector<std::string>{"phone added 31", "new 31"}));
}

TEST_F(CallList, CallbacksWithAnIndexOfNoModelArePanicLines)
{
    // One list is registered, so index 3 matches none; the "size 1" in the log line is that count.
    world->listLink()->onNewCall(3, 0, nullptr);
    // A valid call is needed first, since its link holds the session callbacks that are then given
    // bad indexes.
    FakeCall& call = world->make(5, 11);
    world->fireNewCall(call);
    call.link()->onSessionStateChanged(9);
    call.link()->onSessionEnded(-1, 2);
    EXPECT_EQ(panics(),
              (std::vector<std::string>{"TkdCSList._onNewCall(3) size 1", "TkdCallSession._onSessionStateChanged(9)",
                                        "TkdCallSession._onSessionEnded(-1)"}));
    // The three rejected callbacks must leave no trace here; just the valid call is heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"phone added 11", "new 11"}));
}

TEST_F(CallList, ContextWithoutAListHasNoCurrentList)
{
    // A second context in the same process: the current list belongs to a context, so the
    // fixture's list must not show up here.
    TKD::UiContext other(2, TKD::UiContext::processResolver(), std::make_unique<TKD::ManualScheduler>());
    EXPECT_EQ(TKD::TkdCSListImpl::current(other), nullptr);
}

TEST_F(CallList, AStartTheBridgeRefusesMakesNoCallAndFreesBothParties)
{
    // With no call to hand out, the fake start answers without a bridge.
    world->starting = nullptr;
    TKD::TkdStartCallInfo info;
    info.toNumberValue = "15550099";
    EXPECT_EQ(list->startOutCall(nullptr, info), nullptr);
    EXPECT_EQ(fake().count("tkd_cpi_create"), 2u);
    // The party records are freed on the failing path too, one destroy for each create.
    EXPECT_EQ(fake().count("tkd_cpi_destroy"), 2u);
    EXPECT_EQ(fake().count("tkd_csb_setLink"), 0u);
    EXPECT_TRUE(heard.empty());
    // The log line shows the last two digits and masks the other six of 15550099.
    EXPECT_EQ(fake().logTexts("error"), (std::vector<std::string>{"Fail start call to [******99]"}));
}

namespace {

// Keeps its own heard vector, separate from the fixture's, so two watchers on one list can be
// compared.
struct ListWatcher : TKD::TkdCSListListenerMixIn {
    std::vector<std::string> heard;
    void onNewCall(const TKD::TkdCallSessionPtr& c) override { heard.push_back("new " + c->sessionId().toStdString()); }
    void onCallChanged(const TKD::TkdCallSessionPtr& c) override
    {
        heard.push_back("changed " + c->sessionId().toStdString());
    }
    void onCallFinished(uint32_t objectId) override { heard.push_back("finished " + std::to_string(objectId)); }
};

} // namespace

TEST_F(CallList, AMixInHearsTheListThroughItsContainersUntilAllAreRemoved)
{
    ListWatcher watcher, other;
    list->addListener(&watcher);
    // The same watcher is added twice on purpose: each addition has its own wrapper, so one event
    // reaches it twice.
    list->addListener(&watcher);
    list->addListener(&other);
    FakeCall& call = world->make(6, 12, 0x80);
    world->fireNewCall(call);
    call.fireStateChanged();
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"new 12", "new 12", "changed 12", "changed 12"}));
    // One removal must drop both wrappers. The watcher's count then stays at 4, two new and two
    // changed, while the other watcher still hears the finish.
    list->delListener(&watcher);
    world->fireFinished(call);
    EXPECT_EQ(watcher.heard.size(), 4u) << "both wrappers went";
    EXPECT_EQ(other.heard.back(), "finished 6");
    // The list outlives this test body and the watchers are locals, so the last one is removed
    // before it goes out of scope.
    list->delListener(&other);
}
