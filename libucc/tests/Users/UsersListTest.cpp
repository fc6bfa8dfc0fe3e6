// The users list on its own: roster and temporary users, finding users, profile subscriptions,
// watches and the roster-group info retry; and how the resolver's user info takes received entries.
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Contacts/UCPUserInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::LogCapture;
using namespace ZAZ::UI;

namespace {

// Records the notification slots.
class RecordingList : public AUsersList {
public:
    // The second argument makes user 0 the list's own user, which the last test depends on. The
    // list's clock is replaced by the now field, so a test moves time by adding seconds to it.
    RecordingList() : AUsersList(nullptr, 0)
    {
        nowSeconds = [this] { return now; };
    }
    void onUserAdded(AUser* u) override { events.push_back("added " + std::to_string(u->userId())); }
    void onUserChanged(AUser* u) override { events.push_back("changed " + std::to_string(u->userId())); }
    void onTmpUserAdded(AUser* u) override { events.push_back("tmp " + std::to_string(u->userId())); }
    void onGroupChanged(Group* g) override { events.push_back("group " + std::to_string(g->id)); }

    std::vector<std::string> events;
    uint32_t now = 1000;
};

// The caller owns the reference made by new; apply() takes it over. An empty group list describes
// a user outside the roster, except for the list's own user.
AUserInfo* record(uint64_t uid, std::vector<uint64_t> groups)
{
    auto* info = new AUserInfo(uid);
    info->groupIds = std::move(groups);
    info->firstName = "U";
    return info;
}

void apply(AUsersList& list, AUserInfo* info)
{
    list.applyUserInfo(info);
    // Drops the creation reference, so the caller must not touch the record after apply().
    info->release();
}

} // namespace

TEST(UsersList, UserMovesBetweenTemporaryAndRoster)
{
    LogCapture log;
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    apply(*list, record(5, {}));
    EXPECT_EQ(list->tmpSize(), 1u);
    EXPECT_EQ(list->rosterSize(), 0u);
    // Kept to show below that the move into the roster reuses the same AUser, so pointers to the
    // user held elsewhere stay good.
    AUser* user = list->findUser(5, AUsersList::Known);
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->hasFlag(AUser::NetInfoReceived));

    apply(*list, record(5, {7}));
    EXPECT_TRUE(log.has("ZAZ::UI move user 5 from TMP to regular"));
    EXPECT_EQ(list->rosterSize(), 1u);
    EXPECT_EQ(list->tmpSize(), 0u);
    EXPECT_EQ(list->findUser(5, AUsersList::RosterOnly), user);

    user->setWatched(false);
    apply(*list, record(5, {}));
    EXPECT_NE(log.lines().find("] 5 become a TMP\n"), std::string::npos);
    EXPECT_TRUE(user->hasFlag(AUser::ProfileSubscribed)); // a watched user subscribes again
    // Three records give three events: the return to the temporary users is reported as a change,
    // not as a second "tmp 5", and group 7 brings no group event.
    EXPECT_EQ(list->events, (std::vector<std::string>{"tmp 5", "added 5", "changed 5"}));
}

// Group 0 alone is enough for a roster place, yet only a nonzero group makes isInMyGroups() true:
// {0} gives false, {0, 3} gives true.
TEST(UsersList, GroupZeroKeepsRosterPlaceButIsNotInMyGroups)
{
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    apply(*list, record(6, {0}));
    AUser* user = list->findUser(6, AUsersList::RosterOnly);
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(user->isInMyGroups());
    apply(*list, record(6, {0, 3}));
    EXPECT_TRUE(user->isInMyGroups());
    EXPECT_EQ(list->groupMembersCount(3), 1u);
}

TEST(UsersList, FindModes)
{
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    apply(*list, record(5, {}));
    EXPECT_EQ(list->findUser(5, AUsersList::RosterOnly), nullptr);
    EXPECT_NE(list->findUser(5, AUsersList::Known), nullptr);
    // Known finds roster and temporary users but makes none, so an unknown id gives null.
    EXPECT_EQ(list->findUser(9, AUsersList::Known), nullptr);
    ContactInfo c;
    c.firstName = "Ann";
    c.lastName = "Lee";
    AUser* made = list->findUser(9, AUsersList::Create, &c);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->info().displayName, "Ann Lee");
    // A second Create returns the existing user, here even without a contact, so the temporary
    // users are 5 and 9 and the size stays 2.
    EXPECT_EQ(list->findUser(9, AUsersList::Create), made);
    EXPECT_EQ(list->tmpSize(), 2u);
}

TEST(UsersList, SubscriptionsCountHoldersAndSkipRosterMembers)
{
    LogCapture log;
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    apply(*list, record(5, {}));
    apply(*list, record(6, {2}));
    AUser* tmp = list->findUser(5, AUsersList::Known);
    AUser* member = list->findUser(6, AUsersList::Known);
    // Roster members take no profile subscription: the request is logged and the flag stays clear.
    member->addSubscriber(true);
    EXPECT_FALSE(member->hasFlag(AUser::ProfileSubscribed));
    EXPECT_TRUE(log.has("ZAZ::UI:: ignore subscribed for roster member profile 6"));

    // Two holders bring the count to 2. The first removal leaves 1 and keeps the subscription; the
    // second reaches 0 and ends it.
    tmp->addSubscriber(true);
    tmp->addSubscriber(true);
    EXPECT_TRUE(tmp->hasFlag(AUser::ProfileSubscribed));
    tmp->removeSubscriber();
    EXPECT_TRUE(tmp->hasFlag(AUser::ProfileSubscribed));
    EXPECT_NE(log.lines().find(" 5 still subscribed (1)\n"), std::string::npos);
    tmp->removeSubscriber();
    EXPECT_FALSE(tmp->hasFlag(AUser::ProfileSubscribed));
    EXPECT_TRUE(log.has("ZAZ::UI:: unsubscribe from user profile 5"));

    // A watch holds the subscription by itself, so the count falling back to 0 does not end it.
    tmp->setWatched(true);
    tmp->addSubscriber(true);
    tmp->removeSubscriber();
    EXPECT_TRUE(tmp->hasFlag(AUser::ProfileSubscribed)); // watched: stays subscribed
}

TEST(UsersList, WatchesAndDisconnect)
{
    LogCapture log;
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    apply(*list, record(5, {}));
    AUser* user = list->findUser(5, AUsersList::Known);
    list->onClientReady();
    list->watchUser(user);
    EXPECT_EQ(list->watchedUser(), user);
    // The watch counts as one subscriber, which ending the watch must give back.
    EXPECT_EQ(user->subscribers(), 1u);
    EXPECT_TRUE(user->hasFlag(AUser::ProfileSubscribed));

    AContact::Ptr phone = AContact::Ptr::adopt(new AContact(0));
    ContactInfo ab;
    ab.id = 1;
    // The id of a phone contact: a marker in the top byte, with the number's digits, 5550100, in
    // the low part.
    ab.userId = 0x0100000000000000ull | 5550100ull;
    phone->setABInfo(ab);
    list->watchContact(phone.get());
    EXPECT_TRUE(log.has("ZAZ::UI ignore watch for not tallik contact"));
    // The phone contact is not watched, but asking for it still ends the earlier watch and returns
    // its subscriber.
    EXPECT_EQ(list->watchedUser(), nullptr);
    EXPECT_EQ(user->subscribers(), 0u);

    list->watchUser(user);
    list->onClientDisconnected();
    // A disconnect clears the subscription flag even though the user was being watched.
    EXPECT_FALSE(user->hasFlag(AUser::ProfileSubscribed));
    // Null names no particular user; afterwards no user is watched.
    list->unWatchUser(nullptr);
    EXPECT_EQ(list->watchedUser(), nullptr);
}

TEST(UsersList, FailedGroupInfoWaitsThirtySeconds)
{
    LogCapture log;
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    // The first call creates the entry for an unknown group and sends the request, which closes
    // infoAllowed until an answer or a failure.
    Group* group = list->groupInfo(7);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->contact->userInfo.groupId, 7u);
    EXPECT_FALSE(group->infoAllowed); // asked once
    list->onGroupInfoFailed(7);
    EXPECT_TRUE(group->infoAllowed);
    // The failure came at 1000. At 1029 one second is left, so the call is ignored and infoAllowed
    // stays true; at 1030 the wait is over and the request closes it again.
    list->now += 29;
    list->groupInfo(7);
    EXPECT_TRUE(log.has("ZAZ::UI ignore get info for failed group 7, next try in 1 seconds"));
    EXPECT_TRUE(group->infoAllowed);
    list->now += 1;
    list->groupInfo(7);
    EXPECT_FALSE(group->infoAllowed);

    // A failure for a group the list does not hold is only logged.
    list->onGroupInfoFailed(99);
    EXPECT_TRUE(log.has("ZAZ::UI::AUsersList group 99 not found"));

    ContactInfo info;
    info.firstName = "Team";
    // The owner is passed by pointer so that a reply without one, null, differs from a reply
    // naming an owner.
    const uint64_t owner = 3;
    list->applyGroupInfo(7, &owner, info);
    EXPECT_TRUE(group->infoLoaded);
    EXPECT_EQ(group->owner, 3u);
    EXPECT_EQ(group->contact->userInfo.firstName, "Team");
    list->applyGroupInfo(7, nullptr, info);
    EXPECT_EQ(group->owner, 3u); // no owner in the reply keeps the one known
}

TEST(UserEntryApply, ForceTakesEmptyTextsAndZeroOnlyWhereAllowed)
{
    struct Case {
        bool force;
        const char* first;
        uint32_t v129;
        uint64_t v117;
        const char* wantFirst;
        uint32_t want129;
        uint64_t want117;
    };
    // In the first case the empty text keeps "Ann" and the zero keeps source 4, yet visibility
    // drops from 8 to 0. Force changes only the text, which becomes empty; source still stays 4.
    // The third case shows that filled values are taken without force.
    for (const Case& c :
         {Case{false, "", 0, 0, "Ann", 4, 0}, Case{true, "", 0, 0, "", 4, 0}, Case{false, "Bob", 9, 5, "Bob", 9, 5}}) {
        // A fresh record for each case, so that no value carries over from the one before.
        auto u = RefObj::Ptr<UCPUserInfo>::adopt(new UCPUserInfo(5, nullptr, nullptr));
        u->firstName = "Ann";
        u->source = 4;
        u->visibility = 8;
        UserEntry e;
        e.uid = 5;
        e.texts[1] = c.first;
        e.value129 = c.v129;
        e.value117 = c.v117;
        if (c.force)
            u->applyAll(e);
        else
            u->applyInfo(e, false);
        EXPECT_EQ(u->firstName, c.wantFirst);
        EXPECT_EQ(u->source, c.want129);
        EXPECT_EQ(u->visibility, c.want117);
        EXPECT_TRUE(u->isResolved());
    }
}

TEST(UsersDump, RecordAndListLines)
{
    auto info = AUserInfo::Ptr::adopt(new AUserInfo(5));
    // Left unsorted on purpose: the dump must print the groups in stored order, 7 before 3.
    info->groupIds = {7, 3};
    info->displayName = "Ann Lee";
    info->firstName = "Ann";
    info->lastName = "Lee";
    info->setResolved(true);
    std::string out;
    info->dump(out);
    EXPECT_EQ(out, "User 5 resolved: YES, have UI: NO, UI updated: NO, locked: YES\r\n  Groups: 7, 3\r\n"
                   "  Display name: [Ann Lee]\r\n  First name, last name: [Ann] [Lee]\r\n  Email: []\r\n"
                   "  Phone: []\r\n  Profile: \r\n");

    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    apply(*list, record(6, {2, 4}));
    apply(*list, record(8, {}));
    std::string lines;
    list->dump(lines);
    EXPECT_NE(lines.find(": 6 [U], groups: [2, 4]\r\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find(": 8 [U]\r\n"), std::string::npos) << lines;
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // a roster line.
    EXPECT_EQ(lines.rfind("Roster member ", 0), 0u);
}

TEST(UsersDump, RosterMemberWithoutGroupsWritesOnlyTheClosingBracket)
{
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    apply(*list, record(0, {})); // the owner's own user: a roster member without a group
    // User 5 with the same empty groups became a temporary user in the tests above; id 0 equals
    // the list's own id and goes to the roster instead.
    ASSERT_EQ(list->rosterSize(), 1u);
    std::string lines;
    list->dump(lines);
    EXPECT_NE(lines.find(": 0 [U], groups: ]\r\n"), std::string::npos) << lines;
}
