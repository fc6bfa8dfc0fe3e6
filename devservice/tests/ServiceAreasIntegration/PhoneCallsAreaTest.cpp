// The chat server's scripted call engine over loopback TLS: a start and its commands, the
// client's requests on a call, and the commands a test sends.
#include "AreaTestSupport.h"

#include "DevService/Chat/PhoneCalls.h"

namespace {

using namespace AreaTest;
using DevService::Chat::PhoneCalls;

constexpr uint32_t kPhoneCall = 40;

std::string phoneCall(uint32_t rid, uint16_t command, uint64_t callId, uint64_t value = 0, const Body& body = {})
{
    Request r(kPhoneCall, 32, command);
    r.at(24, le64(callId)).at(32, le64(value));
    r.body = body;
    return r.bytes(rid);
}

uint16_t commandOf(const std::string& p)
{
    return static_cast<uint16_t>(get32(p, 16));
}

TEST(PhoneCallsArea, AStartIsAnsweredByStartInfoAndRingingThenAcceptAndHangupRunTheCall)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));

    const Body request = Body().u32(121, 1).str(40, "12").str(120, "+1555").str(134, "+1666");
    a.write(phoneCall(2, PhoneCalls::Start, 0, 0, request));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    auto start = a.take(kPhoneCall);
    ASSERT_TRUE(start);
    EXPECT_EQ(commandOf(*start), PhoneCalls::Start);
    EXPECT_EQ(str(find(entries(*start, 48), 40)), "12") << "the client's call number comes back";
    const uint64_t id = get64(*start, 24);
    ASSERT_NE(id, 0u);
    auto info = a.take(kPhoneCall);
    ASSERT_TRUE(info);
    EXPECT_EQ(commandOf(*info), PhoneCalls::Info);
    const auto es = entries(*info, 48);
    EXPECT_EQ(find(es, 48)->num(), 0x2012u) << "outgoing, ordinary, ringing";
    EXPECT_EQ(str(find(es, 134)), "+1666");
    auto ringing = a.take(kPhoneCall);
    ASSERT_TRUE(ringing);
    EXPECT_EQ(commandOf(*ringing), PhoneCalls::Status);
    EXPECT_EQ(get64(*ringing, 32), 2u);

    a.write(phoneCall(3, PhoneCalls::Accept, id));
    EXPECT_EQ(typeOf(answers(a, 3).at(0)), 1u);
    EXPECT_EQ(commandOf(*a.take(kPhoneCall)), PhoneCalls::Connected);
    EXPECT_EQ(get64(*a.take(kPhoneCall), 32), 3u);
    EXPECT_TRUE(svc.chat->phoneCalls().call(id)->accepted);

    a.write(phoneCall(4, PhoneCalls::Transfer, id, 0, Body().str(71, "+1777")));
    a.write(phoneCall(5, PhoneCalls::Hungup, id));
    EXPECT_EQ(typeOf(answers(a, 4).at(0)), 1u);
    EXPECT_EQ(typeOf(answers(a, 5).at(0)), 1u);
    auto close = a.take(kPhoneCall);
    ASSERT_TRUE(close);
    EXPECT_EQ(commandOf(*close), PhoneCalls::Close);
    EXPECT_TRUE(svc.chat->phoneCalls().calls(alice).empty());

    a.write(phoneCall(6, PhoneCalls::Hungup, id));
    EXPECT_EQ(typeOf(answers(a, 6).at(0)), 2u) << "a call that has ended is unknown";
    const auto reqs = svc.chat->phoneCalls().requests();
    ASSERT_EQ(reqs.size(), 5u);
    EXPECT_EQ(reqs[0].number, "12");
    EXPECT_EQ(reqs[2].number, "+1777");
}

TEST(PhoneCallsArea, TestCallsSendTheServiceCommandsOfAnIncomingCall)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    PhoneCalls& calls = svc.chat->phoneCalls();

    const uint64_t id = calls.incoming(alice, "+1888", "Caller");
    auto info = a.take(kPhoneCall);
    ASSERT_TRUE(info);
    EXPECT_EQ(find(entries(*info, 48), 48)->num() & 0xF, 1u) << "incoming";
    calls.member(id, 9, 0, "+1999", "Leg", 3);
    calls.flushMembers(id);
    calls.price(id, 250);
    calls.moved(id, 1, 0xB);
    calls.close(id);
    const std::vector<std::pair<uint16_t, uint64_t>> expected = {{PhoneCalls::Member, 9},
                                                                 {PhoneCalls::Member, 0},
                                                                 {PhoneCalls::Price, 250},
                                                                 {PhoneCalls::Moved, 1},
                                                                 {PhoneCalls::Close, 0}};
    for (const auto& [command, value] : expected) {
        auto p = a.take(kPhoneCall);
        ASSERT_TRUE(p);
        EXPECT_EQ(commandOf(*p), command);
        EXPECT_EQ(get64(*p, 24), id);
        EXPECT_EQ(get64(*p, 32), value);
    }
}

} // namespace
