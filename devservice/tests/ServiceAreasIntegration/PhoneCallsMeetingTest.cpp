// Meetings through the chat server: a meeting start to the own number hosts a room, established
// at once as a group call; a meeting start to the host's number joins that room (for a host
// without a lobby, at once) with the host as the established member; one to a user who hosts
// nothing is an ordinary routed call; an invitation from the meeting call is an ordinary one. A
// bought number of the user counts as its own number.
#include "PhoneCallPackets.h"

#include "DevService/Chat/CallHistory.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/PhoneCalls.h"

using namespace AreaTest;
using DevService::Chat::Numbers;
using DevService::Chat::PhoneCalls;

namespace {

Body meetingStart(const char* callNumber, const char* own, const char* to)
{
    return Body().u32(121, 2).str(40, callNumber).str(120, own).str(134, to);
}

// Alice, Bob and Carol signed in, with routed calls on a media line.
struct ThreeUsers {
    TempDir dir;
    Service svc{dir.path};
    ChatClient a{svc.server}, b{svc.server}, c{svc.server};
    ThreeUsers()
    {
        svc.chat->phoneCalls().setLine("wss://localhost:5061/");
        a.login("/chat", "alice", svc.token("alice"));
        b.login("/chat", "bob", svc.token("bob"));
        c.login("/chat", "carol", svc.token("carol"));
    }
    // Alice hosts a meeting: its START (its INFO comes next).
    Cmd host()
    {
        a.write(phoneCall(2, PhoneCalls::Start, 0, meetingStart("7", "+15550101", "+15550101")));
        EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
        return next(a);
    }
};

} // namespace

TEST(PhoneCallsMeeting, AMeetingToTheOwnNumberIsHostedAndAMeetingToTheHostsNumberJoinsItsRoom)
{
    ThreeUsers u;
    Service& svc = u.svc;
    ChatClient &a = u.a, &b = u.b, &c = u.c;

    const Cmd hosted = u.host();
    ASSERT_EQ(hosted.command, PhoneCalls::Start);
    const Cmd aInfo = next(a);
    ASSERT_EQ(aInfo.command, PhoneCalls::Info);
    EXPECT_EQ((find(entries(aInfo.bytes, 48), 48)->num() >> 8) & 0xF, 2u) << "a group call";
    EXPECT_EQ(next(a).command, PhoneCalls::Connected);
    const Cmd aStatus = next(a);
    EXPECT_EQ(aStatus.command, PhoneCalls::Status);
    EXPECT_EQ(aStatus.value, 3u);
    const Line la = lineOf(aInfo);
    ASSERT_FALSE(la.did.empty());
    EXPECT_TRUE(svc.chat->phoneCalls().isCallLine(la.dialString(), la.key));

    // Alice's meetings have no lobby: Bob goes straight in.
    svc.chat->phoneCalls().setLobby(svc.id("alice"), false);
    b.write(phoneCall(3, PhoneCalls::Start, 0, meetingStart("8", "+15550102", "+15550101")));
    EXPECT_EQ(typeOf(answers(b, 3).at(0)), 1u);
    EXPECT_EQ(next(b).command, PhoneCalls::Start);
    const Cmd bInfo = next(b);
    ASSERT_EQ(bInfo.command, PhoneCalls::Info);
    const Line lb = lineOf(bInfo);
    EXPECT_EQ(lb.did, la.did) << "the host's room";
    EXPECT_EQ(lb.key, la.key);
    EXPECT_EQ(next(b).command, PhoneCalls::Connected);
    EXPECT_EQ(next(b).value, 3u);
    const Cmd host = next(b);
    EXPECT_EQ(host.command, PhoneCalls::Member);
    EXPECT_EQ(host.value, hosted.callId);
    EXPECT_EQ(get64(host.bytes, 40), 3u) << "the host is established";

    // Bob hosts nothing: Carol's meeting start to his number rings him in a room of its own.
    c.write(phoneCall(4, PhoneCalls::Start, 0, meetingStart("9", "+15550103", "+15550102")));
    EXPECT_EQ(typeOf(answers(c, 4).at(0)), 1u);
    const Cmd ring = next(b);
    ASSERT_EQ(ring.command, PhoneCalls::Info);
    EXPECT_EQ(find(entries(ring.bytes, 48), 48)->num() & 0xF, 1u) << "incoming";
    EXPECT_NE(lineOf(ring).did, la.did);
}

// Alice hosts and invites Bob and Carol from her meeting call (a start on it): each rings with an
// ordinary incoming group call on the meeting's line, not with a joiner at a lobby of their own.
// Bob's accepted invitation is in the room; Carol's, still ringing, ends with Alice's call.
TEST(PhoneCallsMeeting, AnInvitationRingsAsAnOrdinaryGroupCallIntoTheRoomAndEndsWithItsInviter)
{
    ThreeUsers u;
    Service& svc = u.svc;
    ChatClient &a = u.a, &b = u.b, &c = u.c;
    const Cmd hosted = u.host();
    const Line room = lineOf(next(a));

    const struct {
        ChatClient* invitee;
        const char* number;
        uint32_t rid;
    } invites[] = {{&b, "+15550102", 3}, {&c, "+15550103", 4}};
    std::vector<uint64_t> rung;
    for (const auto& inv : invites) {
        a.write(phoneCall(inv.rid, PhoneCalls::Start, hosted.callId,
                          Body().str(40, "9").str(120, "+15550101").str(134, inv.number)));
        EXPECT_EQ(typeOf(answers(a, inv.rid).at(0)), 1u);
        const Cmd ring = next(*inv.invitee);
        ASSERT_EQ(ring.command, PhoneCalls::Info);
        const uint64_t attributes = find(entries(ring.bytes, 48), 48)->num();
        EXPECT_EQ(attributes & 0xF, 1u) << "incoming";
        EXPECT_EQ((attributes >> 4) & 0xF, 1u) << "an ordinary call, not a meeting joiner";
        EXPECT_EQ((attributes >> 8) & 0xF, 2u) << "a group call";
        EXPECT_EQ((attributes >> 12) & 0xF, 2u) << "ringing";
        EXPECT_EQ(lineOf(ring).did, room.did) << "the meeting's room";
        EXPECT_EQ(lineOf(ring).key, room.key);
        rung.push_back(ring.callId);
        if (rung.size() == 1) {
            b.write(phoneCall(5, PhoneCalls::Accept, rung[0]));
            EXPECT_EQ(next(b).command, PhoneCalls::Connected);
            EXPECT_EQ(next(b).value, 3u);
            ASSERT_TRUE(svc.chat->phoneCalls().call(rung[0]));
            EXPECT_EQ(svc.chat->phoneCalls().call(rung[0])->status, 3u);
        }
    }

    a.write(phoneCall(6, PhoneCalls::Hungup, hosted.callId));
    const Cmd closed = next(c);
    EXPECT_EQ(closed.command, PhoneCalls::Close);
    EXPECT_EQ(closed.callId, rung[1]);
    EXPECT_FALSE(svc.chat->phoneCalls().call(rung[1]));
}

// Alice hosts and her invitees accept and leave again: her meeting call stays, also once the
// last of them is gone, until she hangs up herself.
TEST(PhoneCallsMeeting, AHostedMeetingOutlastsItsInviteesUntilItsHostLeaves)
{
    const struct {
        std::vector<size_t> invitees; // of Bob and Carol, in the order they are invited and leave
    } cases[] = {{{0}}, {{0, 1}}, {{1, 0}}};
    for (const auto& tc : cases) {
        ThreeUsers u;
        ChatClient* invitees[] = {&u.b, &u.c};
        const char* numbers[] = {"+15550102", "+15550103"};
        PhoneCalls& calls = u.svc.chat->phoneCalls();
        const Cmd hosted = u.host();
        uint32_t rid = 3;
        std::vector<uint64_t> accepted;
        for (size_t i : tc.invitees) {
            ChatClient& invitee = *invitees[i];
            u.a.write(phoneCall(rid, PhoneCalls::Start, hosted.callId,
                                Body().str(40, "9").str(120, "+15550101").str(134, numbers[i])));
            ASSERT_EQ(typeOf(answers(u.a, rid++).at(0)), 1u);
            const Cmd ring = next(invitee);
            ASSERT_EQ(ring.command, PhoneCalls::Info);
            invitee.write(phoneCall(rid, PhoneCalls::Accept, ring.callId));
            answers(invitee, rid++);
            ASSERT_TRUE(calls.call(ring.callId));
            ASSERT_EQ(calls.call(ring.callId)->status, 3u);
            accepted.push_back(ring.callId);
        }
        for (size_t n = 0; n < accepted.size(); ++n) {
            ChatClient& invitee = *invitees[tc.invitees[n]];
            invitee.write(phoneCall(rid, PhoneCalls::Hungup, accepted[n]));
            ASSERT_EQ(typeOf(answers(invitee, rid++).at(0)), 1u);
            EXPECT_FALSE(calls.call(accepted[n])) << "the invitee's call ended";
            const auto host = calls.call(hosted.callId);
            ASSERT_TRUE(host) << n + 1 << " of " << accepted.size() << " invitees gone: the host's meeting goes on";
            EXPECT_EQ(host->status, 3u);
        }
        u.a.write(phoneCall(rid, PhoneCalls::Hungup, hosted.callId));
        ASSERT_EQ(typeOf(answers(u.a, rid).at(0)), 1u);
        EXPECT_FALSE(calls.call(hosted.callId)) << "the host ends it";
    }
}

// Alice hosts; Bob comes in invited and Carol by joining: when Alice leaves, the meeting ends for
// both, each told by a Close of its call.
TEST(PhoneCallsMeeting, TheHostLeavingEndsTheMeetingForEveryoneInIt)
{
    ThreeUsers u;
    PhoneCalls& calls = u.svc.chat->phoneCalls();
    const Cmd hosted = u.host();
    next(u.a); // its INFO
    u.a.write(phoneCall(3, PhoneCalls::Start, hosted.callId, Body().str(40, "9").str(120, "+15550101").str(134, "+15550102")));
    ASSERT_EQ(typeOf(answers(u.a, 3).at(0)), 1u);
    const Cmd ring = next(u.b);
    ASSERT_EQ(ring.command, PhoneCalls::Info);
    u.b.write(phoneCall(4, PhoneCalls::Accept, ring.callId));
    answers(u.b, 4);
    calls.setLobby(u.svc.id("alice"), false);
    u.c.write(phoneCall(5, PhoneCalls::Start, 0, meetingStart("8", "+15550103", "+15550101")));
    ASSERT_EQ(typeOf(answers(u.c, 5).at(0)), 1u);
    const Cmd joined = next(u.c);
    ASSERT_EQ(joined.command, PhoneCalls::Start);
    ASSERT_TRUE(calls.call(ring.callId) && calls.call(joined.callId));

    u.a.write(phoneCall(6, PhoneCalls::Hungup, hosted.callId));
    ASSERT_EQ(typeOf(answers(u.a, 6).at(0)), 1u);
    for (const auto& [client, id, who] : {std::tuple{&u.b, ring.callId, "Bob"}, std::tuple{&u.c, joined.callId, "Carol"}}) {
        for (Cmd cmd = next(*client);; cmd = next(*client)) {
            ASSERT_NE(cmd.command, 0u) << who << " is never told";
            if (cmd.command == PhoneCalls::Close && cmd.callId == id) break;
        }
        EXPECT_FALSE(calls.call(id)) << who << "'s call ended";
    }
}

// The host's ended meeting is in her call history as her personal meeting (kind 2, named), not as a
// call to her own number and name; Bob's call into it names Alice, the host.
TEST(PhoneCallsMeeting, AnEndedMeetingIsTheHostsPersonalMeetingInHerCallHistory)
{
    ThreeUsers u;
    u.svc.chat->phoneCalls().setLobby(u.svc.id("alice"), false);
    const Cmd hosted = u.host();
    u.b.write(phoneCall(3, PhoneCalls::Start, 0, meetingStart("8", "+15550102", "+15550101")));
    ASSERT_EQ(typeOf(answers(u.b, 3).at(0)), 1u);
    u.a.write(phoneCall(4, PhoneCalls::Hungup, hosted.callId));
    ASSERT_EQ(typeOf(answers(u.a, 4).at(0)), 1u);
    auto& history = u.svc.chat->callHistory();
    const auto alice = history.calls(u.svc.id("alice"));
    ASSERT_EQ(alice.size(), 1u);
    EXPECT_EQ(alice[0].peerKind, 2u);
    EXPECT_EQ(alice[0].peerName, "Personal meeting");
    EXPECT_EQ(alice[0].peerId, u.svc.id("alice"));
    for (int i = 0; i < 50 && history.calls(u.svc.id("bob")).empty(); ++i) next(u.b);
    const auto bob = history.calls(u.svc.id("bob"));
    ASSERT_EQ(bob.size(), 1u);
    EXPECT_EQ(bob[0].peerKind, 1u);
    EXPECT_EQ(bob[0].peerId, u.svc.id("alice"));
}

// A number Alice bought for herself is her own wherever her numbers count: a meeting to it from it
// is hosted (its leg on the room's line is hers), Bob joins it by that number and reads it as the
// host's, and it is the caller id of her calls from it and the line of his calls to it.
TEST(PhoneCallsMeeting, ABoughtNumberHostsAMeetingAndIsTheUsersOwnNumberInItsCalls)
{
    ThreeUsers u;
    Service& svc = u.svc;
    ChatClient &a = u.a, &b = u.b;
    const std::string bought = "+12125550132";
    a.write(pnm(2, Numbers::Add, Body().str(71, bought).u64(65, svc.id("alice"))));
    ASSERT_EQ(typeOf(answers(a, 2).at(0)), 1u);

    a.write(phoneCall(3, PhoneCalls::Start, 0, meetingStart("7", bought.c_str(), bought.c_str())));
    EXPECT_EQ(typeOf(answers(a, 3).at(0)), 1u);
    const Cmd hosted = next(a);
    ASSERT_EQ(hosted.command, PhoneCalls::Start);
    const Cmd aInfo = next(a);
    ASSERT_EQ(aInfo.command, PhoneCalls::Info);
    EXPECT_EQ((find(entries(aInfo.bytes, 48), 48)->num() >> 8) & 0xF, 2u) << "hosted: a group call";
    const Line room = lineOf(aInfo);
    ASSERT_FALSE(room.did.empty());
    const PhoneCalls::Leg leg = svc.chat->phoneCalls().callLeg(room.dialString(), room.key, bought);
    EXPECT_EQ(leg.userId, svc.id("alice")) << "her leg from the bought number";
    EXPECT_EQ(leg.callId, hosted.callId);

    svc.chat->phoneCalls().setLobby(svc.id("alice"), false);
    b.write(phoneCall(4, PhoneCalls::Start, 0, meetingStart("8", "+15550102", "+1 212 555 0132")));
    EXPECT_EQ(typeOf(answers(b, 4).at(0)), 1u);
    EXPECT_EQ(next(b).command, PhoneCalls::Start);
    EXPECT_EQ(lineOf(next(b)).did, room.did) << "Bob is in her room";
    EXPECT_EQ(next(b).command, PhoneCalls::Connected);
    EXPECT_EQ(next(b).value, 3u);
    const Cmd host = next(b);
    ASSERT_EQ(host.command, PhoneCalls::Member);
    EXPECT_EQ(str(find(entries(host.bytes, 48), 71)), bought) << "the host's number";
    a.write(phoneCall(5, PhoneCalls::Hungup, hosted.callId));
    answers(a, 5);
}

TEST(PhoneCallsMeeting, ABoughtNumberIsTheCallerIdFromItAndTheLineOfCallsToIt)
{
    ThreeUsers u;
    Service& svc = u.svc;
    ChatClient &a = u.a, &b = u.b, &c = u.c;
    const std::string bought = "+12125550132";
    a.write(pnm(2, Numbers::Add, Body().str(71, bought).u64(65, svc.id("alice"))));
    ASSERT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    const auto peerOf = [](const Cmd& info, uint32_t key) { return str(find(entries(info.bytes, 48), key)); };
    // The callee's record of the call ringing it (its own earlier calls' packets passed over).
    const auto ringing = [](ChatClient& callee) {
        for (Cmd info = next(callee); info.command != 0; info = next(callee))
            if (info.command == PhoneCalls::Info && (find(entries(info.bytes, 48), 48)->num() & 0xF) == 1) return info;
        return Cmd{};
    };
    const struct {
        ChatClient* caller;
        ChatClient* callee;
        const char* from;
        const char* to;
        uint32_t key; // of the callee's record
        const char* shows;
    } calls[] = {
        {&a, &b, "+12125550132", "+15550102", 134, "+12125550132"}, // the caller id: the bought number
        {&a, &c, "+15550199", "+15550103", 134, "+15550101"},       // not hers: the one she signed up with
        {&b, &a, "+15550102", "+12125550132", 120, "+12125550132"}, // the line called: the bought number
        {&c, &a, "+15550103", "+15550101", 120, "+15550101"},
    };
    uint32_t rid = 3;
    for (const auto& call : calls) {
        call.caller->write(
            phoneCall(rid, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(120, call.from).str(134, call.to)));
        EXPECT_EQ(typeOf(answers(*call.caller, rid).at(0)), 1u);
        const Cmd info = ringing(*call.callee);
        ASSERT_EQ(info.command, PhoneCalls::Info) << call.from << " to " << call.to;
        EXPECT_EQ(peerOf(info, call.key), call.shows) << call.from << " to " << call.to;
        call.callee->write(phoneCall(rid + 1, PhoneCalls::Hungup, info.callId));
        answers(*call.callee, rid + 1);
        rid += 2;
    }
}

// The chat of a hosted meeting is a room of its parties: made with the host (its admin) and the
// invitee who accepted, joined by who comes in later, the same room for every leg of the line; an
// invitation still ringing is no member, and a routed call's line has no meeting chat.
TEST(PhoneCallsMeeting, AHostedMeetingsChatIsARoomOfItsPartiesThatLaterPartiesJoin)
{
    ThreeUsers u;
    Service& svc = u.svc;
    ChatClient &a = u.a, &b = u.b, &c = u.c;
    PhoneCalls& calls = svc.chat->phoneCalls();
    const Cmd hosted = u.host();
    const Line line = lineOf(next(a));
    const auto chatOf = [](const std::string& packet) {
        static const char* digits = "0123456789ABCDEF";
        std::string out;
        for (size_t i = 16; i < 32; ++i) {
            out += digits[static_cast<unsigned char>(packet.at(i)) >> 4];
            out += digits[static_cast<unsigned char>(packet.at(i)) & 0xF];
        }
        return out;
    };

    // Bob is invited and accepts; Carol's invitation rings on.
    a.write(phoneCall(3, PhoneCalls::Start, hosted.callId, Body().str(40, "9").str(120, "+15550101").str(134, "+15550102")));
    ASSERT_EQ(typeOf(answers(a, 3).at(0)), 1u);
    const Cmd ring = next(b);
    b.write(phoneCall(4, PhoneCalls::Accept, ring.callId));
    answers(b, 4);
    a.write(phoneCall(5, PhoneCalls::Start, hosted.callId, Body().str(40, "9").str(120, "+15550101").str(134, "+15550103")));
    ASSERT_EQ(typeOf(answers(a, 5).at(0)), 1u);
    const Cmd ringsOn = next(c);
    ASSERT_EQ(ringsOn.command, PhoneCalls::Info);

    const std::string chat = calls.meetingChat(line.dialString());
    ASSERT_EQ(chat.size(), 32u);
    EXPECT_EQ(chat[14], '1') << "a room: kind 1 in the top bits of the first word (its eighth byte)";
    for (auto [client, who] : {std::pair{&a, "Alice"}, std::pair{&b, "Bob"}}) {
        const auto state = client->take(13);
        ASSERT_TRUE(state) << who << " hears of no room";
        EXPECT_EQ(chatOf(*state), chat) << who;
    }
    EXPECT_EQ(calls.meetingChat(line.dialString()), chat) << "one chat for every leg";

    // Carol declines; she joins the meeting afterwards (no lobby) and is a member then.
    c.write(phoneCall(6, PhoneCalls::Hungup, ringsOn.callId));
    answers(c, 6);
    calls.setLobby(svc.id("alice"), false);
    c.write(phoneCall(7, PhoneCalls::Start, 0, meetingStart("8", "+15550103", "+15550101")));
    ASSERT_EQ(typeOf(answers(c, 7).at(0)), 1u);
    EXPECT_EQ(calls.meetingChat(line.dialString()), chat);
    const auto carols = c.take(13);
    ASSERT_TRUE(carols) << "Carol hears of the room once she is in";
    EXPECT_EQ(chatOf(*carols), chat);
    for (ChatClient* member : {&a, &b}) {
        const auto join = member->take(14);
        ASSERT_TRUE(join);
        EXPECT_EQ(chatOf(*join), chat);
        EXPECT_EQ(get64(*join, 40), svc.id("carol"));
    }

    // Bob calls Carol: an ordinary routed call's line is no meeting's.
    b.write(phoneCall(8, PhoneCalls::Start, 0, Body().str(40, "10").str(120, "+15550102").str(134, "+15550103")));
    ASSERT_EQ(typeOf(answers(b, 8).at(0)), 1u);
    Cmd routed;
    for (routed = next(b); routed.command != 0 && routed.command != PhoneCalls::Info; routed = next(b)) {}
    ASSERT_EQ(routed.command, PhoneCalls::Info);
    EXPECT_EQ(calls.meetingChat(lineOf(routed).dialString()), "");
}
