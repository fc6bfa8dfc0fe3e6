// Meetings through the chat server: a meeting start to the own number hosts a room, established
// at once as a group call; a meeting start to the host's number joins that room with the host as
// the established member; one to a user who hosts nothing is an ordinary routed call.
#include "PhoneCallPackets.h"

#include "DevService/Chat/PhoneCalls.h"

using namespace AreaTest;
using DevService::Chat::PhoneCalls;

namespace {

Body meetingStart(const char* callNumber, const char* own, const char* to)
{
    return Body().u32(121, 2).str(40, callNumber).str(120, own).str(134, to);
}

} // namespace

TEST(PhoneCallsMeeting, AMeetingToTheOwnNumberIsHostedAndAMeetingToTheHostsNumberJoinsItsRoom)
{
    TempDir dir;
    Service svc(dir.path);
    svc.chat->phoneCalls().setLine("wss://localhost:5061/");
    ChatClient a(svc.server), b(svc.server), c(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    c.login("/chat", "carol", svc.token("carol"));

    a.write(phoneCall(2, PhoneCalls::Start, 0, meetingStart("7", "+15550101", "+15550101")));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    const Cmd hosted = next(a);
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
