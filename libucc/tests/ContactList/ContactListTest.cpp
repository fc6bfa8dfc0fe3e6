// The contact list: applying synchronisation replies and pushes, duplicates of one user, roster
// members merged with address-book records, lookups and temporary contacts, and the sync request.
#include "ContactListFixture.h"

#include "TestSupport/LogCapture.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/ZAZSyncContactsRequest.h"

#include <gtest/gtest.h>

using namespace ContactListTest;
using TestSupport::hex;
using TestSupport::LogCapture;
using TestSupport::toHex;
using ZAZ::UI::AContact;

namespace {

// Feeds a contact list with replies and pushes built from wire bytes and checks what it then
// holds, shows and reports. A task reads its entries first and changes the list only when applied;
// its last flag decides whether the version is stored and the sync completed. Contacts are found
// by address-book id or by user, and the tests cover what happens when both point to the same
// person. Other tests cover temporary contacts, phone lookup and when a sync is sent.
RefObj::Ptr<RecordingList> makeList(uint32_t mode = 0)
{
    return RefObj::Ptr<RecordingList>::adopt(new RecordingList(mode));
}

// Makes the user a roster member of group 7.
ZAZ::UI::AUser* rosterMember(RecordingList& list, uint64_t uid)
{
    auto* info = new ZAZ::UI::AUserInfo(uid);
    // Being in a group is what makes the user a roster member here, so the lookup limited to the
    // roster below can find it.
    info->groupIds = {7};
    info->firstName = "R";
    list.users->applyUserInfo(info);
    // Gives up this function's own reference once the users list has the info. The user returned
    // next is borrowed from that list.
    info->release();
    return list.users->findUser(uid, ZAZ::UI::AUsersList::RosterOnly);
}

} // namespace

TEST(ContactList, ReaderTakesEveryKeyAndLogsUnknownOnes)
{
    LogCapture log;
    // In an entry's first four bytes the top byte is the type and the rest the key. The last
    // entry, 05 00 00 03, is thus key 5 of type 3, logged as 0x03000005 because the reader has no
    // use for that key.
    auto t = task(record(3, 40, 'A') + version(0x1122) + kFull + removed(8) + removed(9) + "05000003 01000000", true);
    ASSERT_EQ(t->contacts().size(), 1u);
    EXPECT_EQ(t->contacts()[0]->id, 3u);
    EXPECT_EQ(t->contacts()[0]->userId, 40u);
    EXPECT_EQ(t->contacts()[0]->firstName, "A");
    EXPECT_EQ(t->version(), 0x1122u);
    EXPECT_TRUE(t->isFull());
    EXPECT_EQ(t->removedIds(), (std::vector<uint64_t>{8, 9}));
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000005 in contacts response"));
}

// A known key with the wrong type is an error, unlike an unknown key, which is logged and skipped.
TEST(ContactList, ReaderThrowsOnAWrongType)
{
    const TestSupport::Bytes b = hex("0D000003 01000000"); // the version as a U32
    UCP::PKT::KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    // Made outside the throw check, so only readEntries can satisfy it.
    auto t = RefObj::Ptr<ZAZ::UI::ContactInfoTask>::adopt(new ZAZ::UI::ContactInfoTask(true, 0, false));
    EXPECT_ANY_THROW(t->readEntries(c));
}

TEST(ContactList, TaskTakesLastChannelAndMirrorFromItsConstructor)
{
    struct Case {
        bool last;
        uint32_t channel;
        bool mirror;
    };
    // In the last two rows the two flags differ, so a constructor that swapped them would fail.
    for (const Case& k : {Case{true, 0, true}, Case{false, 3, false}, Case{true, 2, false}, Case{false, 0, true}}) {
        auto t =
            RefObj::Ptr<ZAZ::UI::ContactInfoTask>::adopt(new ZAZ::UI::ContactInfoTask(k.last, k.channel, k.mirror));
        EXPECT_EQ(t->isLast(), k.last) << k.channel;
        EXPECT_EQ(t->channel(), k.channel);
        EXPECT_EQ(t->isMirror(), k.mirror) << k.channel;
        EXPECT_EQ(t->version(), 0u) << "no version until a reply names one";
    }
}

// A full sync may span several replies, and a contact missing from one may still come in a later
// one. So the version and the removals both wait for the last reply: 7 and 8 are known, 9, 10 and
// 8 are listed, and only 7 goes.
TEST(ContactList, ThreeRepliesStoreTheVersionWithTheLastAndRemoveAfterIt)
{
    LogCapture log;
    auto list = makeList();
    task(record(7, 0, 'G') + record(8, 0, 'H') + version(5), true)->apply(*list);
    ASSERT_EQ(list->version(), 5u);
    ASSERT_NE(list->findById(7), nullptr);

    // A full synchronisation over three replies: 7 is no longer listed, 8 comes in the last one.
    task(kFull + record(9, 0, 'I') + version(6), false)->apply(*list);
    // The first reply already names version 6, but it is not stored yet. A sync broken off here
    // would still ask from 5 the next time.
    EXPECT_EQ(list->version(), 5u);
    EXPECT_NE(list->findById(7), nullptr);
    task(record(10, 0, 'J'), false)->apply(*list);
    EXPECT_EQ(list->version(), 5u);
    EXPECT_NE(list->findById(7), nullptr);
    task(record(8, 0, 'K') + version(6), true)->apply(*list);
    EXPECT_EQ(list->version(), 6u);
    EXPECT_EQ(list->findById(7), nullptr);
    EXPECT_NE(list->findById(8), nullptr);
    EXPECT_EQ(list->findById(8)->displayName, "K");
    EXPECT_TRUE(log.has("ZAZ::UI need remove 1 contacts after sync"));
    EXPECT_TRUE(log.has("ZAZ::UI remove contact 7 [G]")) << "the removed contact is named";
    // These are 8, 9 and 10.
    EXPECT_EQ(list->contacts().size(), 3u);
    EXPECT_TRUE(list->isReady());
    EXPECT_EQ(list->events.back(), "ready");
}

// A push is a task without the last flag: its records and removed ids take effect at once, but the
// version it names, 99 here, is ignored. Storing it could skip changes the list never received.
TEST(ContactList, PushChangesContactsButNotTheVersion)
{
    auto list = makeList();
    task(record(7, 0, 'G') + version(5), true)->apply(*list);
    list->beginFullSync(); // a full reply in progress: a push must not carry out its removals
    task(record(7, 0, 'X') + version(99), false)->apply(*list);
    EXPECT_EQ(list->version(), 5u);
    EXPECT_EQ(list->findById(7)->displayName, "X");
    task(removed(7), false)->apply(*list);
    EXPECT_EQ(list->findById(7), nullptr);
}

// Within one reply the removed ids are applied before the records, even for the same id. The
// contact is therefore a new object, and listeners hear of a removal and an addition, not a
// change.
TEST(ContactList, RemovedIdAndRecordOfOneReplyRecreateTheContact)
{
    auto list = makeList();
    task(record(5, 0, 'A'), true)->apply(*list);
    // Holding the old contact keeps its address from being reused, without which comparing the
    // pointers below would prove nothing.
    AContact::Ptr before(list->findById(5));
    list->events.clear();
    task(removed(5) + record(5, 0, 'B'), true)->apply(*list);
    ASSERT_NE(list->findById(5), nullptr);
    EXPECT_NE(list->findById(5), before.get());
    EXPECT_EQ(list->findById(5)->displayName, "B");
    EXPECT_EQ(list->events, (std::vector<std::string>{"removed 5/0", "added 5/0", "ready"}));
}

// Two address-book entries of one user show as one contact, the one with the lowest id, and the
// other is marked as a duplicate. The outcome must not depend on which record arrives first.
TEST(ContactList, LowestAddressBookIdIsShownForAUserInEitherOrder)
{
    for (const auto& order : {std::vector<uint64_t>{10, 20}, std::vector<uint64_t>{20, 10}}) {
        auto list = makeList();
        for (uint64_t id : order) task(record(id, 500, id == 10 ? 'A' : 'B'), false)->apply(*list);
        AContact* ten = list->findById(10);
        AContact* twenty = list->findById(20);
        ASSERT_NE(ten, nullptr);
        ASSERT_NE(twenty, nullptr);
        EXPECT_EQ(list->shownForUser(500), ten) << order[0];
        EXPECT_EQ(ten->duplicates, 1u) << order[0];
        EXPECT_FALSE(ten->hasFlag(AContact::Duplicate));
        EXPECT_TRUE(twenty->hasFlag(AContact::Duplicate)) << order[0];
        // The names follow the ids, not the order of arrival: A belongs to 10 and B to 20 in both
        // runs.
        EXPECT_EQ(ten->altNames, "A\nB") << order[0];

        list->removeContact(10);
        EXPECT_EQ(list->findById(10), nullptr);
        // With 10 gone, 20 moves up to be the shown contact and loses its mark and its count.
        EXPECT_EQ(list->shownForUser(500), twenty) << order[0];
        EXPECT_EQ(twenty->duplicates, 0u);
        EXPECT_FALSE(twenty->hasFlag(AContact::Duplicate));
        EXPECT_EQ(list->contacts().size(), 1u);
    }
}

// A roster member has a contact with id 0 until a record for the same user arrives. That record
// gives the id to the existing contact, and removing the entry takes away only the id, since the
// user is still in the roster.
TEST(ContactList, RosterMemberBecomesTheAddressBookContactAndStaysAfterRemoval)
{
    auto list = makeList();
    ZAZ::UI::AUser* member = rosterMember(*list, 600);
    ASSERT_NE(member, nullptr);
    list->onRosterUserAdded(member);
    AContact* roster = list->shownForUser(600);
    ASSERT_NE(roster, nullptr);

    task(record(4, 600, 'A'), false)->apply(*list);
    EXPECT_EQ(list->findById(4), roster); // the same contact gained the id
    EXPECT_EQ(list->contacts().size(), 1u);

    list->removeContact(4);
    EXPECT_EQ(list->findById(4), nullptr);
    EXPECT_EQ(list->shownForUser(600), roster);
    EXPECT_EQ(roster->abInfo.id, 0u);
    EXPECT_EQ(list->contacts().size(), 1u);
}

// The reverse of the case above: contact 4 exists before it is known to belong to user 600, who
// already has a roster contact. Contact 4 stays and takes the user over, and the roster contact
// disappears, so one person is not listed twice.
TEST(ContactList, KnownContactMovingToARosterMemberReplacesItsRosterContact)
{
    auto list = makeList();
    ZAZ::UI::AUser* member = rosterMember(*list, 600);
    list->onRosterUserAdded(member);
    task(record(4, 0, 'A'), false)->apply(*list);
    ASSERT_EQ(list->contacts().size(), 2u);

    task(record(4, 600, 'A'), false)->apply(*list);
    EXPECT_EQ(list->shownForUser(600), list->findById(4));
    EXPECT_EQ(list->contacts().size(), 1u);
    EXPECT_EQ(list->findById(4)->user(), member);
}

// Punctuation and the plus sign are ignored, but the digits must match in full. A number with the
// country code does not find one stored without it, nor the other way round.
TEST(ContactList, FindsByPhoneNumberExactly)
{
    auto list = makeList();
    ZAZ::UI::ContactInfo r;
    r.id = 3;
    r.firstName = "P";
    ZAZ::UI::PhoneNumberInfo n;
    n.e164 = "12125550100";
    r.phoneNumbers.push_back(n);
    list->updateContactInfo(r);
    ZAZ::UI::ContactInfo local;
    local.id = 4;
    local.firstName = "L";
    // Stored without a country code: "2125550199" finds it, while "+1 212 555 0199" becomes
    // 12125550199 and does not.
    n.e164 = "2125550199";
    local.phoneNumbers.push_back(n);
    list->updateContactInfo(local);

    struct Case {
        const char* text;
        uint64_t id; // 0: none
    };
    for (const Case& c : {Case{"+1 (212) 555-0100", 3}, Case{"12125550100", 3}, Case{"2125550100", 0},
                          Case{"+1 212 555 0199", 0}, Case{"2125550199", 4}, Case{"+", 0}, Case{"", 0}}) {
        AContact* found = list->findForPhoneNumber(c.text);
        // Id 0 stands for no match, which works because both contacts have ids of their own.
        EXPECT_EQ(found ? found->abInfo.id : 0, c.id) << c.text;
    }
    EXPECT_EQ(list->findByUID(ZAZ::phoneToUID("+12125550100"), true), list->findById(3));
}

// Contacts made for a user outside the list are shared while someone holds them. Each needForUser
// call gives its own reference, so two calls need two releases.
TEST(ContactList, TemporaryContactLivesWhileHeld)
{
    auto list = makeList();
    AContact* first = list->needForUser(77);
    AContact* again = list->needForUser(77);
    EXPECT_EQ(first, again);
    again->release();
    first->release();
    // Both references are gone, so this makes a new contact. It is not compared with the old
    // pointer, because the allocator may hand out the same address again.
    AContact* fresh = list->needForUser(77);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->owner, list.get());
    EXPECT_EQ(list->contacts().size(), 0u);
    list = nullptr; // the list goes first: the held temporary no longer reaches back
    EXPECT_EQ(fresh->owner, nullptr);
    fresh->release();
}

TEST(ContactList, SynchronisesByMode)
{
    struct Case {
        uint32_t mode;
        bool roster;
        size_t sends;
        bool mirror;
    };
    // Modes 0 and 2 send one sync, and 2 also asks for the mirror; mode 1 sends none. Without
    // roster members shown as contacts, mode 0 sends none either.
    for (const Case& c :
         {Case{0, true, 1, false}, Case{2, true, 1, true}, Case{1, true, 0, false}, Case{0, false, 0, false}}) {
        auto list = makeList(c.mode);
        list->roster = c.roster;
        list->onClientReady();
        ASSERT_EQ(list->syncs.size(), c.sends) << c.mode;
        EXPECT_EQ(list->readyCommands, c.sends) << c.mode;
        if (c.sends) {
            // Nothing has been applied to this list, so it asks from version 0, for everything.
            EXPECT_EQ(list->syncs[0], std::make_pair(uint64_t{0}, c.mirror)) << c.mode;
        }
    }
    auto list = makeList();
    task(version(0x42), true)->apply(*list);
    list->syncContacts();
    // The sync continues from the version stored by the last reply.
    EXPECT_EQ(list->syncs.back().first, 0x42u);
    list->onClientDisconnected();
    EXPECT_FALSE(list->isReady());
}

TEST(ContactList, SyncRequestPacket)
{
    UCP::PKT::KVPacket* p = ZAZ::UI::ZAZSyncContactsRequest::makePacket(0x1122334455667788ull, 3);
    // Command 1 carries the version in the field where the contact actions put their id, lowest
    // byte first, so 0x1122334455667788 starts with 88. Channel 3 is the last byte of its field.
    EXPECT_EQ(toHex(p->data(), p->length()),
              toHex(hex("30000000 00000003 26000000 00000000 | 01000000 00000000 8877665544332211 "
                        "00000000 00000000 00000000 00000000")));
    p->release();
}

// A record with id 0 is matched by its user and must not wipe an id the contact already has, or
// the entry could no longer be found or removed by that id.
TEST(ContactList, RecordWithoutIdKeepsTheEntryFiledUnderItsId)
{
    auto list = makeList();
    // All four are for user 5: X makes a contact without id, Y gives it id 30, Z renames it and
    // leaves the 30, and W adds a second entry under 10.
    task(record(0, 5, 'X') + record(30, 5, 'Y') + record(0, 5, 'Z') + record(10, 5, 'W'), false)->apply(*list);
    AContact* c = list->findById(30);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->abInfo.id, 30u);
    EXPECT_EQ(c->abInfo.firstName, "Z");
    // 10 is a second entry of the user, not the same contact filed twice.
    ASSERT_NE(list->findById(10), nullptr);
    EXPECT_NE(list->findById(10), c);
    list->removeContact(30);
    list->removeContact(10);
    EXPECT_EQ(list->contacts().size(), 0u);
    EXPECT_EQ(list->findById(30), nullptr);
    // Nothing is left for the user, so the first record without an id left no stray contact
    // behind.
    EXPECT_EQ(list->shownForUser(5), nullptr);
}

// The user of a duplicate must be watched even when the contact becomes one after the sync has
// ended, when a single push gives it a user that another contact already has.
TEST(ContactList, ContactTurningIntoADuplicateWatchesItsUser)
{
    auto list = makeList();
    ZAZ::UI::AUser* member = rosterMember(*list, 600);
    task(record(10, 600, 'A') + record(20, 0, 'B'), true)->apply(*list);
    ASSERT_TRUE(list->isReady());
    ASSERT_FALSE(member->hasFlag(ZAZ::UI::AUser::Watched)); // roster members are not watched at sync end

    // Contact 20 gets the user of contact 10. The lower id stays the shown one, so 20 turns into
    // the duplicate.
    task(record(20, 600, 'B'), false)->apply(*list);
    EXPECT_TRUE(list->findById(20)->hasFlag(AContact::Duplicate));
    EXPECT_TRUE(member->hasFlag(ZAZ::UI::AUser::Watched));
}
