// The chat's conference call: invites start and end it; call-state and transfer notices act only
// for the current call, and a transfer only when it comes from another device of the own user.
#include "ClientSupport/ChatModelFixture.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/MessageUserData.h"
#include "ZAZ/UI/Chats/MUDTask.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Calls/SyncCallAction.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ClientTest;
using ZAZ::ConfInvite;
using ZAZ::UI::ChatNotificationText;

namespace {

// Feeds one group chat with conference invites, notices and message user data and compares the
// events it records. An invite makes the chat's current call, and the later inputs are matched
// against it by call id or by the stamp of the call's chat message. The call keeps two states
// apart: callState is what this device does, and announcedState is what the own user's other
// devices have reported. The expected event lists are mostly complete, so an input that must be
// ignored is proved by its missing entry.
class ChatCalls : public ChatModelFixture {
protected:
    static constexpr uint64_t kInvite = 5;

    static RefObj::Ptr<ConfInvite> invite(uint64_t id, bool cancel = false)
    {
        auto i = makeRef<ConfInvite>();
        i->confValueOne = id;
        i->value = 77; // the call runs on the server
        i->textOne = "call-" + std::to_string(id);
        // This one field turns the same invitation into a cancel. The id alone decides which call
        // it is for.
        i->stateMark = cancel;
        return i;
    }
    // A group chat whose call was placed by the invitation in chat message kCallMessage; its events
    // cleared. On the UI thread.
    static constexpr uint64_t kCallMessage = 0x6000000001ull;
    RecordingChat* groupWithPlacedCall()
    {
        RecordingChat* chat = addGroup(1, 100, {kOwn, 20});
        auto placed = invite(kInvite);
        // Ties the call to its chat message. User data that carries this stamp can then find the
        // call without naming its id.
        placed->confValueTwo = kCallMessage;
        chat->onConfInvite(placed.get());
        // The invite itself records a start, which the tests below do not want in their lists.
        chat->events.clear();
        return chat;
    }
};

} // namespace

TEST_F(ChatCalls, InvitesStartAndCancelTheCall)
{
    w.ui.run([&] {
        RecordingChat* chat = addGroup(1, 100, {kOwn, 20});
        chat->onConfInvite(invite(kInvite, true).get());
        EXPECT_EQ(chat->call(), nullptr) << "a cancel of an unknown call";
        chat->onConfInvite(invite(kInvite).get());
        ASSERT_NE(chat->call(), nullptr);
        // Call 6 is cancelled while call 5 is current, which must leave call 5 alone.
        chat->onConfInvite(invite(kInvite + 1, true).get());
        EXPECT_NE(chat->call(), nullptr) << "a cancel of another call";
        // The same invite a second time updates the running call and does not start another.
        chat->onConfInvite(invite(kInvite).get());
        chat->onConfInvite(invite(kInvite, true).get());
        EXPECT_EQ(chat->call(), nullptr);
        // Five invites, three events: both cancels that did not match left no trace.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"callStarted", "callUpdated", "callFinished"}));
    });
}

TEST_F(ChatCalls, CallStateNoticesNameTheCurrentCall)
{
    w.ui.run([&] {
        RecordingChat* chat = addGroup(1, 100, {kOwn, 20});
        chat->onConfInvite(invite(kInvite).get());
        chat->events.clear();
        // The state is for call 6 while call 5 is current, so it gives no entry in the list below.
        chat->onNotification(*notice(20, ChatNotificationText::callState(kInvite + 1, ConfInvite::Joined)));
        chat->onNotification(*notice(20, ChatNotificationText::callState(kInvite, ConfInvite::Joined)));
        // This text names no call at all and is taken for the current one.
        chat->onNotification(*notice(20, R"({"type":"call_state", "state":"LEAVE"})"));
        // Each entry holds the sender and the state's number: Joined is 2 and Leave is 3.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"callState 20 2", "callState 20 3"}));
        chat->events.clear();
        // The last argument marks the notice as the own user's. Such a notice also updates the
        // call, which one from user 20 does not.
        chat->onNotification(*notice(kOwn, ChatNotificationText::callState(kInvite, ConfInvite::Declined), true));
        EXPECT_EQ(chat->events, (std::vector<std::string>{"callState 10 1", "callUpdated"}));
        EXPECT_EQ(chat->call()->announcedState, static_cast<int32_t>(ConfInvite::Declined));
        EXPECT_EQ(chat->call()->callState, static_cast<int32_t>(ConfInvite::Unknown))
            << "another device's state is not this device's own";
        chat->events.clear();
        // A declined state is not final: a later join on another device replaces it.
        chat->onNotification(*notice(kOwn, ChatNotificationText::callState(kInvite, ConfInvite::Joined), true));
        EXPECT_EQ(chat->events, (std::vector<std::string>{"callState 10 2", "callUpdated"}));
        EXPECT_EQ(chat->call()->announcedState, static_cast<int32_t>(ConfInvite::Joined));
        EXPECT_EQ(chat->call()->callState, static_cast<int32_t>(ConfInvite::Unknown))
            << "a call joined on another device is not joined here";
    });
}

TEST_F(ChatCalls, CallStateFromAnotherDeviceShowsOnTheChat)
{
    w.ui.run([&] {
        RecordingChat* chat = groupWithPlacedCall();
        // Builds user data for the message that placed the call and runs its task directly on the
        // chat, without the way through the session.
        auto mud = [&](const char* text) {
            auto data = makeRef<ZAZ::MessageUserData>();
            data->key = chat->chatId();
            data->timeStamp = kCallMessage;
            data->text = text;
            // adopt takes over the reference that the new object starts with, so the task is
            // released when the lambda ends.
            auto task = RefObj::Ptr<ZAZ::UI::MUDTask>::adopt(new ZAZ::UI::MUDTask(data.get()));
            task->ui_exec4Chat(*client->netClient(), *chat);
        };
        mud(R"({"type":"call_state", "state":"DECLINED"})");
        // Unlike a notice, user data records no callState entry, only the update.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"callUpdated"}));
        EXPECT_EQ(chat->call()->announcedState, static_cast<int32_t>(ConfInvite::Declined));
        chat->events.clear();
        mud(R"({"type":"call_state", "state":"BOGUS"})"); // an unknown state changes nothing
        mud(R"({"type":"call_state", "state":"JOINED"})");
        mud(R"({"type":"call_state", "state":"LEAVE"})"); // joined is final
        // Three inputs, one update: only JOINED counts. It may follow DECLINED, but LEAVE may not
        // follow it.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"callUpdated"}));
    });
}

TEST_F(ChatCalls, TheCallRecordsUserDataReachesTheCallInfoAsAnAnnouncedState)
{
    w.ui.run([&] {
        RecordingChat* chat = groupWithPlacedCall();
        auto record = makeRef<ZAZ::ChatMessage>();
        // The stamp of the message that placed the call, by which the record is matched to it.
        record->timeStamp = kCallMessage;
        record->senderId = 20;
        record->textThree = R"({"type":"MRX"})";
        // The state travels in the record's fourth text, in the same form as the user data above,
        // and has to have the same effect when the message is added.
        record->textFour = R"({"type":"call_state", "state":"DECLINED"})";
        ZAZ::UI::MessageInfo info(chat, ZAZ::UI::AMessage::Message, 0, record->timeStamp);
        info.message = record.get();
        chat->messages().addMessage(info, true, false);
        EXPECT_EQ(chat->call()->announcedState, static_cast<int32_t>(ConfInvite::Declined));
        // Only looked for, not compared as a whole list, since adding a message may record other
        // events too.
        EXPECT_NE(std::find(chat->events.begin(), chat->events.end(), "callUpdated"), chat->events.end());
    });
}

TEST_F(ChatCalls, TransferTable)
{
    struct Case {
        const char* name;
        uint64_t sender;
        bool own;
        bool thisDevice;
        uint64_t callId;
        bool leaves;
    };
    // Only the second row leaves the call. Each other row differs from it in one condition: the
    // sender, the target device or the call id.
    for (const Case& c : {Case{"another user", 20, false, false, kInvite, false},
                          Case{"own other device", kOwn, true, false, kInvite, true},
                          Case{"this device is the target", kOwn, true, true, kInvite, false},
                          Case{"another call", kOwn, true, false, kInvite + 1, false}}) {
        w.ui.run([&] {
            // Each row gets a new list, because a row that keeps its call would otherwise hand it
            // on to the next one.
            list = RefObj::Ptr<RecordingChatsList>::adopt(new RecordingChatsList(client->netClient(), kOwn));
            RecordingChat* chat = addGroup(1, 100, {kOwn, 20});
            chat->onConfInvite(invite(kInvite).get());
            chat->events.clear();
            // The target is the device that takes the call over. When it is this device's own
            // instance id, the call has to stay here.
            const std::string target = c.thisDevice ? client->netClient()->instanceId() : std::string("other-device");
            chat->onNotification(*notice(c.sender, ChatNotificationText::transferCall(c.callId, target), c.own));
            // The owner is not ready here: leaving ends the call at once.
            EXPECT_EQ(chat->call() == nullptr, c.leaves) << c.name;
            EXPECT_EQ(chat->events, c.leaves ? std::vector<std::string>{"callFinished"} : std::vector<std::string>{})
                << c.name;
        });
    }
}

TEST_F(ChatCalls, SetCallStateWithoutACallIsRefused)
{
    w.ui.run([&] {
        RecordingChat* chat = addGroup(1, 100, {kOwn, 20});
        // The chat has had no invite, so there is no call to hold the state: no event is recorded
        // and no action is queued.
        chat->setCallState(ConfInvite::Joined);
        EXPECT_TRUE(chat->events.empty());
        EXPECT_EQ(chat->firstAction(), nullptr);
    });
}

TEST_F(ChatCalls, TheSyncActionStartsFromTheStateSyncedSoFarAndTakesLaterStatesWhileQueued)
{
    w.ui.run([&] {
        // Makes the owner ready, as the test needs the state change to be queued as an action.
        client->mainPersona()->setReady();
        RecordingChat* chat = groupWithPlacedCall();
        ASSERT_NE(chat->call(), nullptr);
        // Written straight into the call, so that the state before the change is known and differs
        // from both states set below.
        chat->call()->callState = static_cast<int32_t>(ConfInvite::Leave);
        chat->setCallState(ConfInvite::Joined);
        // The cast gives null if the first action is of another kind, which the next check
        // catches.
        auto* sync = dynamic_cast<ZAZ::UI::SyncCallAction*>(chat->firstAction());
        ASSERT_NE(sync, nullptr);
        EXPECT_EQ(sync->syncedState, uint32_t(ConfInvite::Leave)) << "so that its run joins the call";
        EXPECT_EQ(chat->call()->callState, static_cast<int32_t>(ConfInvite::Joined));
        // The action has not run yet, so the second change only alters the call's state. The
        // queued action stays the same object and will find the newest state there.
        chat->setCallState(ConfInvite::Declined);
        EXPECT_EQ(chat->firstAction(), sync);
        size_t syncs = 0;
        // Follows the whole queue, as a second sync action behind the first would not show in
        // firstAction().
        for (ZAZ::UI::ChatAction* a = chat->firstAction(); a; a = a->next)
            syncs += dynamic_cast<ZAZ::UI::SyncCallAction*>(a) != nullptr;
        EXPECT_EQ(syncs, 1u) << "one sync action per chat";
        // The starting point stays Leave through both changes, because nothing has been synced in
        // between.
        EXPECT_EQ(sync->syncedState, uint32_t(ConfInvite::Leave));
        EXPECT_EQ(chat->call()->callState, static_cast<int32_t>(ConfInvite::Declined));
    });
}
