// The chat server's meetings over loopback TLS: create, list, update, attendees, invitations,
// cancel, their events to the other sessions, and the conference announcements.
#include "AreaTestSupport.h"

#include "DevService/Chat/Control.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Module.h"

#include <nlohmann/json.hpp>

namespace {

using namespace AreaTest;
using DevService::Chat::Meetings;

// Meetings are driven as clients see them: meeting() sends a command, its answer comes back under
// the request id, and the sessions concerned get events that nextEvent() reads one at a time. An
// answer of type 43 has the meeting id at packet offset 24 and entries from 32; events have theirs
// from 48. Type 1 is a plain success and type 2 a refusal. Since events are consumed in order, a
// test has to read the earlier ones before it can check a later one.
constexpr uint32_t kMeeting = 43, kEvent = 44;

std::string meeting(uint32_t rid, uint16_t command, uint64_t id, const Body& body = {})
{
    Request r(kMeeting, 16, command);
    r.at(24, le64(id));
    r.body = body;
    return r.bytes(rid);
}

// The code and the entries of the next event.
std::pair<uint32_t, std::vector<Entry>> nextEvent(ChatClient& c)
{
    auto e = c.take(kEvent);
    if (!e) return {};
    return {get32(*e, 16), entries(*e, 48)};
}

TEST(MeetingsArea, CreateListUpdateAndCancelTellTheOtherSessions)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    ChatClient a(svc.server), a2(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a2.login("/chat", "alice", svc.token("alice"));

    // Entries 14 and 156 are expected back in the answer as sent, along with what the server adds:
    // the owner in 83, the version 1 in 13 and a non-empty 141.
    const Body plan = Body().str(14, "Plan").u32(147, 1700000000).u64(156, 0x0422).u64(155, 0x3C);
    a.write(meeting(2, Meetings::Create, 0, plan));
    const auto created = answers(a, 2).at(0);
    EXPECT_EQ(typeOf(created), kMeeting);
    const uint64_t id = get64(created, 24);
    ASSERT_NE(id, 0u);
    auto es = entries(created, 32);
    EXPECT_EQ(str(find(es, 14)), "Plan");
    EXPECT_EQ(find(es, 156)->num(), 0x0422u);
    EXPECT_EQ(find(es, 83)->num(), alice);
    EXPECT_EQ(find(es, 13)->num(), 1u);
    EXPECT_FALSE(str(find(es, 141)).empty());
    auto [code, ev] = nextEvent(a2);
    EXPECT_EQ(code, Meetings::Created);
    EXPECT_EQ(find(ev, 145)->num(), id);

    // The update sends only a new title and a start 3600 seconds later; the version goes from 1 to
    // 2.
    a.write(meeting(3, Meetings::Update, id, Body().str(14, "Plan B").u32(147, 1700003600)));
    es = entries(answers(a, 3).at(0), 32);
    EXPECT_EQ(str(find(es, 14)), "Plan B");
    EXPECT_EQ(find(es, 13)->num(), 2u);
    EXPECT_EQ(nextEvent(a2).first, Meetings::Changed);

    a.write(meeting(4, Meetings::List, 0));
    const auto list = entries(answers(a, 4).at(0), 32);
    // Stops the test before front() and back() are used on an empty list.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front().id(), 145u);
    EXPECT_EQ(list.front().num(), id);
    EXPECT_EQ(list.back().key, 0u) << "a meeting of the list ends with the key 0";

    // Bob is not invited, so he can neither load nor cancel the meeting. Request ids belong to a
    // connection, which is why his start at 2 again.
    ChatClient b(svc.server);
    b.login("/chat", "bob", svc.token("bob"));
    b.write(meeting(2, Meetings::LoadOne, id));
    EXPECT_EQ(typeOf(answers(b, 2).at(0)), 2u) << "a meeting is not shown to others";
    b.write(meeting(3, Meetings::Cancel, id));
    EXPECT_EQ(typeOf(answers(b, 3).at(0)), 2u);

    // The owner's cancel still succeeds, so Bob's refused one left the meeting in place.
    // Afterwards not even she can load it.
    a.write(meeting(5, Meetings::Cancel, id));
    EXPECT_EQ(typeOf(answers(a, 5).at(0)), 1u);
    EXPECT_EQ(nextEvent(a2).first, Meetings::Cancelled);
    a.write(meeting(6, Meetings::LoadOne, id));
    EXPECT_EQ(typeOf(answers(a, 6).at(0)), 2u);
}

TEST(MeetingsArea, AttendeesAreInvitedLoadedAnsweredAndAnnounced)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob"), carol = svc.id("carol");
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    a.write(meeting(2, Meetings::Create, 0, Body().str(14, "Sync")));
    const uint64_t id = get64(answers(a, 2).at(0), 24);

    a.write(meeting(3, Meetings::Invite, id, Body().u64(65, bob)));
    auto es = entries(answers(a, 3).at(0), 32);
    // Entry 149 counts the versions of the meeting: 1 when created, 2 after Bob's invitation, 3
    // after Carol's and 4 once Bob accepts. His refused update in between must not raise it.
    EXPECT_EQ(find(es, 150)->num(), 1u);
    EXPECT_EQ(find(es, 149)->num(), 2u);
    EXPECT_EQ(str(find(es, 151)), Meetings::attendeeRecord(bob, 0));
    EXPECT_EQ(nextEvent(b).first, Meetings::AttendeesChanged);
    // The invitee's list takes the meeting in: a change of version 0 reloads it.
    auto [changed, ev] = nextEvent(b);
    EXPECT_EQ(changed, Meetings::Changed);
    EXPECT_EQ(find(ev, 145)->num(), id);
    EXPECT_EQ(find(ev, 13)->num(), 0u);

    svc.chat->meetings().omitNextAttendee();
    // Entry 152 takes packed 8-byte user ids, here just one. Carol is still recorded as invited:
    // request 6 below lists her with the answer 0.
    a.write(meeting(4, Meetings::Invite, id, Body().str(152, le64(carol))));
    es = entries(answers(a, 4).at(0), 32);
    EXPECT_EQ(find(es, 150), nullptr) << "the many-user form has the new version only";
    EXPECT_EQ(find(es, 149)->num(), 3u);

    b.write(meeting(8, Meetings::Update, id, Body().str(14, "Mine")));
    const auto refused = answers(b, 8).at(0);
    EXPECT_EQ(typeOf(refused), 2u);
    EXPECT_EQ(find(entries(refused, 16), 1)->num(), 403u) << "only the owner changes a meeting";
    b.write(meeting(5, Meetings::AcceptInvite, id));
    EXPECT_EQ(typeOf(answers(b, 5).at(0)), 1u);
    a.write(meeting(6, Meetings::Attendees, id));
    es = entries(answers(a, 6).at(0), 32);
    EXPECT_EQ(find(es, 149)->num(), 4u);
    // The records follow one another in the order of invitation, and Bob's state has gone from 0
    // to 1 by his acceptance.
    EXPECT_EQ(str(find(es, 148)), Meetings::attendeeRecord(bob, 1) + Meetings::attendeeRecord(carol, 0));

    b.write(meeting(7, Meetings::List, 0));
    EXPECT_EQ(entries(answers(b, 7).at(0), 32).front().num(), id) << "an attendee lists the meeting";

    // The announcement is a push of type 43, the type that answers have too, and it must reach the
    // owner and the attendee alike.
    svc.chat->meetings().activate(id, 0xB1, 0xB2, 1);
    for (ChatClient* x : {&a, &b}) {
        auto p = x->take(kMeeting);
        ASSERT_TRUE(p);
        EXPECT_EQ(get32(*p, 16) & 0xFFFF, Meetings::Active);
        const auto act = entries(*p, 32);
        EXPECT_EQ(find(act, 153)->num(), 0xB1u);
        EXPECT_EQ(find(act, 154)->num(), 0xB2u);
        EXPECT_EQ(find(act, 83)->num(), alice);
        EXPECT_EQ(find(act, 49)->num(), 1u);
    }

    svc.chat->meetings().knobs().refuse(Meetings::Attendees, 1, 500, "busy", false);
    a.write(meeting(8, Meetings::Attendees, id));
    EXPECT_EQ(typeOf(answers(a, 8).at(0)), 2u);

    // A removed attendee's list lets the meeting go.
    a.write(meeting(9, Meetings::Remove, id, Body().u64(65, bob)));
    EXPECT_EQ(typeOf(answers(a, 9).at(0)), kMeeting);
    bool told = false;
    // Events from the earlier steps may still be waiting for Bob, so up to eight are looked
    // through for a change of version 0. Entry 13 is tested for null first, as an event may come
    // without it.
    for (int i = 0; i < 8 && !told; ++i) {
        const auto [code, ev] = nextEvent(b);
        if (code == 0) break;
        const Entry* version = find(ev, 13);
        told = code == Meetings::Changed && version && version->num() == 0;
    }
    EXPECT_TRUE(told);
}

// The meeting invitations in the user's assistant chat: time stamp and application metadata.
std::vector<std::pair<uint64_t, nlohmann::json>> bell(Service& svc, uint64_t user)
{
    std::vector<std::pair<uint64_t, nlohmann::json>> out;
    for (const auto& m : svc.chat->control().history(DevService::Chat::Module::privateChatId(0, user))) {
        const auto es = entries(m.entries, 0);
        if (const Entry* app = find(es, 64)) out.emplace_back(m.stamp, nlohmann::json::parse(app->value));
    }
    return out;
}

TEST(MeetingsArea, InviteesHearOfTheInvitationInTheirBellAndOfItsAnswer)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob"), carol = svc.id("carol");
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    a.write(meeting(2, Meetings::Create, 0, Body().str(14, "Sync").u32(147, 1700000000)));
    const uint64_t id = get64(answers(a, 2).at(0), 24);
    a.write(meeting(3, Meetings::Invite, id, Body().u64(65, bob)));
    answers(a, 3);
    // Two ids are packed into one entry, and Alice, as the owner, is passed over while Carol is
    // invited.
    a.write(meeting(4, Meetings::Invite, id, Body().str(152, le64(carol) + le64(alice))));
    answers(a, 4);

    // The answers to both invitations have been read by now, so the chats can be inspected without
    // waiting.
    auto bobs = bell(svc, bob);
    ASSERT_EQ(bobs.size(), 1u);
    const nlohmann::json invite = bobs[0].second;
    EXPECT_EQ(invite["type"], "meeting-invite");
    EXPECT_EQ(invite["meetingId"], id);
    EXPECT_EQ(invite["meetingTitle"], "Sync");
    EXPECT_EQ(invite["meetingStartTime"], 1700000000);
    EXPECT_EQ(invite["from"], alice);
    EXPECT_EQ(invite["status"], "pending");
    ASSERT_EQ(bell(svc, carol).size(), 1u);
    EXPECT_TRUE(bell(svc, alice).empty()) << "the owner invites herself to nothing";

    b.write(meeting(5, Meetings::AcceptInvite, id));
    EXPECT_EQ(typeOf(answers(b, 5).at(0)), 1u);
    const auto answered = bell(svc, bob);
    ASSERT_EQ(answered.size(), 1u) << "the answer restates the invitation";
    // The time stamp is the same as before: the message was changed in place, not followed by a
    // second one.
    EXPECT_EQ(answered[0].first, bobs[0].first);
    EXPECT_EQ(answered[0].second["status"], "accepted");

    // Cancelling changes only invitations still pending: Carol's becomes canceled, Bob's stays
    // accepted.
    a.write(meeting(6, Meetings::Cancel, id));
    answers(a, 6);
    EXPECT_EQ(bell(svc, carol).at(0).second["status"], "canceled");
    EXPECT_EQ(bell(svc, bob).at(0).second["status"], "accepted") << "an answered invitation keeps its answer";
}

} // namespace
