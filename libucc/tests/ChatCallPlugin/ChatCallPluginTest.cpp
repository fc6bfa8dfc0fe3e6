// The phone-call plug-in against a recording manager: a chat's conference call reported by the
// chat becomes a phone call addressed "chat:" and the chat's 48 hex digits, its status and marks
// follow the user's call state, a second call in that chat closes the first, and the end of the
// chat's record ends the call.
#include "PhoneCallModel/RecordingManager.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCall.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using PhoneCallModelTest::RecordingManager;
using namespace ZAZ::UI;

namespace {

// The owner's number is the last part of kChat and also the inviter of an own call. It differs
// from kInviter so that a record mixing up personaId and peerUid fails the checks.
constexpr uint64_t kOwner = 42;
constexpr uint64_t kInviter = 77;
const ZAZ::UserChatID kChat(UCP::ChatID{0x1000000000000001ull, 0xABCDEF}, kOwner);

// The result is a new record over a new invitation, so two calls from one test share only the chat
// key. With own set the owner is the inviter, which makes the phone call outgoing.
RefObj::Ptr<MRXCallInfo> callInfo(uint64_t inviteId, bool own = false, bool mark = false)
{
    auto i = makeRef<ZAZ::ConfInvite>();
    i->key = kChat;
    i->inviterId = own ? kOwner : kInviter;
    i->own = own;
    i->mark = mark;
    i->textOne = "room";
    // The conference details travel as JSON inside one text field. makeCallInfo must take it
    // apart: conf_sbc, conf_did, conf_ac and pin become sbc, did, ac and pin of the record.
    i->textTwo = R"({"conf_sbc":"sbc.example","conf_did":"+1555","conf_ac":"11","pin":"22"})";
    i->confValueOne = inviteId;
    i->confValueTwo = 5;
    return makeRef<MRXCallInfo>(i.get());
}

class ChatCallPlugin : public ::testing::Test {
protected:
    ChatCallPlugin()
    {
        manager = RefObj::Ptr<RecordingManager>::adopt(new RecordingManager());
        plugin = std::make_unique<PhoneCallPlugin>(manager.get());
        auto info = RefObj::Ptr<AChatInfo>::adopt(new AChatInfo(kChat, 2));
        info->data.title = "Team";
        chat = RefObj::Ptr<AChat>::adopt(new AChat(info.get(), nullptr));
    }

    // The plug-in is built on a raw pointer to the manager. Members are destroyed in reverse order
    // of declaration, so keep the manager above the plug-in: it then outlives it.
    RefObj::Ptr<RecordingManager> manager;
    std::unique_ptr<PhoneCallPlugin> plugin;
    RefObj::Ptr<AChat> chat;
};

} // namespace

TEST_F(ChatCallPlugin, TheRecordCarriesTheChatAddressAndTheConferenceDetails)
{
    auto call = callInfo(0x51);
    PhoneCallInfo::Ptr r = PhoneCallPlugin::makeCallInfo(chat.get(), call.get());
    EXPECT_EQ(r->callId, 0x51u);
    EXPECT_EQ(r->personaId, kOwner);
    EXPECT_EQ(r->peerNumber, "chat:" + kChat.toString());
    // Five characters for "chat:" and three 64-bit numbers of 16 digits each: both halves of the
    // chat id, then the owner. The size is asserted because the next search starts at index 5,
    // past the prefix.
    ASSERT_EQ(r->peerNumber.size(), 5u + 48u);
    EXPECT_EQ(r->peerNumber.find_first_not_of("0123456789ABCDEF", 5), std::string::npos);
    EXPECT_EQ(r->peerName, "Team");
    EXPECT_EQ(r->peerUid, kInviter);
    EXPECT_EQ(r->direction, PhoneCallInfo::Incoming);
    EXPECT_EQ(r->intent, 0u);
    EXPECT_EQ(r->type, 0u);
    EXPECT_EQ(r->sbc, "sbc.example");
    EXPECT_EQ(r->did, "+1555");
    EXPECT_EQ(r->ac, "11");
    EXPECT_EQ(r->pin, "22");
    EXPECT_EQ(PhoneCallPlugin::makeCallInfo(chat.get(), callInfo(0x52, true).get())->direction,
              PhoneCallInfo::Outgoing);
}

TEST_F(ChatCallPlugin, StatusAndMarksFollowTheCallState)
{
    struct Case {
        const char* name;
        bool own, mark;
        int32_t callState, mud;
        uint32_t status;
        bool connected, inactive;
    };
    // Status 2 is an incoming call that still rings; an own call, or one with a state from this or
    // another device, has 3. Only Joined in callState connects. A call is inactive unless it is
    // joined here or carries the mark, so a call answered on another device has status 3 and yet
    // stays inactive.
    const Case cases[] = {
        {"ringing", false, false, 0, 0, 2, false, true},
        {"ringing, active elsewhere", false, true, 0, 0, 2, false, false},
        {"placed here", true, false, 0, 0, 3, false, true},
        {"joined", false, false, ZAZ::ConfInvite::Joined, 0, 3, true, false},
        {"declined", false, false, ZAZ::ConfInvite::Declined, 0, 3, false, true},
        {"answered on another device", false, false, 0, ZAZ::ConfInvite::Joined, 3, false, true},
    };
    uint64_t id = 0x100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one chat, so a new id per row, 0x101 to 0x106, makes findCall return this
        // row's call and not one left by an earlier row.
        auto call = callInfo(++id, c.own, c.mark);
        // Both states must be in the record before it is reported, since nothing tells the plug-in
        // of a change afterwards.
        call->callState = c.callState;
        call->announcedState = c.mud;
        plugin->onChatCallStarted(chat.get(), call.get());
        EXPECT_TRUE(manager->posted.empty()) << "applied before the slot returns";
        PhoneCall* pc = manager->findCall(id);
        ASSERT_NE(pc, nullptr);
        EXPECT_TRUE(pc->isChat());
        EXPECT_TRUE(pc->chatId() == kChat);
        EXPECT_EQ(pc->status(), c.status);
        EXPECT_EQ(pc->has(PhoneCall::PCF_CONNECTED), c.connected);
        EXPECT_EQ(pc->hasAction(PhoneCall::PCA_INACTIVE), c.inactive);
    }
}

TEST_F(ChatCallPlugin, ASecondCallInTheChatClosesTheFirstAndTheEndOfTheRecordEndsTheCall)
{
    auto first = callInfo(0xA);
    // The record needs the plug-in to pass its own changes on: applyMUD below is the only step
    // between the report and the check for status 3. The second record is only handed over
    // directly and does without.
    first->setPlugin(plugin.get());
    plugin->onChatCallStarted(chat.get(), first.get());
    ASSERT_NE(manager->findCall(0xA), nullptr);
    // The number is kept now because the call can no longer be looked up once the second one has
    // closed it, while the expected lines still name it.
    const uint32_t firstNumber = manager->findCall(0xA)->number();

    first->applyMUD(chat.get(), ZAZ::ConfInvite::Joined); // answered on another device: a change
    EXPECT_EQ(manager->findCall(0xA)->status(), 3u);

    auto second = callInfo(0xB);
    plugin->onChatCallStarted(chat.get(), second.get());
    EXPECT_EQ(manager->findCall(0xA), nullptr);
    ASSERT_NE(manager->findCall(0xB), nullptr);
    const std::vector<std::string> lines = manager->take();
    // The order matters as much as the count: the first call is created, changed and closed before
    // the second is created, so the chat never has two calls at once. Ids appear in lower-case
    // hex, 0xA as "a".
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "created #" + std::to_string(firstNumber) + " a");
    EXPECT_EQ(lines[1].rfind("changed a ", 0), 0u);
    EXPECT_EQ(lines[2], "closed #" + std::to_string(firstNumber) + " a state 5");
    EXPECT_EQ(lines[3].rfind("created #", 0), 0u);
    EXPECT_NE(lines[3].find(" b"), std::string::npos);

    // Both records belong to the same chat, so the end has to be matched by call. Matching by chat
    // alone would end 0xB here.
    plugin->onChatCallEnded(chat.get(), first.get()); // the closed one: nothing
    EXPECT_NE(manager->findCall(0xB), nullptr);
    plugin->onChatCallEnded(chat.get(), second.get());
    EXPECT_TRUE(manager->calls().empty());
}

TEST_F(ChatCallPlugin, AReportWithoutInvitationIsIgnored)
{
    // A record built on a null invitation has no call id or inviter to report. Both slots must
    // return without creating a call or writing a line to the manager.
    auto bare = makeRef<MRXCallInfo>(nullptr);
    plugin->onChatCallStarted(chat.get(), bare.get());
    plugin->onChatCallChanged(chat.get(), bare.get());
    EXPECT_TRUE(manager->calls().empty());
    EXPECT_TRUE(manager->take().empty());
}
