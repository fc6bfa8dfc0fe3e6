// User records: combined presence, roster-group sync, display names; and the user priority scores.
#include "ASIO/EventLoop.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/RosterContactInfo.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Contacts/MyRegularsContactsSource.h"

#include <boost/asio/executor_work_guard.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <thread>
#include <vector>

using TestSupport::LogCapture;
using ZAZ::ContactStatus;
using ZAZ::RosterContactInfo;
using namespace ZAZ::UI;

namespace {

RefObj::Ptr<ContactStatus> status(uint32_t type)
{
    // In calls such as status(...).get() the holder dies at the end of the statement, so setStatus
    // must keep its own reference to a status that is read later.
    return RefObj::Ptr<ContactStatus>::adopt(new ContactStatus(type, std::string()));
}

const RosterContactInfo& item(uint64_t uid, uint64_t group, const char* first = "Ann")
{
    // Holds each record until the program ends, so the returned reference stays valid. It refers
    // to the record on the heap, not to a vector slot, so growth of the vector does not move it.
    static std::vector<RefObj::Ptr<RosterContactInfo>> kept;
    auto r = RefObj::Ptr<RosterContactInfo>::adopt(new RosterContactInfo());
    r->userId = uid;
    r->groupId = group;
    r->text8 = first;
    kept.push_back(r);
    return *r;
}

// A clock whose waits are only recorded; the test runs them.
class FakeClock : public LoopClock {
public:
    class FakeWait : public Wait {
    public:
        // Only notes the call. The step stays in the clock's queue, and fire() would still run it.
        void cancel() override { cancelled = true; }
        bool cancelled = false;
    };
    explicit FakeClock(ASIO::EventLoop& loop, uint32_t wall) : LoopClock(loop), wall(wall) {}
    uint64_t nowMs() override { return 0; }
    uint32_t wallSeconds() override { return wall; }
    Wait::Ptr wait(uint32_t ms, std::function<void()> step) override
    {
        // The delays are never removed while fire() takes steps out, so delays is the full history
        // of waits and its indexes stop matching those of steps.
        delays.push_back(ms);
        steps.push_back(std::move(step));
        return Wait::Ptr::adopt(new FakeWait());
    }
    // Runs the oldest recorded step.
    void fire()
    {
        // At least one step must be recorded, since front() on an empty vector is undefined.
        std::function<void()> step = std::move(steps.front());
        // Removed before it runs, because the step may ask for another wait and so change the
        // vector.
        steps.erase(steps.begin());
        step();
    }

    uint32_t wall;
    std::vector<uint32_t> delays;
    std::vector<std::function<void()>> steps;
};

// Marks the UI copy current, as a publication does.
void published(AUserInfo& u)
{
    // Tests set the flag and then see whether a call clears it: cleared means the record changed
    // and the UI copy is stale.
    u.setFlag(AObjectInfo::UICopyCurrent);
}

} // namespace

TEST(UserPresence, HighestPriorityThenLowestLocation)
{
    ANetUserInfo::Ptr u = ANetUserInfo::Ptr::adopt(new ANetUserInfo(5, nullptr));
    EXPECT_TRUE(u->setStatus(1, status(ContactStatus::Away).get()));
    EXPECT_TRUE(u->setStatus(2, status(ContactStatus::DoNotDisturb).get()));
    EXPECT_EQ(u->status().typeName, "dnd");
    published(*u);
    // Repeating the same status for the same location is no change: the call returns false and the
    // flag survives.
    EXPECT_FALSE(u->setStatus(2, status(ContactStatus::DoNotDisturb).get()));
    EXPECT_TRUE(u->hasFlag(AObjectInfo::UICopyCurrent));
    // With location 2 gone, the Away of location 1 shows again, so the status of each location is
    // kept and not just the winner.
    EXPECT_TRUE(u->setOffline(2));
    EXPECT_EQ(u->status().typeName, "away");
    EXPECT_FALSE(u->hasFlag(AObjectInfo::UICopyCurrent));
    EXPECT_TRUE(u->setOffline(1));
    // Compares addresses: a user without locations gives the shared offline status, not an equal
    // copy.
    EXPECT_EQ(&u->status(), &ContactStatus::offline());
    LogCapture log;
    EXPECT_FALSE(u->setOffline(9));

    auto online3 = RefObj::Ptr<ContactStatus>::adopt(new ContactStatus(ContactStatus::Online, "three"));
    auto online1 = RefObj::Ptr<ContactStatus>::adopt(new ContactStatus(ContactStatus::Online, "one"));
    // Location 3 reports first and location 1 second with equal priority; "one" wins by its lower
    // number.
    u->setStatus(3, online3.get());
    u->setStatus(1, online1.get());
    EXPECT_EQ(u->status().text, "one");
}

TEST(UserPresence, ResetMarksStaleOnlyWhenNotOffline)
{
    ANetUserInfo::Ptr u = ANetUserInfo::Ptr::adopt(new ANetUserInfo(5, nullptr));
    u->setStatus(1, status(ContactStatus::Away).get());
    published(*u);
    u->resetStatus();
    EXPECT_EQ(u->status().type, 0u);
    EXPECT_FALSE(u->hasFlag(AObjectInfo::UICopyCurrent));
    EXPECT_EQ(u->locationCount(), 0u);
    // The flag is set again while the user is already offline, so the second reset has nothing to
    // change and must leave it.
    published(*u);
    u->resetStatus();
    EXPECT_TRUE(u->hasFlag(AObjectInfo::UICopyCurrent));
}

TEST(UserRoster, SyncCollectsGroupsSortedAndMarksStaleOnlyOnChange)
{
    ANetUserInfo::Ptr u = ANetUserInfo::Ptr::adopt(new ANetUserInfo(5, nullptr));
    // The last argument marks an item as part of a sync. Such groups are collected aside, so the
    // call reports no change and groupIds stays empty until finishSync() puts them in place,
    // sorted: 7 then 3 becomes {3, 7}.
    EXPECT_FALSE(u->applyRosterItem(item(5, 7), false, true));
    EXPECT_FALSE(u->applyRosterItem(item(5, 3), false, true));
    EXPECT_TRUE(u->isResolved());
    EXPECT_TRUE(u->groupIds.empty());
    EXPECT_TRUE(u->finishSync());
    EXPECT_EQ(u->groupIds, (std::vector<uint64_t>{3, 7}));

    published(*u);
    // Empties the collected groups before a new round. The same two groups then give the same
    // sorted list, so finishSync() reports no change.
    u->clearSyncGroups();
    u->applyRosterItem(item(5, 7), false, true);
    u->applyRosterItem(item(5, 3), false, true);
    EXPECT_FALSE(u->finishSync());

    // Outside a sync a new group is appended and a removed one takes the last one's place.
    EXPECT_TRUE(u->applyRosterItem(item(5, 9), false, false));
    EXPECT_EQ(u->groupIds, (std::vector<uint64_t>{3, 7, 9}));
    u->removeGroup(3);
    // Removing 3 from {3, 7, 9} moves 9 into its slot, so groupIds is not guaranteed to be sorted
    // after changes outside a sync.
    EXPECT_EQ(u->groupIds, (std::vector<uint64_t>{9, 7}));
}

TEST(UserRoster, OwnProfileOnlyFromGroupZero)
{
    LogCapture log;
    ANetUserInfo::Ptr u = ANetUserInfo::Ptr::adopt(new ANetUserInfo(5, nullptr));
    // The second argument marks the own user. An item with a nonzero group then gives neither
    // names nor the resolved mark.
    u->applyRosterItem(item(5, 5, "Grouped"), true, false);
    EXPECT_EQ(u->firstName, "");
    EXPECT_FALSE(u->isResolved()) << "nothing taken: the own record is still to be resolved";
    u->applyRosterItem(item(5, 0, "Private"), true, false);
    EXPECT_EQ(u->firstName, "Private");
    EXPECT_TRUE(u->isResolved());
    EXPECT_EQ(u->source, 1u);
}

TEST(UserRecord, SetNamesJoinsNamesAndWritesProfile)
{
    AUserInfo::Ptr u = AUserInfo::Ptr::adopt(new AUserInfo(5));
    ContactInfo c;
    c.firstName = "Ann";
    c.BIO = "bio";
    u->setNames(c);
    // With no last name there is no trailing space.
    EXPECT_EQ(u->displayName, "Ann");
    EXPECT_NE(u->profile.find("\"bio\":\"bio\""), std::string::npos);
    c.lastName = "Lee";
    u->setNames(c);
    EXPECT_EQ(u->displayName, "Ann Lee");
    AUserInfo::Ptr copy = AUserInfo::Ptr::adopt(u->clone());
    // The clone shares the status object itself, and it keeps the sequence number.
    EXPECT_EQ(copy->statusPtr(), u->statusPtr());
    EXPECT_EQ(copy->seq(), u->seq());
}

TEST(UserDisplayName, Rules)
{
    struct Case {
        uint64_t uid;
        const char* first;
        const char* last;
        const char* email;
        const char* profile;
        const char* name;
    };
    const uint64_t self = 1;
    // The order of choice is names, then the email's part before the @, then a phone number from
    // the profile, then "#" and the id. An email with nothing before the @ is shown whole, the own
    // user without data gets an empty name, and a phone id shows its number even when a first name
    // is set.
    for (const Case& c : {Case{5, "Ann", "Lee", "", "", "Ann Lee"}, Case{5, "", "Lee", "", "", "Lee"},
                          Case{5, "", "", "bob@x.org", "", "bob"}, Case{5, "", "", "@x.org", "", "@x.org"},
                          Case{5, "", "", "", R"({"phone_numbers":[{"e164":"1555","global":"+1 555"}]})", "+1 555"},
                          Case{5, "", "", "", "", "#5"}, Case{self, "", "", "", "", ""},
                          Case{0x0100000000000000ull | 15550100ull, "Ann", "", "", "", "+15550100"}}) {
        auto info = AUserInfo::Ptr::adopt(new AUserInfo(c.uid));
        info->firstName = c.first;
        info->lastName = c.last;
        info->email = c.email;
        info->profile = c.profile;
        AUser::Ptr user = AUser::Ptr::adopt(new AUser(info.get(), nullptr, self));
        EXPECT_EQ(user->info().displayName, c.name) << c.uid << " " << c.first << c.email;
    }
}

TEST(UserWall, ReadsWallAndLogsBadProfile)
{
    auto info = AUserInfo::Ptr::adopt(new AUserInfo(5));
    info->profile = R"({"wall":"hello"})";
    AUser::Ptr user = AUser::Ptr::adopt(new AUser(info.get(), nullptr, 1));
    EXPECT_EQ(user->wall(), "hello");
    LogCapture log;
    auto bad = AUserInfo::Ptr::adopt(new AUserInfo(6));
    // Not valid JSON: wall() gives an empty text, and the log shows the profile's size in place of
    // its content.
    bad->profile = "{";
    AUser::Ptr other = AUser::Ptr::adopt(new AUser(bad.get(), nullptr, 1));
    EXPECT_TRUE(other->wall().empty());
    EXPECT_NE(log.lines().find("Fail parse contact profile [<1 bytes>]: "), std::string::npos);
}

TEST(UserPriority, ScoresCallsAndSpacedMessages)
{
    ASIO::EventLoop loop(false);
    const uint32_t now = 2000000000;
    auto clock = RefObj::Ptr<FakeClock>::adopt(new FakeClock(loop, now));
    auto m =
        CntUserPriorityManager::Ptr::adopt(new CntUserPriorityManager(loop, clock, CntUserPriorityManager::Delays()));
    const uint32_t day = 86400;
    // A call scores 5 points while it is recent enough: one 15 days old gives 0, one 13 days old
    // gives 5, and two in the same second both count, giving 10.
    m->addCall(1, now - 15 * day);
    m->addCall(2, now - 13 * day);
    m->addCall(3, now);
    m->addCall(3, now);
    loop.poll(true);
    EXPECT_EQ(m->priority(1), 0u);
    EXPECT_EQ(m->priority(2), 5u);
    EXPECT_EQ(m->priority(3), 10u);
    const uint32_t t0 = now - 4 * 3600;
    // Messages close together do not all count: these four, an hour apart, count as two at 2
    // points each, so the priority is 4.
    for (uint32_t h : {0u, 1u, 2u, 3u}) m->addActivity(4, t0 + h * 3600);
    EXPECT_EQ(m->priority(4), 4u);
    m->addActivity(5, now + 3600); // a time in the future counts
    EXPECT_EQ(m->priority(5), 2u);
    std::string out;
    m->dump(out);
    EXPECT_NE(out.find("Entry 4 priority 4, calls: 0, messages: 2\r\n"), std::string::npos);
    EXPECT_NE(out.find("Entry 3 priority 10, calls: 2, messages: 0\r\n"), std::string::npos);
    m->stopTimer();
}

TEST(UserPriority, FirstRefreshAfterFiveSecondsThenOnePerBurst)
{
    ASIO::EventLoop loop(false);
    auto clock = RefObj::Ptr<FakeClock>::adopt(new FakeClock(loop, 2000000000));
    auto m =
        CntUserPriorityManager::Ptr::adopt(new CntUserPriorityManager(loop, clock, CntUserPriorityManager::Delays()));
    m->addActivity(1, clock->wall);
    m->addActivity(2, clock->wall);
    // The second activity finds a wait already pending and asks for no other.
    EXPECT_EQ(clock->delays, (std::vector<uint32_t>{5000}));
    // Running the first refresh ends the 5000 ms start phase; the next two activities share one
    // wait of 750 ms.
    clock->fire();
    m->addActivity(3, clock->wall);
    m->addActivity(4, clock->wall);
    EXPECT_EQ(clock->delays, (std::vector<uint32_t>{5000, 750}));
    m->stopTimer();
}

TEST(UserPriority, RegisterSourceWithStoppedLoopDoesNotWait)
{
    ASIO::EventLoop loop(false);
    auto m = CntUserPriorityManager::Ptr::adopt(new CntUserPriorityManager(loop));
    // A stopped loop runs no handlers, so registering must return without waiting for one.
    // Reaching the end is the whole check; a wait would hang the test.
    loop.ioContext().stop();
    m->registerSource(nullptr);
    m->unregisterSource(nullptr);
    SUCCEED();
}

TEST(UserPriority, RegisterSourceFromAnotherThreadReturnsOnceInserted)
{
    ASIO::EventLoop loop(false);
    // Keeps run() from returning while nothing is queued; without it the runner could end before
    // the source is registered.
    auto work = boost::asio::make_work_guard(loop.ioContext());
    std::thread runner([&loop] { loop.ioContext().run(); });
    auto m = CntUserPriorityManager::Ptr::adopt(new CntUserPriorityManager(loop));
    auto source =
        RefObj::Ptr<MyRegularsContactsSource>::adopt(new MyRegularsContactsSource(nullptr, nullptr, 1, 0, m.get()));
    m->registerSource(source.get());
    m->unregisterSource(source.get());
    // This manager was given no fake clock, so the call carries the real time to count as recent.
    m->addCall(7, static_cast<uint32_t>(std::time(nullptr)));
    // The lambda holds its own reference to the manager until it has run. With the refresh wait
    // ended and the work guard released, run() can return and join() does not wait for the timer.
    loop.post([m] { m->stopTimer(); }); // after the recording: the refresh wait ends with it
    work.reset();
    runner.join();
    // Read after join(), when no other thread uses the manager; one recent call gives 5.
    EXPECT_EQ(m->priority(7), 5u);
    EXPECT_EQ(source->keyOf(nullptr), 0u);
}
