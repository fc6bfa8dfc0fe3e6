/*
 * Drives ZazMeetingsManager with native events raised by hand and checks the list, the listener
 * calls, the alerts and the native calls that follow. Creating a manager registers a link of
 * callbacks, kept in links under its native handle; a test calls these with the link's index, the
 * manager changes its list, and the listener writes the event into heard. Alert notices arrive in
 * told. Meetings asked for by id are temporary: they stay out of the list and are given back by a
 * drain timer, which runs on the fixture's clock and so moves when a test advances it.
 */
#include "TKD/Zaz/ZazMeetingsManager.h"

#include "MeetingsFixture.h"
#include "TKD/Zaz/ZazActiveMeetings.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKD/Zaz/ZazState.h"

#include <algorithm>
#include <optional>

using TKD::Zaz::ZazMeeting;
using TKD::Zaz::ZazMeetingsManager;
using TKDFake::Meetings::FakeMeeting;

namespace {

int managerToken = 0; // its address is the native manager's handle
int clientToken = 0;  // and these of the native client and its main persona
int personaToken = 0;

// Base for the tests below: one manager over managerToken and one listener that writes events as
// text such as "updated 5", so kind, meeting and order can be compared in a single vector.
class MeetingsManagerTest : public MeetingsFixture {
protected:
    void SetUp() override
    {
        MeetingsFixture::SetUp();
        // 77 is the user id that alert notices carry, and the one the client's persona must have
        // for a call on a meeting's bridge to be announced.
        manager = ZazMeetingsManager::create(*ctx, TKDFake::Handle{&managerToken}, 77);
        // The listener is registered on the context rather than on this manager, so it also hears
        // managers that a test creates for itself. The callbacks go in the order updated, added,
        // removed.
        listener = ZazMeetingsManager::addListener(
            *ctx, [this](const auto& m) { heard.push_back("updated " + std::to_string(m->meetingId())); },
            [this](const auto& m) { heard.push_back("added " + std::to_string(m->meetingId())); },
            [this](const auto& m) { heard.push_back("removed " + std::to_string(m->meetingId())); });
    }
    void TearDown() override
    {
        // Both were made on the base fixture's context, so they are let go before the base tears
        // down.
        manager.reset();
        listener.reset();
        MeetingsFixture::TearDown();
    }
    // The window's client, its main persona of user id uid.
    void clientWithPersona(uint64_t uid)
    {
        // The fakes answer alike for whatever client handle they get: the one persona pointer, and
        // the uid the test chose.
        TKD_FAKE_ON(tkd_zaz_cli_persona, [](void*, uint64_t) -> void* { return &personaToken; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [uid](void*) -> uint64_t { return uid; });
        TKD::Zaz::ZazState::of(*ctx).init(TKDFake::Handle{&clientToken});
    }
    // at() throws when no link was registered under this handle, so a manager that failed to
    // register stops the test here instead of yielding a default link.
    const tkd_zaz_mm_Link& link() { return links.at(&managerToken); }
    // The index is handed back as the link gave it; it is how a callback finds its manager among
    // those alive. A wrong one is reported, as the test of broken events shows.
    void added(FakeMeeting& m) { link().onMeetingAdded(int32_t(link().index), TKDFake::Handle{&m}); }
    void updated(FakeMeeting& m) { link().onMeetingUpdated(int32_t(link().index), TKDFake::Handle{&m}); }
    void removed(FakeMeeting& m) { link().onMeetingRemoved(int32_t(link().index), TKDFake::Handle{&m}); }
    std::vector<uint64_t> order() const
    {
        std::vector<uint64_t> ids;
        for (const auto& m : manager->meetings()) ids.push_back(m->meetingId());
        return ids;
    }

    std::shared_ptr<ZazMeetingsManager> manager;
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> listener;
    // Grows in order of arrival. Tests clear it when they want to look at a later step alone.
    std::vector<std::string> heard;
};

} // namespace

// The group goes before the start time: the invitation, a whole day ahead, stands first, while
// meeting 2, one hour ahead, stands third.
TEST_F(MeetingsManagerTest, ListReadsInvitationThenLiveThenUpcomingThenPast)
{
    const uint32_t now = 1'800'000'000;
    FakeMeeting& past = world->add({.id = 1, .startTime = now - 3600, .seconds2start = -3600});
    FakeMeeting& soon = world->add({.id = 2, .startTime = now + 3600, .seconds2start = 3600});
    // The start lies 60 seconds back, yet the dynamic flag makes this meeting live. Counted as
    // past it would fall behind meeting 2.
    FakeMeeting& live =
        world->add({.id = 3, .startTime = now - 60, .flags = ZazMeeting::kFlagDynamic, .seconds2start = -60});
    FakeMeeting& invite = world->add({.id = 4, .startTime = now + 86400, .inviteState = 2, .seconds2start = 86400});
    for (FakeMeeting* m : {&past, &soon, &live, &invite}) added(*m);
    EXPECT_EQ(order(), (std::vector<uint64_t>{4, 3, 2, 1}));
    // Listeners hear the events in the order they came, whatever place each meeting took in the
    // list.
    EXPECT_EQ(heard, (std::vector<std::string>{"added 1", "added 2", "added 3", "added 4"}));
}

// Each row puts two meetings into a fresh manager and reads back their ids. Past meetings run
// backwards in time, so the most recent is on top, while upcoming and live ones run forwards.
TEST_F(MeetingsManagerTest, PairsSortByStartTheWayTheirKindWants)
{
    // The rows set startTime and seconds2start separately, and the two need not agree: in the last
    // row the starts lie 100 apart and the countdowns only 5. The countdown tells past from
    // upcoming; the start sorts within a kind.
    struct Case {
        const char* name;
        FakeMeeting a, b; // a has the earlier start
        std::vector<uint64_t> expected;
    } cases[] = {
        {"two past: later first",
         {.id = 1, .startTime = 100, .seconds2start = -200},
         {.id = 2, .startTime = 200, .seconds2start = -100},
         {2, 1}},
        {"two upcoming: earlier first",
         {.id = 1, .startTime = 100, .seconds2start = 100},
         {.id = 2, .startTime = 200, .seconds2start = 200},
         {1, 2}},
        {"two live: earlier first",
         {.id = 1, .startTime = 100, .status = 4},
         {.id = 2, .startTime = 200, .status = 4},
         {1, 2}},
        {"invitation before live",
         {.id = 1, .startTime = 100, .status = 4},
         {.id = 2, .startTime = 200, .inviteState = 2},
         {2, 1}},
        {"upcoming before past",
         {.id = 1, .startTime = 100, .seconds2start = -5},
         {.id = 2, .startTime = 200, .seconds2start = 0},
         {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The address of the row serves as the native handle, so each row has its own manager and
        // its own entry in links.
        tkd_zaz_mm* h = TKDFake::Handle{const_cast<Case*>(&c)};
        auto m = ZazMeetingsManager::create(*ctx, h, 1);
        // This reference is still used after the second add, so world must keep earlier meetings
        // in place when it grows.
        FakeMeeting& fa = world->add(c.a);
        FakeMeeting& fb = world->add(c.b);
        const tkd_zaz_mm_Link l = links.at(h);
        // The later meeting goes in first. A list that merely appended would give 2, 1 and fail
        // the rows that expect 1, 2; one that merely prepended would fail the others.
        l.onMeetingAdded(int32_t(l.index), TKDFake::Handle{&fb});
        l.onMeetingAdded(int32_t(l.index), TKDFake::Handle{&fa});
        std::vector<uint64_t> ids;
        for (const auto& x : m->meetings()) ids.push_back(x->meetingId());
        EXPECT_EQ(ids, c.expected);
    }
}

// Five bad events: two unknown indexes, a second add of a known meeting, and an update and a
// removal of one never added. Each leaves one log text, in this order, and neither the list nor
// the listeners notice.
TEST_F(MeetingsManagerTest, BrokenEventsLogTheirPanicTextAndChangeNothing)
{
    FakeMeeting& known = world->add({.id = 1});
    FakeMeeting& stranger = world->add({.id = 2});
    added(known);
    // The proper add above left "added 1" here; without the clear the last check would fail for a
    // good event.
    heard.clear();
    const tkd_zaz_mm_Link l = link();
    // The meeting is known and only the index is wrong. One manager is alive, so 5 is past the
    // end; the next call tries a negative index, possible because the callback takes a signed
    // number.
    l.onMeetingAdded(5, TKDFake::Handle{&known});
    l.onMeetingAdded(-1, TKDFake::Handle{&known});
    added(known);
    updated(stranger);
    removed(stranger);
    // describe supplies the handle's text, so no address has to be written into the expected
    // lines.
    EXPECT_EQ(panics(), (std::vector<std::string>{
                            "MeetingManager 5 not found, have 1 instances",
                            "MeetingManager -1 not found, have 1 instances",
                            fake().describe(&known).insert(0, "ZazMeeting ").append(" already exists"),
                            fake().describe(&stranger).insert(0, "ZazMeeting ").append(" not found for update"),
                            fake().describe(&stranger).insert(0, "ZazMeeting ").append(" not found for remove"),
                        }));
    EXPECT_EQ(manager->meetings().size(), 1u);
    EXPECT_TRUE(heard.empty());
}

// A meeting got through needMeeting is already known to the manager although meetings() does not
// show it. The added event is therefore refused like a second add, and the meeting does not move
// into the list.
TEST_F(MeetingsManagerTest, AddedEventForATemporaryMeetingIsADuplicate)
{
    FakeMeeting& m = world->add({.id = 9});
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&m](void*, uint64_t) -> void* { return &m; });
    auto held = manager->needMeeting(9);
    added(m);
    // Stops the test here if nothing was logged, since the next line reads the first entry.
    ASSERT_EQ(panics().size(), 1u);
    EXPECT_NE(panics()[0].find("already exists"), std::string::npos);
    EXPECT_TRUE(manager->meetings().empty());
}

// Follows one meeting through its alert. Status 4 raises it, a call on the meeting's bridge takes
// it down and settles that start time, and a changed start time lets it rise again.
TEST_F(MeetingsManagerTest, AlertRisesOnceAndACallOnItsBridgeSettlesItForThatStart)
{
    clientWithPersona(77);
    uint64_t callBridge = 0;
    // The hook reads callBridge by reference, so the test moves the call by assigning the
    // variable. Nobody is told by that, which is why onCallBridgeChanged follows each assignment.
    ctx->single<TKD::Zaz::ZazMeetingsHooks>().callOnBridge = [&](uint64_t b, bool) { return b == callBridge; };
    FakeMeeting& m = world->add({.id = 5, .startTime = 1000});
    added(m);
    m.status = 4;
    updated(m);
    // Nothing has changed since the last update, so this one must not add a second "alert 77".
    updated(m);
    EXPECT_EQ(told, (std::vector<std::string>{"alert 77"}));
    EXPECT_TRUE(manager->meetings()[0]->isAlert());

    // The meeting has to have its bridge before the call arrives, because the call change below
    // names bridges and no meeting.
    m.bridgeId = 0xB1;
    updated(m);
    heard.clear();
    callBridge = 0xB1;
    // The two numbers are the bridge the call left and the one it came to, with 0 for none.
    TKD::Zaz::ZazActiveMeetings::onCallBridgeChanged(*ctx, 0, 0xB1);
    EXPECT_EQ(told, (std::vector<std::string>{"alert 77", "alert removed 77"}));
    // The client's persona is 77, like the manager's, so the call is also announced as an update
    // of the meeting.
    EXPECT_EQ(heard, (std::vector<std::string>{"updated 5"}));

    // The call is gone while the meeting still has status 4 and its old start. Had the start not
    // been settled, the update below would raise the alert again and told would reach three
    // entries.
    callBridge = 0;
    TKD::Zaz::ZazActiveMeetings::onCallBridgeChanged(*ctx, 0xB1, 0);
    updated(m);
    EXPECT_EQ(told.size(), 2u) << "no second alert for the same start";

    m.startTime = 2000;
    updated(m);
    // The entry at the back was "alert removed 77" until now, so finding "alert 77" there proves a
    // new alert.
    EXPECT_EQ(told.back(), "alert 77");
}

// Whoever still holds the model after removal can go on reading its title, while the handle, the
// bridge and the countdown are reset.
TEST_F(MeetingsManagerTest, RemovedMeetingKeepsItsFieldsAndLeavesTheBridgeMap)
{
    FakeMeeting& m = world->add({.id = 6, .title = "Standup", .bridgeId = 0xCC, .seconds2start = 30});
    added(m);
    // This pointer keeps the model alive once the manager has dropped it from the list.
    std::shared_ptr<ZazMeeting> model = manager->meetings()[0];
    EXPECT_EQ(ctx->single<TKD::Zaz::ZazActiveMeetings>().find(0xCC), model);
    removed(m);
    EXPECT_TRUE(manager->meetings().empty());
    EXPECT_EQ(heard.back(), "removed 6");
    EXPECT_EQ(model->handle(), nullptr);
    EXPECT_EQ(model->title(), QString("Standup"));
    EXPECT_EQ(model->bridgeId(), 0u);
    // Not the 30 given above: a stale positive countdown would make a removed meeting look as if
    // it were still to come.
    EXPECT_EQ(model->seconds2start(), -1);
    // The lookup by bridge must forget the meeting too, or a call coming to 0xCC would lead to a
    // model without a handle.
    EXPECT_EQ(ctx->single<TKD::Zaz::ZazActiveMeetings>().find(0xCC), nullptr);
}

// With a period P, the tick at P finds the meeting held and leaves it. It is released right after,
// nothing happens up to 2P - 1, and the tick at 2P gives it back and stops the timer.
TEST_F(MeetingsManagerTest, TemporaryMeetingLivesWhileHeldPlusOneDrainPeriod)
{
    FakeMeeting& m = world->add({.id = 11, .accessCode = "123"});
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&m](void*, uint64_t) -> void* { return &m; });
    auto first = manager->needMeeting(11);
    // The second request returns the same object, so both callers share one model, and the single
    // addRef below stands for both.
    EXPECT_EQ(manager->needMeeting(11), first);
    EXPECT_TRUE(first->isInfoLoaded());
    EXPECT_EQ(fake().count("tkd_zaz_mo_addRef"), 1u);
    EXPECT_TRUE(manager->isDrainRunning());

    clock->advance(ZazMeetingsManager::kDrainPeriodMs);
    EXPECT_EQ(fake().count("tkd_zaz_mm_destroyTmpMeeting"), 0u) << "still held";
    first.reset();
    clock->advance(ZazMeetingsManager::kDrainPeriodMs - 1);
    EXPECT_EQ(fake().count("tkd_zaz_mm_destroyTmpMeeting"), 0u);
    clock->advance(1);
    EXPECT_EQ(fake().count("tkd_zaz_mm_destroyTmpMeeting"), 1u);
    EXPECT_EQ(manager->tmpCount(), 0u);
    EXPECT_FALSE(manager->isDrainRunning());
    // The texts are matched by their beginnings only. One start and one stop show that neither the
    // second request nor the tick that found the meeting held restarted the timer.
    const auto events = fake().logTexts("event");
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& t) { return t.rfind("Start meeting drain timer for ", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& t) { return t.rfind("Stop meeting drain timer for ", 0) == 0; }),
              1);
}

// Between release and drain the manager still has its native reference. Asking again must reuse
// it: a second addRef would be left over after the single destroy.
TEST_F(MeetingsManagerTest, AMeetingAskedForAgainBeforeTheDrainTakesNoSecondNativeReference)
{
    FakeMeeting& m = world->add({.id = 13});
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&m](void*, uint64_t) -> void* { return &m; });
    // The returned pointer is let go at once, so nobody outside holds the meeting when it is asked
    // for again.
    manager->needMeeting(13).reset();
    auto again = manager->needMeeting(13);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(fake().count("tkd_zaz_mo_addRef"), 1u);
    EXPECT_EQ(manager->tmpCount(), 1u);
    again.reset();
    clock->advance(ZazMeetingsManager::kDrainPeriodMs);
    // The one destroy gives back the one reference taken.
    EXPECT_EQ(fake().count("tkd_zaz_mm_destroyTmpMeeting"), 1u);
    EXPECT_EQ(manager->tmpCount(), 0u);
}

// Unlike the drain, this does not wait for the holder to let go: the native side gets its destroy
// while held still points to the model, which loses its handle. A repeated call for that model
// must not destroy twice.
TEST_F(MeetingsManagerTest, RemoveTmpMeetingGivesItBackAtOnce)
{
    FakeMeeting& m = world->add({.id = 12});
    TKD_FAKE_ON(tkd_zaz_mm_needMeeting, [&m](void*, uint64_t) -> void* { return &m; });
    auto held = manager->needMeeting(12);
    manager->removeTmpMeeting(*held);
    EXPECT_EQ(fake().count("tkd_zaz_mm_destroyTmpMeeting"), 1u);
    EXPECT_EQ(held->handle(), nullptr);
    manager->removeTmpMeeting(*held);
    EXPECT_EQ(fake().count("tkd_zaz_mm_destroyTmpMeeting"), 1u);
}

// Over a null handle the manager still returns meeting objects, themselves with a null handle, so
// callers get something they can read instead of a null pointer.
TEST_F(MeetingsManagerTest, ManagerOverNullHandleHandsOutEmptyMeetingsAndStillAnnouncesCreated)
{
    auto empty = ZazMeetingsManager::create(*ctx, nullptr, 0);
    // Counted after the creation, so that the comparison covers needMeeting alone.
    const size_t before = fake().calls().size();
    auto need = empty->needMeeting(42);
    EXPECT_EQ(need->handle(), nullptr);
    EXPECT_EQ(fake().calls().size(), before) << "nothing native for an empty manager";

    auto made = empty->createNew({.title = "T"});
    EXPECT_EQ(made->handle(), nullptr);
    // The meeting is in the list at once, while its announcement waits for a later turn of the
    // scheduler.
    ASSERT_EQ(empty->meetings().size(), 1u);
    EXPECT_TRUE(heard.empty()) << "announced after the present call stack";
    // Advancing by zero runs what is already due without moving the time. A meeting without a
    // native handle reads id 0, hence "added 0".
    clock->advance(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"added 0"}));
}

// Repeat kind and repeat days must reach the native calls in their own places, kind before days at
// the end. Arguments are recorded in decimal, so 0x22 reads "34" and 0x41 reads "65".
TEST_F(MeetingsManagerTest, CreateAndUpdateCarryRepeatKindAndDaysLast)
{
    FakeMeeting& m = world->add({.id = 13});
    TKD_FAKE_ON(tkd_zaz_mm_createNewMeeting,
                [&m](void*, void*, void*, uint32_t, uint32_t, uint32_t) -> void* { return &m; });
    auto made = manager->createNew(
        {.title = "Plan", .description = "Q3", .startTime = 1234, .repeatKind = 1, .repeatDays = 0x22});
    const auto* create = fake().last("tkd_zaz_mm_createNewMeeting");
    ASSERT_NE(create, nullptr);
    // The first argument is skipped: the comparison starts with the title.
    EXPECT_EQ(std::vector<std::string>(create->args.begin() + 1, create->args.end()),
              (std::vector<std::string>{"\"Plan\"", "\"Q3\"", "1234", "1", "34"}));

    // updateInfo takes description, kind, start, title, days, while the native call takes title,
    // description, start, kind, days. The five values all differ, so a mix-up in the reordering
    // would show.
    made->updateInfo("desc", 3, 5678, "title", 0x41);
    const auto* update = fake().last("tkd_zaz_mo_updateInfo");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(std::vector<std::string>(update->args.begin() + 1, update->args.end()),
              (std::vector<std::string>{"\"title\"", "\"desc\"", "5678", "3", "65"}));

    // A meeting without a handle has nothing to update, and says so in the log.
    ZazMeeting nil(*ctx, nullptr, 0);
    nil.updateInfo("d", 0, 0, "t", 0);
    EXPECT_EQ(panics(), (std::vector<std::string>{"Fail update nil meeting"}));
}

TEST_F(MeetingsManagerTest, HostLocksTheLobbyGroupWhileCallableAndUnlocksOnRemoval)
{
    std::vector<std::string> locks;
    // The group number passed to the hook is the meeting's own id, as "21 Board lock" shows below.
    ctx->single<TKD::Zaz::ZazMeetingsHooks>().setGroupLock = [&](uint64_t g, const QString& t, bool on) {
        locks.push_back(std::to_string(g) + " " + t.toStdString() + (on ? " lock" : " unlock"));
    };
    // The host may call in both meetings, but the second is dynamic, and it gets no lock.
    FakeMeeting& hosted = world->add({.id = 21, .title = "Board", .meHost = 1, .canCallNow = 1});
    FakeMeeting& adHoc = world->add({.id = 22, .flags = ZazMeeting::kFlagDynamic, .meHost = 1, .canCallNow = 1});
    added(hosted);
    added(adHoc);
    // An update that changes nothing must not lock a second time.
    updated(hosted);
    EXPECT_EQ(locks, (std::vector<std::string>{"21 Board lock"}));
    // The unlock still carries id and title, although the meeting is just leaving.
    removed(hosted);
    EXPECT_EQ(locks, (std::vector<std::string>{"21 Board lock", "21 Board unlock"}));
}

TEST_F(MeetingsManagerTest, StartCallJoinsThePresentCallElseDialsTheMeeting)
{
    std::vector<TKD::Zaz::ZazMeetingOutCall> dialled;
    bool joined = false;
    auto& hooks = ctx->single<TKD::Zaz::ZazMeetingsHooks>();
    hooks.hasUserSession = [] { return true; };
    hooks.startOutCall = [&](const TKD::Zaz::ZazMeetingOutCall& c) { dialled.push_back(c); };
    // Notes the answer and returns it in one step. True means that a call on this bridge was
    // joined, so nothing is left to dial; for the first startCall it is false, as the bridge is
    // not yet 0xAB.
    hooks.joinCallOnBridge = [&](uint64_t b) { return joined = (b == 0xAB); };
    FakeMeeting& m = world->add({.id = 31, .hostId = 500, .accessCode = "998877", .callDID = "ac:998877"});
    added(m);
    manager->meetings()[0]->startCall();
    ASSERT_EQ(dialled.size(), 1u);
    // The host is the one called, and the number dialled is callDID, prefix included, not the bare
    // access code.
    EXPECT_EQ(dialled[0].calleeUid, 500u);
    EXPECT_EQ(dialled[0].calleeNumber, QString("ac:998877"));
    EXPECT_EQ(dialled[0].meetingId, 31u);
    EXPECT_TRUE(dialled[0].isMeeting);
    EXPECT_FALSE(dialled[0].video);

    // No update event is raised here: startCall sees the new bridge all the same.
    m.bridgeId = 0xAB;
    manager->meetings()[0]->startCall();
    EXPECT_TRUE(joined);
    EXPECT_EQ(dialled.size(), 1u);
}

// Both meetings belong to host 9 and can be called now; they differ in that the call is on the
// bridge of 41. The search by owner therefore passes over 41, though it was added first, and gives
// 42.
TEST_F(MeetingsManagerTest, FindersLookThroughTheList)
{
    ctx->single<TKD::Zaz::ZazMeetingsHooks>().callOnBridge = [](uint64_t b, bool) { return b == 0x2; };
    FakeMeeting& a = world->add({.id = 41, .hostId = 9, .bridgeId = 0x2, .canCallNow = 1});
    FakeMeeting& b = world->add({.id = 42, .hostId = 9, .bridgeId = 0x3, .canCallNow = 1});
    added(a);
    added(b);
    EXPECT_EQ(manager->findById(42)->meetingId(), 42u);
    EXPECT_EQ(manager->findById(43), nullptr);
    EXPECT_EQ(manager->findByCallBridge(0x2)->meetingId(), 41u);
    EXPECT_EQ(manager->findReadyForOwner(9)->meetingId(), 42u) << "41's call is present";
    EXPECT_EQ(manager->findReadyForOwner(8), nullptr);
}

// Listeners belong to the context: the fixture's own listener hears events of a second manager it
// was not created for.
TEST_F(MeetingsManagerTest, ListenersOfEveryManagerHearEveryEventAndEmptyCallbacksAreSkipped)
{
    int quiet = 0;
    // Only the first callback is given. The added event below finds the other two empty and has to
    // pass over them, so quiet counts the update alone.
    auto onlyUpdates = ZazMeetingsManager::addListener(*ctx, [&](const auto&) { ++quiet; });
    int other = 0;
    auto second = ZazMeetingsManager::create(*ctx, TKDFake::Handle{&other}, 78);
    FakeMeeting& m = world->add({.id = 51});
    const tkd_zaz_mm_Link l = links.at(&other);
    l.onMeetingAdded(int32_t(l.index), TKDFake::Handle{&m});
    l.onMeetingUpdated(int32_t(l.index), TKDFake::Handle{&m});
    EXPECT_EQ(heard, (std::vector<std::string>{"added 51", "updated 51"}));
    EXPECT_EQ(quiet, 1);
    ZazMeetingsManager::removeListener(*ctx, onlyUpdates);
    // Removing a null listener is allowed and changes nothing.
    ZazMeetingsManager::removeListener(*ctx, nullptr);
    l.onMeetingUpdated(int32_t(l.index), TKDFake::Handle{&m});
    EXPECT_EQ(quiet, 1);
}

TEST_F(MeetingsManagerTest, RemovingAMeetingWithItsAlertUpRemovesTheAlert)
{
    // With status 4 from the start, the added event itself raises the alert, without any update.
    FakeMeeting& m = world->add({.id = 61, .startTime = 100, .status = 4});
    added(m);
    EXPECT_EQ(told, (std::vector<std::string>{"alert 77"}));
    // The alert must go down with its meeting, or the notice would stay up for something no longer
    // in the list.
    removed(m);
    EXPECT_EQ(told, (std::vector<std::string>{"alert 77", "alert removed 77"}));
    EXPECT_FALSE(heard.empty());
}

// A call coming to a meeting's bridge is announced through the manager of the meeting's persona:
// only while the window's client has that persona.
struct RelatedCallCase {
    const char* what;
    // No value means that no client was set up at all, a case of its own beside a client with
    // another persona.
    std::optional<uint64_t> clientPersona;
    std::vector<std::string> heard;
};

class RelatedCallTest : public MeetingsManagerTest, public ::testing::WithParamInterface<RelatedCallCase> {};

TEST_P(RelatedCallTest, ACallOnTheBridgeIsAnnouncedOnlyWhileTheClientHasTheMeetingsPersona)
{
    const RelatedCallCase& c = GetParam();
    if (c.clientPersona) clientWithPersona(*c.clientPersona);
    bool callOnBridge = false;
    ctx->single<TKD::Zaz::ZazMeetingsHooks>().callOnBridge = [&](uint64_t, bool) { return callOnBridge; };
    FakeMeeting& m = world->add({.id = 5, .bridgeId = 0xB1});
    added(m);
    // The add was heard as well; clearing leaves only what the call brings.
    heard.clear();
    callOnBridge = true;
    TKD::Zaz::ZazActiveMeetings::onCallBridgeChanged(*ctx, 0, 0xB1);
    // The model knows of the call in all three cases. The persona decides about the announcement,
    // not about the state.
    EXPECT_TRUE(manager->meetings()[0]->isCallPresent());
    EXPECT_EQ(heard, c.heard);
}

// The last argument turns the text of each case into the test's name, so those texts must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Meetings, RelatedCallTest,
                         ::testing::Values(RelatedCallCase{"clientHasThePersona", 77, {"updated 5"}},
                                           RelatedCallCase{"clientHasAnotherPersona", 78, {}},
                                           RelatedCallCase{"noClient", std::nullopt, {}}),
                         [](const auto& info) { return std::string(info.param.what); });
