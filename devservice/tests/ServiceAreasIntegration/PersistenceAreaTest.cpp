// The state of the chat server's areas outlives a restart of the service on the same folder.
#include "AreaTestSupport.h"

#include "DevService/Chat/CallHistory.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Chat/ServiceApi.h"

namespace {

using namespace AreaTest;
namespace Chat = DevService::Chat;

TEST(AreasPersistence, CallsNumbersMeetingsWalletsAndLiveCallsOutliveARestart)
{
    TempDir dir;
    uint64_t ts = 0, meetingId = 0, callId = 0;
    {
        Service svc(dir.path);
        const uint64_t alice = svc.id("alice");
        Chat::CallRecord call;
        call.peerId = svc.id("bob");
        call.flags = Chat::CallHistory::kAlertFlag;
        ts = svc.chat->callHistory().addCall(alice, call, false);
        Chat::AccountNumber n;
        n.international = "+15550001";
        svc.chat->numbers().put(alice, n, false);
        Chat::Meeting mt;
        mt.info.textOne = "Kept";
        mt.info.valueThree = alice;
        meetingId = svc.chat->meetings().put(mt);
        Chat::Wallet w;
        w.balance = 42;
        svc.chat->serviceApi().putWallet(alice, w);
        callId = svc.chat->phoneCalls().incoming(alice, "+15550002", "Caller");
    }
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    const auto calls = svc.chat->callHistory().calls(alice);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ts, ts);
    EXPECT_EQ(calls[0].flags, Chat::CallHistory::kAlertFlag);
    ASSERT_EQ(svc.chat->numbers().numbers(alice).size(), 1u);
    EXPECT_EQ(svc.chat->numbers().numbers(alice)[0].international, "+15550001");
    ASSERT_TRUE(svc.chat->meetings().meeting(meetingId));
    EXPECT_EQ(svc.chat->meetings().meeting(meetingId)->info.textOne, "Kept");
    EXPECT_EQ(svc.chat->serviceApi().wallet(alice).balance, 42);

    // A new session gets the record of the call that is still up, before the session is ready.
    ChatClient a(svc.server);
    ASSERT_NE(a.upgrade("/chat").find(" 101 "), std::string::npos);
    a.write(loginPacket(1, "alice", svc.token("alice")));
    const auto answers = AreaTest::answers(a, 1);
    ASSERT_EQ(answers.size(), 2u);
    auto info = a.next();
    ASSERT_TRUE(info);
    EXPECT_EQ(typeOf(*info), 40u);
    auto ready = a.next();
    ASSERT_TRUE(ready);
    EXPECT_EQ(typeOf(*ready), 36u);
    ASSERT_TRUE(info);
    EXPECT_EQ(get32(*info, 16) & 0xFFFF, Chat::PhoneCalls::Info);
    EXPECT_EQ(get64(*info, 24), callId);
}

} // namespace
