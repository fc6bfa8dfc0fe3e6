// A chat call's accept, hang-up and start reach the chat through the client's chat-call
// operations: after the hop through the loop the chat joins, leaves, transfers or starts its call,
// the plug-in hears the changed record, and a failed start reaches the main persona's phone-call
// receiver.
#include "ClientSupport/ChatModelFixture.h"
#include "PhoneCallModel/RecordingManager.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PhoneCall.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ClientTest;
using PhoneCallModelTest::RecordingManager;
using ZAZ::ConfInvite;
using namespace ZAZ::UI;

namespace {

constexpr uint64_t kInvite = 0x51;
constexpr int32_t kAny = -2;

class ChatCallOperations : public ChatModelFixture {
protected:
    void SetUp() override
    {
        ChatModelFixture::SetUp();
        manager = RefObj::Ptr<RecordingManager>::adopt(new RecordingManager());
        w.ui.run([&] { client->netClient()->setPhoneCallPlugin(new PhoneCallPlugin(manager.get())); });
    }

    static RefObj::Ptr<ConfInvite> invite(uint64_t id)
    {
        auto i = makeRef<ConfInvite>();
        i->confValueOne = id;
        i->value = 77;
        i->inviterId = 20;
        i->textOne = "call-" + std::to_string(id);
        return i;
    }

    // A chat call of the chat's address, made on the UI thread (the base
    // manager's thread).
    PhoneCall::Ptr chatCall(const ZAZ::UserChatID& chat, uint64_t callId)
    {
        const std::string address = std::string(PhoneCall::kChatPrefix) + chat.toString();
        PhoneCallInfo::Fields f;
        f.peerNumber = address;
        auto record = PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(callId, kOwn, f));
        auto call = makeRef<PhoneCall>(client->netClient(), record.get(), PhoneCall::kStateRinging, 0);
        call->setManager(manager.get());
        return call;
    }

    size_t queuedStartFailures()
    {
        size_t n = 0;
        w.io.run([&] { n = client->netClient()->mainResolver()->pcm().queued(); });
        return n;
    }

    static std::vector<std::string> actionNames(AChat* chat)
    {
        std::vector<std::string> out;
        for (ChatAction* a = chat->firstAction(); a; a = a->next) out.emplace_back(a->name());
        return out;
    }

    RefObj::Ptr<RecordingManager> manager;
};

bool hasActionLike(const std::vector<std::string>& names, const std::string& part)
{
    for (const std::string& n : names)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(ChatCallOperations, OperationsWithAndWithoutACallRecord)
{
    enum Op { Accept, AcceptTransfer, Hungup, Start };
    enum Where { ChatWithCall, ChatWithoutCall };
    struct Case {
        const char* name;
        Op op;
        Where where;
        int32_t callState;  // of the chat's call afterwards; -1: the chat has no call
        bool reported;      // the plug-in heard the record joined here
        const char* action; // a chat action queued by the step, or ""
        const char* log;    // a line logged by the step, or ""
    };
    const Case cases[] = {
        {"accept", Accept, ChatWithCall, ConfInvite::Joined, true, "", ""},
        {"accept with transfer", AcceptTransfer, ChatWithCall, ConfInvite::Joined, true, "Transfer", ""},
        {"accept without call", Accept, ChatWithoutCall, -1, false, "", "cant setCallState"},
        // The owner is not ready here: leaving drops the call at once.
        {"hang-up", Hungup, ChatWithCall, -1, false, "", ""},
        {"start joins the chat's call", Start, ChatWithCall, ConfInvite::Joined, false, "", "SPC:: Join to call"},
        {"start in a chat without call", Start, ChatWithoutCall, kAny, false, "", "SPC:: Start call"},
    };
    uint64_t chatNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        const size_t failuresBefore = queuedStartFailures();
        RecordingChat* chat = nullptr;
        ZAZ::UserChatID key;
        w.ui.run([&] {
            ++chatNo;
            chat = addGroup(chatNo, 100, {kOwn, 20});
            key = chat->chatId();
            if (c.where == ChatWithCall) chat->onConfInvite(invite(kInvite + chatNo).get());
            manager->take();
            PhoneCall::Ptr call = chatCall(key, kInvite + chatNo);
            switch (c.op) {
            case Accept: call->accept(false); break;
            case AcceptTransfer: call->accept(true); break;
            case Hungup: call->hungup(); break;
            case Start: call->start(); break;
            }
            if (chat->call()) {
                EXPECT_EQ(chat->call()->callState, 0) << "the step waits for the hop";
            }
        });
        w.settle();
        w.ui.run([&] {
            if (c.callState != kAny) {
                EXPECT_EQ(chat->call() ? chat->call()->callState : -1, c.callState) << c.name;
            }
            if (*c.action) {
                EXPECT_TRUE(hasActionLike(actionNames(chat), c.action)) << c.name;
            }
            PhoneCall* reported = manager->findCall(kInvite + chatNo);
            EXPECT_EQ(reported && reported->has(PhoneCall::PCF_CONNECTED), c.reported) << c.name;
        });
        if (*c.log) {
            EXPECT_GT(log.countContaining(c.log), 0u) << log.lines();
        }
        EXPECT_EQ(queuedStartFailures(), failuresBefore) << "a start that went to the chat did not fail";
    }
}

TEST_F(ChatCallOperations, NothingReachesAClosedClient)
{
    RecordingChat* chat = nullptr;
    w.ui.run([&] {
        chat = addGroup(1, 100, {kOwn, 20});
        chat->onConfInvite(invite(kInvite).get());
        PhoneCall::Ptr call = chatCall(chat->chatId(), kInvite);
        call->accept(false);
        client->netClient()->uiClose();
    });
    w.settle();
    w.ui.run([&] { EXPECT_EQ(chat->call()->callState, 0); });
}

TEST_F(ChatCallOperations, AFailedStartReachesTheMainPersonasReceiver)
{
    const size_t before = queuedStartFailures();
    w.ui.run([&] { client->netClient()->startChatCallFailed(7); });
    w.settle();
    // The receiver is still locked here: the failure waits in its queue for the
    // manager.
    EXPECT_EQ(queuedStartFailures(), before + 1);
}
