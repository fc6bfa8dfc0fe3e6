// The meetings of a client against the local service over TLS, on the virtual clock: a list load
// that crosses a create, attendees reloaded on a newer version and after an invite answered
// without its attendee, the live bridge state of a dynamic meeting and its end after a reconnect,
// a malformed bridge announcement that changes nothing, and a failed list load that retries.
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Wire.h"
#include "ServiceSupport/DevServiceFixture.h"
#include "TestSupport/LogCapture.h"
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ClientTest;
using DevService::Chat::Meeting;
using DevService::Chat::Meetings;

namespace {

// Ids are recorded in decimal, so a meeting that has no id yet would appear as "removed 0".
class RecordingMeetings : public ZAZ::UI::AMeetingsManager {
public:
    using AMeetingsManager::AMeetingsManager;
    std::vector<std::string> events; // UI thread
    size_t count(const std::string& event) const
    {
        size_t n = 0;
        for (const std::string& e : events) n += e == event ? 1 : 0;
        return n;
    }

    void onMeetingAdded(ZAZ::UI::AMeeting* m) override { events.push_back("added " + std::to_string(m->id())); }
    void onMeetingRemoved(ZAZ::UI::AMeeting* m) override { events.push_back("removed " + std::to_string(m->id())); }
};

class MeetingsPersona : public TestPersona {
public:
    using TestPersona::TestPersona;
    // The client below makes this persona, and the persona makes the recording manager.
    // Session::mm() relies on that chain for its static_cast.
    ZAZ::UI::AMeetingsManager* createMeetingsManager() override { return new RecordingMeetings(this); }
};

class MeetingsClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new MeetingsPersona(netClient(), uid); }
};

struct Session : DevChatSession<MeetingsClient> {
    // Null until the client has a main persona, which is why listed() tests the pointer before
    // reading the flags.
    RecordingMeetings* mm() const
    {
        auto* p = client->mainPersona();
        return p ? static_cast<RecordingMeetings*>(p->meetingsManager()) : nullptr;
    }
    // The manager has its list and no load runs.
    bool listed() const
    {
        RecordingMeetings* m = mm();
        // An end of loading is not enough: with reloadWanted set another list load is still to
        // come.
        return m && !(m->flags() & (ZAZ::UI::AMeetingsManager::loading | ZAZ::UI::AMeetingsManager::reloadWanted));
    }
};

class MeetingsDevService : public DevServiceTest {
protected:
    // Meeting requests of the given command received so far, in order of arrival.
    size_t requests(uint16_t command)
    {
        size_t n = 0;
        // The type is tested first, because the bytes where a meeting packet has its command mean
        // something else in other packets.
        for (const auto& p : chat->received()) n += p.type == 43 && commandOf(p.bytes) == command ? 1 : 0;
        return n;
    }
    static uint16_t commandOf(const std::string& bytes)
    {
        uint16_t command = 0;
        // The command is the two bytes at offset 16, so at least 18 bytes are needed; a shorter
        // packet counts as command 0. The copy avoids reading a number from an unaligned address.
        if (bytes.size() >= 18) std::memcpy(&command, bytes.data() + 16, 2);
        return command;
    }
    uint64_t putMeeting(const std::string& title, std::vector<std::pair<uint64_t, uint8_t>> attendees = {},
                        uint64_t attendeesVersion = 1)
    {
        Meeting mt;
        mt.info.textOne = title;
        // The owner: activations of meetings stored here are announced with Alice as owner.
        mt.info.valueThree = alice.id;
        mt.info.valueFour = 1;
        // The attendees version. A client that lists the meeting loads its attendees until it
        // holds this number.
        mt.info.valueFive = attendeesVersion;
        mt.attendees = std::move(attendees);
        return chat->meetings().put(mt);
    }
    // Returns nothing because ASSERT_TRUE leaves the function it stands in with a plain return.
    void startListed(Session& s)
    {
        startAlice(s);
        ASSERT_TRUE(s.until([&] { return s.listed(); })) << "the first list load ends";
    }
};

bool hasAttendee(const ZAZ::UI::AMeeting* m, uint64_t user)
{
    for (const auto& a : m->attendees())
        if (a.userId == user) return true;
    return false;
}

} // namespace

TEST_F(MeetingsDevService, AListLoadAnsweredWhileACreateRunsKeepsTheNewMeeting)
{
    Session s;
    startListed(s);
    ZAZ::UI::AMeeting* created = nullptr;
    // Both calls run in one step on the UI thread, so the list request goes out ahead of the
    // create and its answer cannot contain the new meeting.
    s.w.ui.run([&] {
        s.mm()->onMeetingChanged(999, 1); // unknown meeting: the list loads again
        created = s.mm()->createNewMeeting("Plan", "Weekly", 1800000000, 0, 0);
    });
    // An id other than 0 shows that the create was answered, and listed() that the crossing list
    // load has ended too.
    ASSERT_TRUE(s.until([&] { return s.listed() && created->id() != 0; }));
    const auto in = chat->received();
    // The loop overwrites the index on each match, so listAt ends on the latest list request and
    // not on the one from the start of the session.
    size_t listAt = in.size(), createAt = in.size();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i].type != 43) continue;
        if (commandOf(in[i].bytes) == Meetings::List) listAt = i;
        if (commandOf(in[i].bytes) == Meetings::Create) createAt = i;
    }
    ASSERT_LT(listAt, createAt) << "the list was answered before the create";
    s.w.ui.run([&] {
        RecordingMeetings* mm = s.mm();
        ASSERT_EQ(mm->meetings().size(), 1u);
        // The same object went through creation and list load: the pointer returned by
        // createNewMeeting() is the one now listed.
        EXPECT_EQ(mm->meetings()[0].get(), created);
        EXPECT_EQ(mm->findMeeting(created->id()), created);
        EXPECT_EQ(created->info().title, "Plan");
        EXPECT_EQ(mm->count("removed 0"), 0u) << "the list did not drop the meeting being created";
    });
    EXPECT_TRUE(chat->meetings().meeting(1).has_value());
}

TEST_F(MeetingsDevService, ANewerAttendeesVersionReloadsTheAttendees)
{
    const uint64_t id = putMeeting("Sync", {{bob.id, 0}}, 3);
    Session s;
    startListed(s);
    // The list alone brings only the record's version 3; the loaded version follows once the
    // separate attendee request has been answered.
    ASSERT_TRUE(s.until([&] {
        const ZAZ::UI::AMeeting* m = s.mm()->findMeeting(id);
        return m && m->loadedAttendeesVersion() == 3;
    }));
    EXPECT_EQ(requests(Meetings::Attendees), 1u);

    // Works on a copy and stores it before the event is pushed, so the load that the event
    // triggers already finds version 4 and Carol.
    Meeting changed = *chat->meetings().meeting(id);
    changed.attendees.emplace_back(carol.id, 1);
    changed.info.valueFive = 4;
    chat->meetings().put(changed);
    DevService::Chat::Entries e;
    // Entry 145 names the meeting and 13 the new attendees version.
    e.u64(145, id).u64(13, 4);
    chat->events().push(alice.id, Meetings::AttendeesChanged, e.bytes());
    ASSERT_TRUE(s.until([&] { return s.mm()->findMeeting(id)->loadedAttendeesVersion() == 4; }));
    s.w.ui.run([&] {
        const ZAZ::UI::AMeeting* m = s.mm()->findMeeting(id);
        EXPECT_TRUE(hasAttendee(m, bob.id));
        EXPECT_TRUE(hasAttendee(m, carol.id));
    });
    EXPECT_EQ(requests(Meetings::Attendees), 2u);

    e = {};
    e.u64(145, id).u64(13, 4);
    chat->events().push(alice.id, Meetings::AttendeesChanged, e.bytes());
    // The same announcement is also made directly to the manager, so the held version is tested
    // whether or not the pushed event has arrived.
    s.w.ui.run([&] { s.mm()->onAttendeesChanged(id, 4); });
    s.w.settle();
    EXPECT_EQ(requests(Meetings::Attendees), 2u) << "the version held is not loaded again";
}

TEST_F(MeetingsDevService, AnInviteAnsweredWithoutItsAttendeeReloadsInsteadOfAddingUserZero)
{
    // Stored without attendees at version 1, so anyone found later came through the invite.
    const uint64_t id = putMeeting("Invite");
    Session s;
    startListed(s);
    // The listed meeting's first attendee load has been answered, so the service has counted it.
    ASSERT_TRUE(s.until([&] { return s.mm()->findMeeting(id)->loadedAttendeesVersion() != 0; }));
    // Counted once the first load is over, so the difference below belongs to the invite alone.
    const size_t loads = requests(Meetings::Attendees);
    // Only the next invite's answer lacks its attendee; the service still stores Bob, so a reload
    // can find him.
    chat->meetings().omitNextAttendee();
    s.w.ui.run([&] { s.mm()->inviteAttendee(s.mm()->findMeeting(id), bob.id); });
    ASSERT_TRUE(s.until([&] {
        const ZAZ::UI::AMeeting* m = s.mm()->findMeeting(id);
        // The pending bit clears with the reply, but Bob appears only with the reload, so both
        // have to be awaited.
        return !m->hasFlag(ZAZ::UI::AMeeting::attendeesChanging) && hasAttendee(m, bob.id);
    }));
    EXPECT_EQ(requests(Meetings::Attendees), loads + 1) << "the attendees were loaded again";
    s.w.ui.run([&] {
        const ZAZ::UI::AMeeting* m = s.mm()->findMeeting(id);
        EXPECT_FALSE(hasAttendee(m, 0));
        EXPECT_EQ(m->attendees().size(), 1u);
        // The invite raised the stored version from 1 to 2, and the reload brought exactly that.
        EXPECT_EQ(m->loadedAttendeesVersion(), 2u);
    });
}

TEST_F(MeetingsDevService, ADynamicMeetingIsActivatedAndEndsWhenTheSessionReturns)
{
    const uint64_t listedId = putMeeting("Listed");
    Session s;
    startListed(s);
    // Stored after the list load: the client knows it only from its activation.
    const uint64_t dynamicId = putMeeting("Live");
    // Here the bridge id equals the meeting id and the owner is Alice, which makes the unlisted
    // meeting a dynamic one. The listed meeting gets a different bridge and must keep its place in
    // the list.
    chat->meetings().activate(dynamicId, dynamicId, 0xABCDEF, 2);
    chat->meetings().activate(listedId, 0x77, 0x88, 3);
    ASSERT_TRUE(s.until([&] { return s.mm()->activeInfo().size() == 2; }));
    s.w.ui.run([&] {
        RecordingMeetings* mm = s.mm();
        const ZAZ::UI::MeetingActiveInfo& a = mm->activeInfo().at(dynamicId);
        EXPECT_TRUE(a.active);
        EXPECT_EQ(a.bridgeId, dynamicId);
        EXPECT_EQ(a.bridgeKey, 0xABCDEFu);
        EXPECT_EQ(a.owner, alice.id);
        EXPECT_EQ(a.status, 2u);
        const ZAZ::UI::AMeeting* live = mm->findMeeting(dynamicId);
        ASSERT_NE(live, nullptr);
        EXPECT_TRUE(live->hasFlag(ZAZ::UI::AMeeting::dynamic));
        EXPECT_EQ(live->bridgeKey(), 0xABCDEFu);
        EXPECT_EQ(mm->findMeeting(listedId)->bridgeId(), 0x77u);
        EXPECT_EQ(mm->findMeeting(listedId)->status(), 3u);
    });

    // The service does not announce the two bridges again to the new session, so both count as
    // ended.
    chat->dropAll();
    // The first session already counted as ready once, so a count of 2 means the client has come
    // back.
    ASSERT_TRUE(s.until([&] { return readyCount(*s.client) >= 2 && s.listed(); }));
    s.w.ui.run([&] {
        RecordingMeetings* mm = s.mm();
        EXPECT_TRUE(mm->activeInfo().empty()) << "the bridges the session lost are drained";
        EXPECT_EQ(mm->findMeeting(dynamicId), nullptr) << "the dynamic meeting ended";
        EXPECT_EQ(mm->count("removed " + std::to_string(dynamicId)), 1u);
        ASSERT_NE(mm->findMeeting(listedId), nullptr);
        // The listed meeting outlives its bridge, unlike the dynamic one.
        EXPECT_EQ(mm->findMeeting(listedId)->bridgeId(), 0u);
    });
}

TEST_F(MeetingsDevService, AFailedListLoadRetriesWithAGrowingDelay)
{
    const uint64_t id = putMeeting("Retry");
    // Set before the session starts, so that the very first list load is refused, and the first
    // retry after it.
    chat->meetings().knobs().refuse(Meetings::List, 2, DevService::Chat::Forbidden, "not now");
    Session s;
    startAlice(s);
    // Catches the state after one request with nothing listed, before the retries are awaited.
    ASSERT_TRUE(s.until([&] { return requests(Meetings::List) == 1 && s.mm()->findMeeting(id) == nullptr; }));
    ASSERT_TRUE(s.until([&] { return s.mm()->findMeeting(id) != nullptr; })) << "the retries load the list";
    EXPECT_TRUE(s.w.clock->waitArmed(ZAZ::UI::AMeetingsManager::kRetryFirstMs, 1));
    EXPECT_TRUE(s.w.clock->waitArmed(2 * ZAZ::UI::AMeetingsManager::kRetryFirstMs, 1)) << "the second wait is longer";
    // Two refused and one answered: the first retry waits kRetryFirstMs, the second twice that,
    // and success sends no more.
    EXPECT_EQ(requests(Meetings::List), 3u);
    s.w.ui.run([&] { EXPECT_EQ(s.mm()->flags() & ZAZ::UI::AMeetingsManager::loading, 0u); });
}

TEST_F(MeetingsDevService, AMalformedBridgeAnnouncementIsLoggedAndChangesNothing)
{
    const uint64_t id = putMeeting("Bridge");
    Session s;
    startListed(s);
    TestSupport::LogCapture log;
    DevService::Chat::Entries e;
    e.u64(153, 0x77).u64(154, 0x88).u64(83, alice.id).u64(49, 2); // the status as a U64
    UCP::PKT::MeetingPacket head(id, Meetings::Active, 0);
    // rawPacket() writes its own header, so the one in the bytes of head is cut off and only the
    // meeting part is kept in front of the entries.
    chat->pushToUser(alice.id, DevService::Chat::Module::rawPacket(
                                   UCP::PKT::MeetingPacket::kType, 0, 0,
                                   DevService::Chat::Wire::bytesOf(head).substr(DevService::Chat::Wire::kHeaderSize) +
                                       e.bytes()));
    chat->meetings().activate(id, 0x99, 0xAA, 3); // a good one behind it
    // The good announcement was sent after the bad one, so its arrival means the bad one has
    // already been handled.
    ASSERT_TRUE(s.until([&] { return s.mm()->activeInfo().size() == 1; }));
    s.w.ui.run([&] {
        EXPECT_EQ(s.mm()->findMeeting(id)->bridgeId(), 0x99u) << "only the good announcement applied";
        EXPECT_EQ(s.mm()->findMeeting(id)->status(), 3u);
    });
    // Exactly one line: the bad packet was reported and the good one was not.
    EXPECT_EQ(log.countContaining("bad meeting event packet"), 1u);
}
