// The contact list of a client against the local service over TLS, on the virtual clock:
// synchronisation in several answers, full synchronisation, pushes, duplicates and the queued
// address-book actions with the service's refusals.
#include "DevService/Chat/Entries.h"
#include "DevService/Decimal.h"
#include "ServiceSupport/DevServiceFixture.h"
#include "TestSupport/LogCapture.h"
#include "UCP/PKT/BasePacket.h"
#include "UCP/PKT/Ok.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ClientTest;
using DevService::Chat::ContactRecord;
using DevService::Chat::Contacts;

namespace {

// Records each change with the list's version at that moment (UI thread).
class RecordingContactsList : public ZAZ::UI::AContactsList {
public:
    using AContactsList::AContactsList;
    // The callbacks append on the list's UI thread, so a test reads this through ui.run.
    std::vector<std::string> events;

    void onContactAdded(ZAZ::UI::AContact* c) override { note("added", c); }
    void onContactChanged(ZAZ::UI::AContact* c) override { note("changed", c); }
    void onContactRemoved(ZAZ::UI::AContact* c) override { note("removed", c); }

private:
    void note(const char* what, ZAZ::UI::AContact* c)
    {
        // The version is read inside the callback, so the suffix tells whether a change came
        // before or after the list took a new version. The id is the address-book id, which is 0
        // for a contact without an entry.
        events.push_back(std::string(what) + " " + std::to_string(c->abInfo.id) + " v" + std::to_string(version()));
    }
};

class ContactsPersona : public TestPersona {
public:
    using TestPersona::TestPersona;
    // The main client's lists synchronise; with mirror set they mirror to the second client.
    static inline bool mirror = false;
    // The mirror flag is read when the list is created. It must be set before the session builds
    // its persona; changing it later has no effect on an existing list.
    ZAZ::UI::AContactsList* createContactsList() override
    {
        return new RecordingContactsList(m_netClient.get(), 0,
                                         mirror ? ZAZ::UI::AContactsList::SyncMirrored : ZAZ::UI::AContactsList::Sync);
    }
};

// A persona of the second client: its list is fed by the main client's mirrored replies.
class MirrorPersona : public ZAZ::UI::BasePersona {
public:
    using BasePersona::BasePersona;
    // The list is created with this client's id, where the main list has 0, and with NoSync, so
    // that it does not synchronise by itself.
    ZAZ::UI::AContactsList* createContactsList() override
    {
        return new RecordingContactsList(m_netClient.get(), clientId(), ZAZ::UI::AContactsList::NoSync);
    }
};

class MirrorClient : public RecordingClient2 {
public:
    using RecordingClient2::RecordingClient2;
    ZAZ::UI::BasePersona* createPersona(uint64_t uid) override { return new MirrorPersona(netClient(), uid, id()); }
};

class ContactsClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new ContactsPersona(netClient(), uid); }
};

// Network flags: users resolved, roster requested; the login value shows roster members as contacts.
constexpr uint32_t kFlags = 3;
constexpr uint32_t kLoginValue = ZAZ::UI::NetClient::kRosterInContacts;

struct Session : DevChatSession<ContactsClient> {
    RecordingContactsList* list() const
    {
        // There is no persona until login has got far enough, so this can be null and the waits
        // check for that. The cast holds because ContactsPersona creates no other kind of list.
        auto* p = client->mainPersona();
        return p ? static_cast<RecordingContactsList*>(p->contactsList()) : nullptr;
    }
    // Events recorded from index from on (UI thread).
    std::vector<std::string> eventsFrom(size_t from)
    {
        std::vector<std::string> out;
        // The copy is made on the UI thread, where the callbacks append. The start index must come
        // from an earlier eventCount, since one past the end would give an invalid range.
        w.ui.run([&] { out.assign(list()->events.begin() + static_cast<long>(from), list()->events.end()); });
        return out;
    }
    size_t eventCount()
    {
        size_t n = 0;
        w.ui.run([&] { n = list()->events.size(); });
        return n;
    }
};

class ContactsDevService : public DevServiceTest {
protected:
    ContactRecord record(uint64_t id, const std::string& name, uint64_t user = 0)
    {
        ContactRecord r;
        r.id = id;
        r.firstName = name;
        r.userId = user;
        return r;
    }
    // Contact commands of this command received so far.
    size_t received(uint16_t command)
    {
        size_t n = 0;
        // The command is matched by the byte at offset 16, the first behind a 16-byte header. The
        // size check comes first so that a shorter packet of type 38 is not read past its end.
        for (const auto& p : chat->received())
            if (p.type == 38 && p.bytes.size() >= 18 && static_cast<uint8_t>(p.bytes[16]) == command) ++n;
        return n;
    }
    void connect(Session& s)
    {
        startAlice(s, kFlags, kLoginValue);
        // Ready means that a whole first synchronisation has been applied, so a test can take its
        // marks and counts right after this.
        ASSERT_TRUE(s.until([&] { return s.list() && s.list()->isReady(); })) << "the first sync completes";
    }
    // Contact 3 in the address book, the session connected with mirrored lists, then a second
    // client installed on ui2 over its network client.
    std::unique_ptr<MirrorClient> connectThenInstallSecond(Session& s, TestUiQueue& ui2)
    {
        chat->contacts().put(alice.id, record(3, "Three"));
        // The flag is static and shared by every session in the process, so it is set just for the
        // connect that creates the main list and put back at once. Otherwise later tests would get
        // mirrored lists too.
        ContactsPersona::mirror = true;
        connect(s);
        ContactsPersona::mirror = false;
        // Counted after the first synchronisation and before the second client exists, so any
        // further request can be put down to the install.
        syncsBeforeSecond = received(Contacts::Sync);
        std::unique_ptr<MirrorClient> second;
        // The second client is made and initialised on its own UI queue, and the tests destroy it
        // there as well.
        ui2.run([&] {
            second = std::make_unique<MirrorClient>(s.client->netClient(), ui2);
            second->init();
        });
        return second;
    }
    // Whether the second client's list holds every id and, with ready set, has had a whole sync.
    static bool secondHas(MirrorClient& second, TestUiQueue& ui2, std::vector<uint64_t> ids, bool ready = false)
    {
        bool has = false;
        ui2.run([&] {
            // The persona may not exist yet when this is polled, which counts as not having the
            // contacts.
            auto* list = second.mainPersona() ? second.mainPersona()->contactsList() : nullptr;
            has = list && (!ready || list->isReady()) &&
                  std::all_of(ids.begin(), ids.end(), [&](uint64_t id) { return list->findById(id) != nullptr; });
        });
        return has;
    }
    size_t syncsBeforeSecond = 0;
};

} // namespace

TEST_F(ContactsDevService, ASyncInThreeAnswersAppliesEachAndAFullSyncRemovesAMissingContactLast)
{
    for (uint64_t id : {3, 5, 7, 9, 11, 13}) chat->contacts().put(alice.id, record(id, "c" + std::to_string(id)));
    // The service spreads its next synchronisation reply over three answers, so the six contacts
    // arrive in parts.
    chat->contacts().knobs().split(Contacts::Sync, 3);
    Session s;
    connect(s);
    const uint64_t first = chat->contacts().version(alice.id);
    auto events = s.eventsFrom(0);
    ASSERT_EQ(events.size(), 6u);
    // The version may move only with the last answer. Had it moved earlier, a connection lost in
    // between would leave the client believing that it already had the rest.
    for (const std::string& e : events) EXPECT_EQ(e.substr(e.size() - 3), " v0") << "no version before the last answer";
    s.w.ui.run([&] { EXPECT_EQ(s.list()->version(), first); });
    EXPECT_EQ(received(Contacts::Ready), 1u) << "the ready command goes out";

    // The service drops the contact without telling the client, which can learn of it only because
    // 7 is missing from a full synchronisation.
    chat->contacts().remove(alice.id, 7);
    chat->contacts().knobs().split(Contacts::Sync, 3);
    const size_t mark = s.eventCount();
    s.w.ui.run([&] { s.list()->resyncAll(); });
    ASSERT_TRUE(s.until([&] { return s.list()->version() == chat->contacts().version(alice.id); }));
    events = s.eventsFrom(mark);
    ASSERT_FALSE(events.empty());
    // A contact missing from the first answer may still come in the second or third, so nothing
    // can be removed before the last one. rfind from position 0 tests whether the text begins with
    // "removed 7".
    EXPECT_EQ(events.back().rfind("removed 7", 0), 0u) << "contact 7 goes only when the last answer is applied";
    const auto removals =
        std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("removed", 0) == 0; });
    // The other five contacts must not be removed and added again just because an answer did not
    // contain them.
    EXPECT_EQ(removals, 1);
    s.w.ui.run([&] {
        EXPECT_EQ(s.list()->findById(7), nullptr);
        EXPECT_NE(s.list()->findById(13), nullptr);
    });
}

TEST_F(ContactsDevService, APushRemovesAndRecreatesAContactWithoutTouchingTheVersion)
{
    chat->contacts().put(alice.id, record(5, "Five"));
    Session s;
    connect(s);
    const uint64_t version = chat->contacts().version(alice.id);
    const size_t mark = s.eventCount();
    // Contact 5 is in both the removals and the records, and the push carries version 999, which
    // the list must not take over.
    chat->contacts().pushRecords(alice.id, {record(5, "Again"), record(8, "Eight")}, {5}, 999);
    // Contact 8 is the last change of the push, so once it is there the events for 5 have been
    // recorded as well.
    ASSERT_TRUE(s.until([&] { return s.list()->findById(8) != nullptr; }));
    // Removals are applied before records. The other way round, contact 5 would be gone at the
    // end.
    EXPECT_EQ(s.eventsFrom(mark),
              (std::vector<std::string>{"removed 5 v" + std::to_string(version), "added 5 v" + std::to_string(version),
                                        "added 8 v" + std::to_string(version)}));
    s.w.ui.run([&] {
        EXPECT_EQ(s.list()->version(), version) << "a push never ends a sync";
        EXPECT_EQ(s.list()->findById(5)->abInfo.firstName, "Again");
    });
}

TEST_F(ContactsDevService, TwoAddressBookEntriesOfOneUserShowTheLowerId)
{
    // The higher id is put in first, so that simply keeping the first entry stored would not give
    // the expected answer.
    chat->contacts().put(alice.id, record(20, "Bob twenty", bob.id));
    chat->contacts().put(alice.id, record(10, "Bob ten", bob.id));
    Session s;
    connect(s);
    s.w.ui.run([&] {
        ZAZ::UI::AContact* shown = s.list()->shownForUser(bob.id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->abInfo.id, 10u);
        ASSERT_NE(s.list()->findById(20), nullptr);
        // The entry that is not shown stays in the list: it can still be found by its id and is
        // only marked as a duplicate.
        EXPECT_TRUE(s.list()->findById(20)->hasFlag(ZAZ::UI::AContact::Duplicate));
    });
}

TEST_F(ContactsDevService, AnAddGetsItsIdAndARefusedAddGoesAgainAtTheNextReady)
{
    Session s;
    connect(s);
    s.w.ui.run([&] { s.list()->addUserToAdressBook(bob.id, nullptr); });
    ASSERT_TRUE(s.until([&] {
        ZAZ::UI::AContact* c = s.list()->shownForUser(bob.id);
        // The contact may be shown for the user before the service has given it an id, so the wait
        // is for a nonzero id and not just for a contact.
        return c && c->abInfo.id != 0;
    }));
    const auto book = chat->contacts().list(alice.id);
    ASSERT_EQ(book.size(), 1u);
    s.w.ui.run([&] { EXPECT_EQ(s.list()->shownForUser(bob.id)->abInfo.id, book[0].id) << "key 4 of the answer"; });

    // Only the next add is refused, so the repeated one can succeed.
    chat->contacts().knobs().refuse(Contacts::Add, 1, 503, "later");
    s.w.ui.run([&] { s.list()->addUserToAdressBook(carol.id, nullptr); });
    ASSERT_TRUE(s.until([&] { return received(Contacts::Add) == 2; }));
    EXPECT_EQ(chat->contacts().list(alice.id).size(), 1u);
    // The refused add stays queued, and cutting the connection brings about the next ready, which
    // starts it again.
    chat->dropAll();
    ASSERT_TRUE(s.until([&] { return readyCount(*s.client) >= 2; })) << "the client reconnects";
    ASSERT_TRUE(s.until([&] { return chat->contacts().list(alice.id).size() == 2; })) << "the add goes again";
    // One add for bob, one refused for carol and one repeated for her. Bob's was completed, so the
    // reconnect does not send it again.
    EXPECT_EQ(received(Contacts::Add), 3u);
}

// A number typed into a new contact goes as its raw text only: the book keeps it in international
// form and hands the entry back, so the contact is found by a part of its number and by the whole
// (a book that dropped it left the contact numberless, found by neither).
TEST_F(ContactsDevService, ANewContactsTypedNumberIsKeptInInternationalFormAndComesBackToTheClient)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* kept;
    };
    // A ten-digit number gets +1 in front, and one that already starts with 1 gets just the plus,
    // so the country digit is not doubled. Text without digits is kept as typed.
    const Case cases[] = {
        {"Local", "(202) 555-0199", "+12025550199"},
        {"Plus", "+44 20 7946 0958", "+442079460958"},
        {"WithOne", "1 202 555 0198", "+12025550198"},
        {"Words", "front desk", "front desk"},
    };
    Session s;
    connect(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The contacts of earlier cases stay in the book, so each case waits for one more than
        // before.
        const size_t before = chat->contacts().list(alice.id).size();
        s.w.ui.run([&] {
            ZAZ::UI::ContactInfo info;
            info.firstName = c.name;
            ZAZ::UI::PhoneNumberInfo number;
            number.raw = c.typed;
            info.phoneNumbers.push_back(number);
            s.list()->createContact(info);
        });
        ASSERT_TRUE(s.until([&] { return chat->contacts().list(alice.id).size() == before + 1; }));
        ContactRecord stored;
        // The service chooses the id, so the stored entry is found by the case's unique name.
        for (const auto& r : chat->contacts().list(alice.id))
            if (r.firstName == c.name) stored = r;
        EXPECT_EQ(stored.phones, std::vector<std::string>{c.kept});
        const std::string digits = DevService::digitsOf(c.kept);
        // Words have no digits to search by, so for them the stored text is the whole check.
        if (digits.empty() || c.kept[0] != '+') continue;
        EXPECT_TRUE(s.until([&] {
            ZAZ::UI::AContact* contact = s.list()->findById(stored.id);
            // For +12025550199 the part searched for is 25550, five digits from the middle, while
            // the exact search needs all of 12025550199.
            return contact && contact->findNumber(digits.substr(3, 5), false) >= 0 &&
                   contact->findNumber(digits, true) >= 0;
        })) << "the client's contact has the number's E.164 digits";
    }
}

TEST_F(ContactsDevService, ARefusedDeleteEndsInAResyncThatKeepsTheContact)
{
    chat->contacts().put(alice.id, record(4, "Kept"));
    Session s;
    connect(s);
    const size_t syncs = received(Contacts::Sync);
    chat->contacts().knobs().refuse(Contacts::Delete, 1, 403, "refused");
    s.w.ui.run([&] { s.list()->removeFromAdressBook(4); });
    // One more request than before shows that the refusal itself caused the synchronisation, and
    // ready shows that its answer was applied.
    ASSERT_TRUE(s.until([&] { return received(Contacts::Sync) == syncs + 1 && s.list()->isReady(); }));
    ASSERT_TRUE(s.until([&] { return s.list()->findById(4) != nullptr; })) << "the service's state shows again";
    EXPECT_TRUE(chat->contacts().find(alice.id, 4));
}

TEST_F(ContactsDevService, FavouriteOnThenOffWhileASaveRunsSendsOneFavouriteRequest)
{
    chat->contacts().put(alice.id, record(6, "Six"));
    Session s;
    connect(s);
    // All three calls are made in one run on the UI thread, so no answer can be handled in
    // between: the save is still running while both favourite changes wait behind it. The waiting
    // "on" has then not been sent and gives way to the "off".
    s.w.ui.run([&] {
        ZAZ::UI::ContactInfo changed;
        changed.firstName = "Sixty";
        s.list()->saveContact(6, changed);
        s.list()->setFavorite(6, true);
        s.list()->setFavorite(6, false);
    });
    ASSERT_TRUE(s.until([&] { return received(Contacts::FavoriteOff) == 1; }));
    // Lets anything still under way arrive, because a count of zero taken too early would prove
    // nothing.
    s.w.settle();
    EXPECT_EQ(received(Contacts::Save), 1u);
    EXPECT_EQ(received(Contacts::FavoriteOn), 0u);
    EXPECT_EQ(chat->contacts().find(alice.id, 6)->firstName, "Sixty");
    EXPECT_EQ(chat->contacts().find(alice.id, 6)->flags & Contacts::kFavorite, 0u);
}

TEST_F(ContactsDevService, ASyncErrorArmsTheThirtySecondResyncOfTheMainList)
{
    chat->contacts().put(alice.id, record(2, "Two"));
    // The refusal has to be set before the session starts, since it is meant for the first
    // synchronisation.
    chat->contacts().knobs().refuse(Contacts::Sync, 1, 500, "busy");
    chat->recordPackets(1 << 22);
    TestSupport::LogCapture log;
    Session s;
    // connect is not used here, because it waits for a ready list and the refused synchronisation
    // does not give one.
    startReconnecting(s, url, alice, kFlags, kLoginValue);
    // The test waits until the timer is armed before it moves the virtual clock; a timer armed
    // after the advance would not run out.
    ASSERT_TRUE(s.w.clock->waitArmed(ZAZ::UI::AContactsList::kResyncMs, 1)) << "the resync timer is armed";
    ASSERT_TRUE(s.until([&] { return received(Contacts::Sync) == 1; }));
    s.w.ui.run([&] { EXPECT_FALSE(s.list()->isReady()); });
    s.w.advance(ZAZ::UI::AContactsList::kResyncMs);
    ASSERT_TRUE(s.until([&] { return s.list()->isReady(); }));
    EXPECT_EQ(received(Contacts::Sync), 2u);
    EXPECT_EQ(log.count("ZAZ::UI try resync contacts after error ..."), 1u);
    s.w.ui.run([&] { EXPECT_NE(s.list()->findById(2), nullptr); });
}

TEST_F(ContactsDevService, AMalformedSyncReplyEndsLikeARefusedOneAndTheResyncRecovers)
{
    Session s;
    connect(s);
    TestSupport::LogCapture log;
    // Added after the connect, so the client can know contact 5 only from a later synchronisation.
    // Its absence further down shows that nothing was taken from the malformed reply.
    chat->contacts().put(alice.id, record(5, "Five"));
    DevService::Chat::Entries e;
    e.u32(13, 1); // the version as a U32
    // The packet has the type and flags of a good final answer, so it reaches the reply reader and
    // fails there on the entry's wrong type. It must be in place before resyncAll sends the
    // request it answers.
    chat->replaceNextReply(DevService::Chat::Module::rawPacket(
        UCP::PKT::Ok::kType, UCP::PKT::BasePacket::Response | UCP::PKT::BasePacket::Final, 0, e.bytes()));
    const size_t syncs = received(Contacts::Sync);
    s.w.ui.run([&] { s.list()->resyncAll(); });
    ASSERT_TRUE(s.w.clock->waitArmed(ZAZ::UI::AContactsList::kResyncMs, 1)) << "the resync timer is armed";
    s.w.settle();
    EXPECT_EQ(log.countContaining("bad sync contacts reply"), 1u);
    s.w.ui.run([&] { EXPECT_EQ(s.list()->findById(5), nullptr); });
    s.w.advance(ZAZ::UI::AContactsList::kResyncMs);
    ASSERT_TRUE(s.until([&] { return s.list()->findById(5) != nullptr; }));
    // One request got the malformed answer and the timer sent the other; the error did not start a
    // further one.
    EXPECT_EQ(received(Contacts::Sync), syncs + 2);
}

TEST_F(ContactsDevService, TheSecondClientsListGetsTheMirroredReplies)
{
    Session s;
    TestUiQueue ui2;
    std::unique_ptr<MirrorClient> second = connectThenInstallSecond(s, ui2);
    // The second client has to be ready before the main list synchronises again, so that it is
    // there to receive the mirrored reply.
    ASSERT_TRUE(s.until([&] { return second->readyCount.load() > 0; }));
    // Contact 4 is new to both clients, and 3 was synchronised before the second one existed, so
    // having both shows that the mirrored reply was a full one.
    chat->contacts().put(alice.id, record(4, "Four"));
    s.w.ui.run([&] { s.list()->resyncAll(); });
    ASSERT_TRUE(s.until([&] {
        return secondHas(*second, ui2, {3, 4});
    })) << "both contacts reach the second client's list";
    ui2.run([&] {
        EXPECT_EQ(second->mainPersona()->contactsList()->mode(), ZAZ::UI::AContactsList::NoSync);
        // The client is destroyed on its own queue, and so before that queue is stopped: after the
        // stop there would be no thread left to do it.
        second.reset();
    });
    ui2.stop();
}

TEST_F(ContactsDevService, ASecondClientInstalledAfterTheSyncGetsTheContactsSynchronisedBeforeIt)
{
    Session s;
    TestUiQueue ui2;
    std::unique_ptr<MirrorClient> second = connectThenInstallSecond(s, ui2);
    // Nothing else asks: the install itself brings the main list's contacts over.
    ASSERT_TRUE(s.until([&] { return secondHas(*second, ui2, {3}, true); }))
        << "the contact synchronised before the install reaches the second client";
    // The second list sends no request of its own, so the extra one comes from the main list, and
    // one is enough to fill both.
    EXPECT_EQ(received(Contacts::Sync), syncsBeforeSecond + 1) << "one whole synchronisation of the main list";
    s.w.ui.run([&] { EXPECT_NE(s.list()->findById(3), nullptr) << "the main list keeps its contact"; });
    ui2.run([&] { second.reset(); });
    ui2.stop();
}

// An address-book record that stands for a roster group of the owner's: the contact's user is
// the group's record as the service resolves it, named and carrying the group id as its key-117
// value (the UI's group id of a contact) and key 76; it is no member of the group.
TEST_F(ContactsDevService, ABookRecordOfARosterGroupResolvesToTheGroupAndCountsNoMember)
{
    addRosterGroup(*chat, 90, alice.id, "Crew", {alice.id, bob.id});
    // The number 90 is given both as the entry's user and as its group id, which is what makes the
    // entry stand for the group.
    ContactRecord r = record(5, "Crew", 90);
    r.groupId = 90;
    chat->contacts().put(alice.id, r);
    Session s;
    connect(s);
    ASSERT_TRUE(s.until([&] {
        auto* c = s.list()->findByUID(90, false);
        // visibility holds the key-117 value and groupId the key-76 one; both must name the group
        // before the record counts as resolved.
        return c && c->isResolved() && c->displayName == "Crew" && c->userInfo.visibility == 90 &&
               c->userInfo.groupId == 90;
    })) << "the group is listed as its record";
    // Members are the users whose record holds the group: bob is one, the group's record is not.
    ASSERT_TRUE(s.until([&] {
        // The local bob hides the fixture's account of the same name, so the account is reached
        // through this.
        auto* bob = s.list()->findByUID(this->bob.id, false);
        return bob && bob->isInGroup(90);
    }));
    // Starts as true, so the check below can pass only if the lambda really ran and found the
    // group's record outside the group.
    bool groupIsMember = true;
    s.w.ui.run([&] { groupIsMember = s.list()->findByUID(90, false)->isInGroup(90); });
    EXPECT_FALSE(groupIsMember);
}
