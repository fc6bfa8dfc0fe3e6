// The phone-call manager and its calls against a recording subclass: the service's commands as
// the receiver delivers them, reconciliation after a lost session, merges, transfers and the
// conference calls of chats. Sent requests show as the scheduling log lines of their actions.
#include "RecordingManager.h"
#include "TestSupport/LogCapture.h"
#include "UCP/PKT/PhoneCall.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PCMemberInfo.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"
#include "ZAZ/UI/Calls/PhoneCallParams.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using PhoneCallModelTest::RecordingManager;
using TestSupport::LogCapture;
using namespace ZAZ::UI;

namespace {

constexpr uint64_t kPersona = 42;
using Packet = UCP::PKT::Ptr<UCP::PKT::PhoneCall>;

Packet packet(uint16_t command, uint64_t callId, uint64_t value = 0, uint64_t second = 0)
{
    Packet p = Packet::adopt(new UCP::PKT::PhoneCall(callId, command, 64));
    p->setU64At(32, value);
    p->setU64At(40, second);
    return p;
}

PhoneCallInfo::Ptr record(uint64_t callId, uint32_t direction, uint32_t type = 0, const char* peer = "+200",
                          uint32_t intent = 1)
{
    PhoneCallInfo::Fields f;
    f.attributes = PhoneCallInfo::Fields::packAttributes(direction, intent, type, 0, false);
    f.ownNumber = "+100";
    f.peerNumber = peer;
    f.peerUid = 7;
    return PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(callId, kPersona, f));
}

PhoneCallParams params(const char* peer = "+200")
{
    PhoneCallParams p;
    p.personaId = kPersona;
    p.ownNumber = "+100";
    p.peerNumber = peer;
    p.peerName = "Peer";
    return p;
}

// The receiver of the persona, unlocked, feeding the recording manager.
class PhoneCallManagerTest : public ::testing::Test {
protected:
    PhoneCallManagerTest()
    {
        manager = RefObj::Ptr<RecordingManager>::adopt(new RecordingManager());
        pcm.setPersonaId(kPersona);
        pcm.setManager(manager.get());
        pcm.unlock();
    }
    void receive(const Packet& p)
    {
        pcm.onPhoneCallCommand(*p);
        manager->drain();
    }
    void incoming(uint64_t callId, uint32_t status, uint32_t type = 0)
    {
        manager->onCallInfo(record(callId, PhoneCallInfo::Incoming, type).get(), status);
    }
    size_t sent(const char* action) { return log.countContaining(std::string("run action ") + action + "["); }

    LogCapture log;
    RefObj::Ptr<RecordingManager> manager;
    NetPCM pcm;
};

} // namespace

TEST_F(PhoneCallManagerTest, OutgoingCallRunsThroughTheServiceCommandsInOrder)
{
    receive(packet(0, 0)); // unknown command: logged and dropped
    manager->onPersonaReady(kPersona);
    PhoneCall* call = manager->startCall(params(), 0);
    ASSERT_EQ(manager->pending().size(), 1u);
    EXPECT_EQ(sent("StartPhoneCall"), 1u);
    EXPECT_TRUE(call->has(PhoneCall::PCF_CONNECTED | PhoneCall::PCF_OUTGOING));

    Packet start = packet(PC_START, 0x77);
    start->addString(40, std::to_string(call->number()));
    receive(start);
    EXPECT_TRUE(manager->pending().empty());
    ASSERT_EQ(manager->findCall(0x77), call);

    const unsigned number = call->number();
    receive(packet(PC_STATUS, 0x77, 2));
    Packet member = packet(PC_MEMBER, 0x77, 5, 2);
    member->addU64(UCP::Key::UserId, 9);
    receive(member);
    receive(packet(PC_CONNECTED, 0x77)); // connected here since the start: nothing to tell
    receive(packet(PC_CLOSE, 0x77));
    const std::vector<std::string> expected = {
        // An ordinary outgoing call follows its callee's leg: the status alone moves no state,
        // but this device now carries media.
        "changed 77 record 0 state 0",
        "member added 77 5",
        "changed 77 record 0 state 2",
        "closed #" + std::to_string(number) + " 77 state 5",
    };
    EXPECT_EQ(manager->take(), expected);
    EXPECT_TRUE(manager->calls().empty());
}

TEST_F(PhoneCallManagerTest, StartOfAnUnknownNumberIsAnsweredWithAHangup)
{
    Packet start = packet(PC_START, 0x88); // no key 40: call number 0
    receive(start);
    EXPECT_TRUE(log.has("ZAZ::UI #0 not found in pending list, send close now"));
    EXPECT_TRUE(manager->calls().empty());
    EXPECT_TRUE(manager->take().empty());
}

TEST_F(PhoneCallManagerTest, StartWaitsForTheReadyPersona)
{
    PhoneCall* call = manager->startCall(params(), 0);
    EXPECT_EQ(sent("StartPhoneCall"), 0u);
    ASSERT_EQ(call->keptActions().size(), 1u);
    manager->onPersonaReady(kPersona);
    EXPECT_EQ(sent("StartPhoneCall"), 1u);
    EXPECT_TRUE(call->keptActions().empty());
}

TEST_F(PhoneCallManagerTest, AfterALostSessionConfirmedCallsStayAndTheRestClose)
{
    manager->onPersonaReady(kPersona);
    incoming(1, 3);
    incoming(2, 3);
    manager->findCall(1)->accept(false);
    PhoneCall* pending = manager->startCall(params(), 0);
    const unsigned pendingNumber = pending->number();
    manager->take();
    log.clear();

    receive(packet(PC_MEMBER, 1, 5, 3)); // a member before the loss
    manager->take();
    manager->onReset();
    EXPECT_EQ(manager->take(), std::vector<std::string>{"closed #" + std::to_string(pendingNumber) + " 0 state 5"});
    EXPECT_TRUE(manager->pending().empty());

    incoming(1, 3); // the record of call 1 comes again: kept and accepted again
    EXPECT_FALSE(manager->findCall(1)->hasAction(PhoneCall::PCA_UNCONFIRMED));
    EXPECT_EQ(log.countContaining("reaccept connected call 0000000000000001"), 1u);
    receive(packet(PC_MEMBER, 1, 0)); // flush: the member was not confirmed again
    manager->onPersonaReady(kPersona);
    EXPECT_EQ(sent("AcceptPhoneCall"), 1u);
    EXPECT_TRUE(log.has("ZAZ::UI close unconfirmed phone call 0000000000000002"));
    EXPECT_EQ(manager->calls().size(), 1u);
    const std::vector<std::string> lines = manager->take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "member removed 1 5");
    EXPECT_NE(lines.back().find(" 2 state 5"), std::string::npos);
}

TEST_F(PhoneCallManagerTest, HangupMadeWhileTheSessionWasDownGoesOutWhenTheRecordReturns)
{
    manager->onPersonaReady(kPersona);
    incoming(1, 3);
    manager->onReset();
    PhoneCall* call = manager->findCall(1);
    call->hungup(); // kept: the persona is not ready
    ASSERT_EQ(call->keptActions().size(), 1u);
    log.clear();
    incoming(1, 3);
    // The kept request still waits for the ready persona: it is not asked twice, nor accepted.
    EXPECT_EQ(call->keptActions().size(), 1u);
    manager->onPersonaReady(kPersona);
    EXPECT_EQ(sent("HungupPhoneCall"), 1u);
    EXPECT_EQ(sent("AcceptPhoneCall"), 0u);

    // A hang-up scheduled before the loss and dropped offline is asked again the same way.
    manager->onReset();
    log.clear();
    incoming(1, 3);
    manager->onPersonaReady(kPersona);
    EXPECT_EQ(sent("HungupPhoneCall"), 1u);
}

TEST_F(PhoneCallManagerTest, HangupOfANotStartedCallClosesItUnlessAnAcceptCameBetween)
{
    manager->onPersonaReady(kPersona);
    PhoneCall* kept = manager->startCall(params(), 0);
    kept->hungup();
    kept->accept(false);
    manager->drain();
    EXPECT_TRUE(log.has("ZAZ::UI PhoneCall[" + Utils::format("%p", static_cast<void*>(kept)) + "] hungup canceled"));
    EXPECT_EQ(manager->pending().size(), 1u);

    PhoneCall* closed = manager->startCall(params("+300"), 0);
    const unsigned number = closed->number();
    closed->hungup();
    manager->take();
    manager->drain();
    EXPECT_EQ(manager->take(), std::vector<std::string>{"closed #" + std::to_string(number) + " 0 state 5"});
    EXPECT_EQ(manager->pending().size(), 1u);
}

TEST_F(PhoneCallManagerTest, MoveRemovesEveryMemberAndPriceTellsOnlyAChange)
{
    incoming(1, 3);
    for (uint64_t m : {5, 6}) receive(packet(PC_MEMBER, 1, m, 3));
    manager->take();
    Packet move = packet(PC_MOVED, 1, 2);
    move->addString(136, "sbc2");
    receive(move);
    EXPECT_EQ(manager->findCall(1)->info()->sbc, "sbc2");
    receive(packet(PC_PRICE, 1, 10));
    receive(packet(PC_PRICE, 1, 10));
    const std::vector<std::string> expected = {"changed 1 record 1 state 3", "member removed 1 5", "member removed 1 6",
                                               "changed 1 record 1 state 3"};
    EXPECT_EQ(manager->take(), expected);
}

TEST_F(PhoneCallManagerTest, ServiceHangupOfACallNotTakenHereTellsNothing)
{
    incoming(1, 2);
    manager->take();
    receive(packet(PC_HUNGUP, 1));
    EXPECT_TRUE(manager->take().empty());
    manager->findCall(1)->accept(false);
    receive(packet(PC_HUNGUP, 1));
    EXPECT_EQ(manager->take().size(), 1u);
    EXPECT_FALSE(manager->findCall(1)->has(PhoneCall::PCF_CONNECTED));
}

// Merge decisions: which call stays (and becomes the group call) and which is accepted into it.
TEST_F(PhoneCallManagerTest, MergeDecisions)
{
    struct Row {
        const char* name;
        uint32_t typeA, stateA, typeB, stateB;
        bool same;
        const char* kept; // "a", "b" or "" (nothing merged)
    };
    const Row rows[] = {
        {"two group calls", 2, 3, 2, 3, false, ""},      {"b is the group call", 0, 3, 2, 3, false, "b"},
        {"a is the group call", 2, 3, 0, 3, false, "a"}, {"swap for the established call", 0, 2, 0, 3, false, "b"},
        {"both established", 0, 3, 0, 3, false, "a"},    {"neither established", 0, 2, 0, 2, false, "a"},
        {"a call with itself", 0, 3, 0, 3, true, "a"},
    };
    uint64_t next = 100;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const uint64_t idA = next++, idB = r.same ? idA : next++;
        manager->onCallInfo(record(idA, PhoneCallInfo::Incoming, r.typeA).get(), r.stateA);
        if (!r.same) manager->onCallInfo(record(idB, PhoneCallInfo::Incoming, r.typeB).get(), r.stateB);
        PhoneCall* a = manager->findCall(idA);
        PhoneCall* b = manager->findCall(idB);
        log.clear();
        PhoneCall::merge(a, b, 0x99);
        const std::string kept = r.kept;
        if (kept.empty()) {
            EXPECT_EQ(log.countContaining("try merge two group calls"), 1u);
            EXPECT_EQ(log.countContaining("run action"), 0u);
            continue;
        }
        PhoneCall* keep = kept == "a" ? a : b;
        PhoneCall* other = kept == "a" ? b : a;
        EXPECT_TRUE(keep->isGroup());
        EXPECT_TRUE(keep->hasAction(PhoneCall::PCA_ACCEPTED));
        const bool wasGroup = (kept == "a" ? r.typeA : r.typeB) == 2;
        EXPECT_EQ(sent("UpgradePhoneCall"), wasGroup ? 0u : 1u);
        EXPECT_EQ(sent("AcceptPhoneCall"), r.same ? 1u : 2u);
        if (!r.same) {
            const std::string line = Utils::format("%016llX accept to %016llX", (unsigned long long)other->callId(),
                                                   (unsigned long long)keep->callId());
            EXPECT_EQ(log.countContaining(line), 1u);
            EXPECT_TRUE(other->hasAction(PhoneCall::PCA_ACCEPTED));
        }
    }
}

TEST_F(PhoneCallManagerTest, TransferAndAddMember)
{
    manager->onPersonaReady(kPersona);
    incoming(1, 3);
    incoming(2, 3);
    PhoneCall* call = manager->findCall(1);
    call->transferToCall(manager->findCall(2));
    call->transferToNumber("+500");
    EXPECT_EQ(sent("TransferPhoneCall"), 2u);
    EXPECT_EQ(log.countContaining("transfer to call 0000000000000002"), 1u);
    EXPECT_EQ(log.countContaining("transfer to number [+***]"), 1u);
    PhoneCallParams add = params("+600");
    add.ownNumber.clear();
    call->addMember(add); // not a group call: the upgrade goes first
    call->addMember(add);
    EXPECT_EQ(sent("UpgradePhoneCall"), 1u);
    EXPECT_EQ(sent("AddPhoneCall"), 2u);
    EXPECT_EQ(log.countContaining("add member call [] => [+***]"), 2u);
}

TEST_F(PhoneCallManagerTest, ChatConferenceCallBecomesAPhoneCallAndANewOneClosesTheOld)
{
    const ZAZ::UserChatID chat(UCP::ChatID{0x1000000000000001ull, 2}, kPersona);
    const std::string address = "chat:" + chat.toString();
    ASSERT_EQ(address.size(), 5u + 48u);
    manager->onChatCallInfo(record(10, PhoneCallInfo::Incoming, 0, address.c_str()).get(), 2, false, false);
    PhoneCall* first = manager->findCall(10);
    ASSERT_NE(first, nullptr);
    const unsigned firstNumber = first->number();
    EXPECT_TRUE(first->isChat());
    EXPECT_TRUE(first->chatId() == chat);
    EXPECT_TRUE(first->isGroup());
    EXPECT_TRUE(first->hasAction(PhoneCall::PCA_INACTIVE));
    EXPECT_FALSE(first->has(PhoneCall::PCF_MEDIA));

    manager->onChatCallInfo(record(10, PhoneCallInfo::Incoming, 0, address.c_str()).get(), 3, true, true);
    EXPECT_TRUE(first->has(PhoneCall::PCF_CONNECTED | PhoneCall::PCF_MEDIA));
    EXPECT_FALSE(first->hasAction(PhoneCall::PCA_INACTIVE));

    // A second call in that chat, the first never reported ended.
    manager->onChatCallInfo(record(11, PhoneCallInfo::Incoming, 0, address.c_str()).get(), 2, false, true);
    EXPECT_EQ(manager->findCall(10), nullptr);
    ASSERT_NE(manager->findCall(11), nullptr);
    const std::vector<std::string> lines = manager->take();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "created #" + std::to_string(firstNumber) + " a");
    EXPECT_EQ(lines[1], "changed a record 1 state 3");
    EXPECT_EQ(lines[2], "closed #" + std::to_string(firstNumber) + " a state 5");
    EXPECT_EQ(lines[3].rfind("created #", 0), 0u);
    EXPECT_NE(lines[3].find(" b"), std::string::npos);

    manager->onCallEnded(0x4444); // unknown: nothing logged at any level about it
    EXPECT_EQ(log.countContaining("0000000000004444"), 0u);
    manager->onCallEnded(11);
    EXPECT_TRUE(manager->calls().empty());
}

TEST_F(PhoneCallManagerTest, PendingChatCallIsTakenByItsRecordOrClosedByAFailedStart)
{
    const ZAZ::UserChatID chat(UCP::ChatID{0x1000000000000001ull, 3}, kPersona);
    const std::string address = "chat:" + chat.toString();
    manager->onPersonaReady(kPersona);
    PhoneCall* call = manager->startCall(params(address.c_str()), 0);
    EXPECT_EQ(sent("StartPhoneCall"), 0u); // the chat starts its own call
    manager->onChatCallInfo(record(20, PhoneCallInfo::Outgoing, 0, address.c_str()).get(), 3, true, true);
    EXPECT_EQ(manager->findCall(20), call);
    EXPECT_TRUE(manager->pending().empty());

    manager->startCall(params(address.c_str()), 0);
    manager->onChatStartFailed(ZAZ::UserChatID(UCP::ChatID{0x1000000000000001ull, 4}, kPersona));
    EXPECT_EQ(manager->pending().size(), 1u);
    manager->onChatStartFailed(chat);
    EXPECT_TRUE(manager->pending().empty());
}

TEST_F(PhoneCallManagerTest, MediaLegSecretsNeverReachTheLog)
{
    PhoneCallInfo::Fields f;
    f.attributes = PhoneCallInfo::Fields::packAttributes(1, 1, 0, 2, false);
    f.sbc = "sbc-host";
    f.ac = "secret-ac";
    f.pin = "secret-pin";
    f.key = "secret-key";
    manager->onCallInfo(PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(3, kPersona, f)).get(), 2);
    EXPECT_EQ(log.countContaining("sbc-host"), 1u);
    EXPECT_EQ(log.countContaining("secret"), 0u);
}

TEST_F(PhoneCallManagerTest, PluginAppliesAFailedChatStartBeforeItReturns)
{
    const ZAZ::UserChatID chat(UCP::ChatID{0x1000000000000001ull, 5}, kPersona);
    manager->startCall(params(("chat:" + chat.toString()).c_str()), 0);
    PhoneCallPlugin plugin(manager.get());
    auto other = RefObj::Ptr<AChat>::adopt(new AChat(ZAZ::UserChatID(UCP::ChatID{0x1000000000000001ull, 6}, kPersona)));
    plugin.onChatStartFailed(other.get());
    EXPECT_EQ(manager->pending().size(), 1u);
    auto own = RefObj::Ptr<AChat>::adopt(new AChat(chat));
    plugin.onChatStartFailed(own.get());
    EXPECT_TRUE(manager->pending().empty());
    EXPECT_TRUE(manager->posted.empty());
}
