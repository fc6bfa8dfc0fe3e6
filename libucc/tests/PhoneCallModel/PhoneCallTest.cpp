// The phone call object: how state and flags follow the record, the status and the members.
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Calls/PCMember.h"
#include "ZAZ/UI/Calls/PhoneCall.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallParams.h"

#include <gtest/gtest.h>

using TestSupport::LogCapture;
using namespace ZAZ::UI;

namespace {

PhoneCall::Ptr makeCall(uint64_t callId, uint32_t direction, uint32_t type, uint32_t status, uint32_t intent = 1,
                        const char* own = "+100", const char* peer = "+200", uint64_t peerUid = 0)
{
    PhoneCallInfo::Fields f;
    f.attributes = PhoneCallInfo::Fields::packAttributes(direction, intent, type, 0, false);
    f.ownNumber = own;
    f.peerNumber = peer;
    f.peerUid = peerUid;
    auto r = PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(callId, 42, f));
    return PhoneCall::Ptr::adopt(new PhoneCall(nullptr, r.get(), status, 0));
}

void addMember(PhoneCall& call, uint64_t id, uint32_t status)
{
    auto info = PCMemberInfo::Ptr::adopt(new PCMemberInfo(id, PCMemberInfo::Fields()));
    call.putMember(PCMember::Ptr::adopt(new PCMember(info.get(), status)).get());
}

} // namespace

TEST(PhoneCallObject, CallNumbersCountUpAndAGivenNumberIsKept)
{
    auto a = makeCall(1, 1, 0, 0);
    auto b = makeCall(2, 1, 0, 0);
    EXPECT_EQ(b->number(), a->number() + 1);
    auto r = PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(3, 42, PhoneCallInfo::Fields()));
    EXPECT_EQ(PhoneCall::Ptr::adopt(new PhoneCall(nullptr, r.get(), 0, 777))->number(), 777u);
}

TEST(PhoneCallObject, StateSources)
{
    struct Row {
        const char* name;
        uint32_t direction, type, status, memberStatus;
        uint32_t state;
    };
    const Row rows[] = {
        {"outgoing follows the smallest member", 2, 0, 1, 3, 3},
        {"outgoing status above 3 counts", 2, 0, 4, 2, 4},
        {"incoming takes its status", 1, 0, 2, 3, 2},
        {"group takes its status", 2, 2, 2, 3, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto call = makeCall(9, r.direction, r.type, r.status);
        addMember(*call, 8, r.memberStatus);
        addMember(*call, 20, 0);
        call->update();
        EXPECT_EQ(call->state(), r.state);
    }
}

TEST(PhoneCallObject, StateNeverFallsAndOwnStartIsConnected)
{
    auto call = makeCall(0, 2, 0, 0);
    EXPECT_TRUE(call->has(PhoneCall::PCF_CONNECTED));
    EXPECT_FALSE(call->has(PhoneCall::PCF_MEDIA));
    auto in = makeCall(5, 1, 0, 3);
    EXPECT_EQ(in->state(), 3u);
    EXPECT_TRUE(in->has(PhoneCall::PCF_ELSEWHERE));
    in->setStatus(2);
    in->update();
    EXPECT_EQ(in->state(), 3u);
    EXPECT_EQ(in->status(), 2u);
    in->accept(false);
    EXPECT_FALSE(in->has(PhoneCall::PCF_ELSEWHERE));
    EXPECT_TRUE(in->has(PhoneCall::PCF_MEDIA));
}

TEST(PhoneCallObject, RingingUntilAnsweredEitherWay)
{
    auto call = makeCall(5, 1, 0, 2);
    EXPECT_TRUE(call->has(PhoneCall::PCF_RINGING));
    call->hungup();
    EXPECT_FALSE(call->has(PhoneCall::PCF_RINGING));
    auto meeting = makeCall(6, 1, 0, 2, 2);
    EXPECT_FALSE(meeting->has(PhoneCall::PCF_RINGING));
    EXPECT_TRUE(meeting->has(PhoneCall::PCF_MEETING_RINGING));
}

TEST(PhoneCallObject, OwnAddressMeetingCall)
{
    struct Row {
        const char* name;
        const char* own;
        const char* peer;
        uint64_t peerUid;
        bool self;
    };
    const Row rows[] = {
        {"same digits", "+1 (555) 10", "155510", 0, true},
        {"other digits", "+1555", "+1556", 0, false},
        {"own meeting address", "+1", "meeting:abc", 42, true},
        {"own access-code address", "+1", "ac:x", 42, true},
        {"another user's meeting", "+1", "meeting:abc", 7, false},
        // Neither text has a digit: not the same number.
        {"no digits on either side", "", "room", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto call = makeCall(0, 2, 0, 0, 2, r.own, r.peer, r.peerUid);
        call->start();
        EXPECT_EQ(call->hasAction(PhoneCall::PCA_SELF), r.self);
        EXPECT_EQ(call->has(PhoneCall::PCF_MEETING_WAIT), !r.self);
    }
}

TEST(PhoneCallObject, ActionsKeptUntilReadyInOrder)
{
    LogCapture log;
    auto call = makeCall(5, 1, 0, 3);
    call->accept(true);
    call->dropMember(4);
    call->hungup();
    ASSERT_EQ(call->keptActions().size(), 3u);
    EXPECT_STREQ(call->keptActions()[0]->name(), "AcceptPhoneCall");
    EXPECT_STREQ(call->keptActions()[1]->name(), "DropMember");
    EXPECT_STREQ(call->keptActions()[2]->name(), "HungupPhoneCall");
    call->markReady();
    EXPECT_TRUE(call->keptActions().empty());
    const auto lines = log.texts(Log::EVT);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("AcceptPhoneCall"), std::string::npos);
    EXPECT_NE(lines[2].find("HungupPhoneCall"), std::string::npos);
    EXPECT_FALSE(call->hasAction(PhoneCall::PCA_ACCEPTED));
    EXPECT_TRUE(call->hasAction(PhoneCall::PCA_HUNGUP));
}

TEST(PhoneCallObject, ClosedStaysClosedAgainstAHigherStatus)
{
    auto call = makeCall(5, 1, 0, 7);
    EXPECT_EQ(call->state(), 7u);
    call->close();
    EXPECT_EQ(call->state(), PhoneCall::kStateClosed);
    call->setStatus(9);
    call->update();
    EXPECT_EQ(call->state(), PhoneCall::kStateClosed);
}
