// The lobby of a host's meetings: a joiner's meeting start rings on a line of its own with the
// host as a ringing member while the host gets an incoming meeting call for it; the host's accept
// of that call into its meeting call admits the joiner into the meeting's room, established; a
// hang-up of either side of the wait ends both calls.
#include "PhoneCallPackets.h"

#include "DevService/Chat/PhoneCalls.h"

using namespace AreaTest;
using DevService::Chat::PhoneCalls;

namespace {

Body meetingStart(const char* callNumber, const char* own, const char* to)
{
    return Body().u32(121, 2).str(40, callNumber).str(134, to).str(120, own);
}

uint64_t attributes(const Cmd& info)
{
    return find(entries(info.bytes, 48), 48)->num();
}

// The next packet of that command (others before it skipped).
Cmd nextOf(ChatClient& c, uint16_t command)
{
    Cmd cmd;
    do cmd = next(c);
    while (cmd.command != command && !cmd.bytes.empty());
    return cmd;
}

// Alice hosts a meeting with a lobby and Carol asks to join it.
struct Waiting {
    TempDir dir;
    Service svc{dir.path};
    ChatClient a{svc.server}, c{svc.server};
    Cmd hosted, aInfo; // Alice's meeting call: its START and its INFO
    Cmd joined;        // Carol's START
    Cmd cInfo, hostLobby;
    uint32_t rid = 2;

    Waiting()
    {
        svc.chat->phoneCalls().setLine("wss://localhost:5061/");
        a.login("/chat", "alice", svc.token("alice"));
        c.login("/chat", "carol", svc.token("carol"));
        a.write(phoneCall(rid, PhoneCalls::Start, 0, meetingStart("7", "+15550101", "+15550101")));
        EXPECT_EQ(typeOf(answers(a, rid++).at(0)), 1u);
        hosted = nextOf(a, PhoneCalls::Start);
        aInfo = nextOf(a, PhoneCalls::Info);
        EXPECT_EQ(nextOf(a, PhoneCalls::Status).value, 3u);
        svc.chat->phoneCalls().setLobby(svc.id("alice"), true);

        c.write(phoneCall(rid, PhoneCalls::Start, 0, meetingStart("9", "+15550103", "+15550101")));
        EXPECT_EQ(typeOf(answers(c, rid++).at(0)), 1u);
        joined = next(c);
        cInfo = next(c);
        hostLobby = next(a);
    }
};

} // namespace

TEST(PhoneCallsLobby, AJoinerWaitsOnALineOfItsOwnUntilTheHostsMergeAdmitsItIntoTheMeeting)
{
    Waiting w;
    PhoneCalls& calls = w.svc.chat->phoneCalls();
    const Line meeting = lineOf(w.aInfo);

    // Carol's call rings on a line of its own, the host a ringing member.
    ASSERT_EQ(w.joined.command, PhoneCalls::Start);
    ASSERT_EQ(w.cInfo.command, PhoneCalls::Info);
    const Line lobby = lineOf(w.cInfo);
    ASSERT_FALSE(lobby.did.empty());
    EXPECT_NE(lobby.did, meeting.did) << "nobody in the meeting hears the joiner yet";
    EXPECT_EQ((attributes(w.cInfo) >> 12) & 0xF, 2u) << "ringing";
    const Cmd status = next(w.c);
    EXPECT_EQ(status.command, PhoneCalls::Status);
    EXPECT_EQ(status.value, 2u);
    const Cmd host = next(w.c);
    ASSERT_EQ(host.command, PhoneCalls::Member);
    EXPECT_EQ(host.value, w.hosted.callId);
    EXPECT_EQ(get64(host.bytes, 40), 2u) << "the host rings";

    // Alice's sessions get the host-lobby call: an incoming meeting call that rings, on Carol's line.
    ASSERT_EQ(w.hostLobby.command, PhoneCalls::Info);
    const uint64_t attrs = attributes(w.hostLobby);
    EXPECT_EQ(attrs & 0xF, 1u) << "incoming";
    EXPECT_EQ((attrs >> 4) & 0xF, 2u) << "a meeting call";
    EXPECT_EQ((attrs >> 12) & 0xF, 2u) << "ringing";
    EXPECT_EQ(str(find(entries(w.hostLobby.bytes, 48), 135)), "Carol Demo") << "the joiner";
    EXPECT_EQ(lineOf(w.hostLobby).did, lobby.did);

    // Alice merges it into her meeting call: Carol's call takes the meeting's line, established
    // with the host as its member, and the host-lobby call closes.
    Request into(kPhoneCall, 32, PhoneCalls::Accept);
    into.at(24, le64(w.hostLobby.callId)).at(32, le64(w.hosted.callId));
    w.a.write(into.bytes(w.rid));
    EXPECT_EQ(typeOf(answers(w.a, w.rid++).at(0)), 1u);
    const Cmd closed = next(w.a);
    EXPECT_EQ(closed.command, PhoneCalls::Close);
    EXPECT_EQ(closed.callId, w.hostLobby.callId);
    EXPECT_FALSE(calls.call(w.hostLobby.callId).has_value());

    const Cmd moved = next(w.c);
    ASSERT_EQ(moved.command, PhoneCalls::Info);
    EXPECT_EQ(moved.callId, w.joined.callId);
    EXPECT_EQ(lineOf(moved).did, meeting.did) << "Carol's leg goes to the meeting's room";
    EXPECT_TRUE(calls.isCallLine(meeting.dialString(), lineOf(moved).key));
    EXPECT_FALSE(calls.isCallLine(lobby.dialString(), lobby.key)) << "the lobby's line is gone";
    EXPECT_EQ(next(w.c).command, PhoneCalls::Connected);
    EXPECT_EQ(next(w.c).value, 3u);
    const Cmd admitted = next(w.c);
    ASSERT_EQ(admitted.command, PhoneCalls::Member);
    EXPECT_EQ(admitted.value, w.hosted.callId);
    EXPECT_EQ(get64(admitted.bytes, 40), 3u) << "the host is established";
    EXPECT_EQ(calls.call(w.joined.callId)->status, uint32_t(PhoneCalls::Established));

    // With the lobby off again the next joiner goes straight in.
    calls.setLobby(w.svc.id("alice"), false);
    ChatClient b(w.svc.server);
    b.login("/chat", "bob", w.svc.token("bob"));
    b.write(phoneCall(w.rid, PhoneCalls::Start, 0, meetingStart("8", "+15550102", "+15550101")));
    EXPECT_EQ(typeOf(answers(b, w.rid++).at(0)), 1u);
    EXPECT_EQ(lineOf(nextOf(b, PhoneCalls::Info)).did, meeting.did);
}

TEST(PhoneCallsLobby, AHangUpOfEitherSideOfTheWaitEndsBothCalls)
{
    for (const bool hostDeclines : {false, true}) {
        SCOPED_TRACE(hostDeclines ? "the host declines" : "the joiner gives up");
        Waiting w;
        PhoneCalls& calls = w.svc.chat->phoneCalls();
        ASSERT_EQ(w.hostLobby.command, PhoneCalls::Info);
        ChatClient& ender = hostDeclines ? w.a : w.c;
        ChatClient& other = hostDeclines ? w.c : w.a;
        const uint64_t mine = hostDeclines ? w.hostLobby.callId : w.joined.callId;
        const uint64_t theirs = hostDeclines ? w.joined.callId : w.hostLobby.callId;
        ender.write(phoneCall(w.rid, PhoneCalls::Hungup, mine));
        EXPECT_EQ(typeOf(answers(ender, w.rid++).at(0)), 1u);
        EXPECT_EQ(nextOf(ender, PhoneCalls::Close).callId, mine);
        EXPECT_EQ(nextOf(other, PhoneCalls::Close).callId, theirs);
        EXPECT_FALSE(calls.call(mine).has_value());
        EXPECT_FALSE(calls.call(theirs).has_value());
        EXPECT_TRUE(calls.call(w.hosted.callId).has_value()) << "the meeting goes on";
    }
}
