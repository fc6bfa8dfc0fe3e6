// Chat actions executed on a room of a session over a scripted server: what each one sends, and
// how a transaction and a sent message read their state afterwards.
#include "Chats/WiredClient.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/ConfigChatAction.h"
#include "ZAZ/UI/Chats/JoinChatAction.h"
#include "ZAZ/UI/Chats/KickChatMemberAction.h"
#include "ZAZ/UI/Chats/LeaveChatAction.h"
#include "ZAZ/UI/Chats/MRSAction.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Chats/MUDAction.h"
#include "ZAZ/UI/Chats/RenameChatAction.h"
#include "ZAZ/UI/Chats/ShareHistoryAction.h"
#include "ZAZ/UI/Calls/StartCallAction.h"
#include "ZAZ/UI/Calls/SyncCallAction.h"
#include "ZAZ/UI/Chats/UpdateChatAction.h"
#include "ZAZ/UI/Chats/WipeMessageAction.h"
#include "ZAZ/UI/Chats/SendMessageAction.h"
#include "ZAZ/UI/Chats/SendNotificationAction.h"
#include "ZAZ/UI/Chats/TransactionAction.h"
#include "ZAZ/UI/Calls/TransferCallAction.h"

#include <cstring>

using namespace ZazTest;
using namespace ZAZ::UI;

namespace {

// Actions are built on chat, the UI side's object, and executed on room, the session's object for
// the same chat id; next() then gives the packet that reached the scripted server. Where the room
// has a method for the same request, the expected packet comes from calling that method directly,
// and the two are compared without their ids. Other tests read single fields at fixed offsets
// through typeOf() and u32At(). Message actions also need their message in the chat's history,
// which inHistory() sees to.
constexpr uint64_t kRoom = 0x1000000000000001ull;

// The type is the four bytes at offset 8. A packet under 12 bytes gives 0, which matches no type
// expected here, so it fails the check instead of being read past its end.
uint32_t typeOf(const Bytes& p)
{
    uint32_t t = 0;
    if (p.size() >= 12) std::memcpy(&t, p.data() + 8, 4);
    return t;
}

// Gives 0 for a packet too short to hold the field; the expectations here are all for nonzero
// values, so a short packet can't pass.
uint32_t u32At(const Bytes& p, size_t at)
{
    uint32_t v = 0;
    if (p.size() >= at + 4) std::memcpy(&v, p.data() + at, 4);
    return v;
}

class ChatActionsWire : public WiredClient {
protected:
    void SetUp() override
    {
        WiredClient::SetUp();
        // The server's answer describes the room and has to be in before getChat() below asks the
        // session for it.
        answer(Wire(13, 0x01000000, 48).chatAt(16, kRoom, 2).at(32, 4u).at(40, uint64_t(1)).bytes(), 1);
        events.clear();
        auto opened = client->getChat({ZAZ::ChatID(kRoom, 2), 77});
        ASSERT_TRUE(opened);
        // The cast is unchecked and needs the opened chat to be a group chat. release() hands the
        // object over, so that room alone deletes it.
        room.reset(static_cast<ZAZ::GroupChat*>(opened.release()));
        chat = makeRef<AChat>(ZAZ::UserChatID(ZAZ::ChatID(kRoom, 2), 77));
    }
    // The room came from the client, so it goes before the base class takes its own part down.
    void TearDown() override
    {
        room.reset();
        WiredClient::TearDown();
    }
    // A pending outgoing message with that text.
    static AMessage::Ptr pending(const char* text)
    {
        auto m = makeRef<AMessage>(AMessage::PendingHigh | 1);
        m->text = text;
        return m;
    }

    // Outgoing messages live in the chat's history, which holds a reference of each.
    void inHistory(AMessage* message)
    {
        // The history gets a reference of its own; without it the history and the test's pointer
        // would both release the same one.
        message->addRef();
        chat->messages().history().insert(message);
    }

    std::unique_ptr<ZAZ::GroupChat> room;
    AChat::Ptr chat;
};

TEST_F(ChatActionsWire, EachActionSendsItsRequest)
{
    auto invite = RefObj::Ptr<ZAZ::ConfInvite>::adopt(new ZAZ::ConfInvite());
    invite->key = chat->chatId();
    invite->value = 0x77;
    invite->textOne = "call";
    auto call = makeRef<MRXCallInfo>(invite.get());
    // direct makes the room send the expected packet, and action must then produce the same one.
    struct Case {
        const char* name;
        RefObj::Ptr<ChatAction> action;
        std::function<void()> direct;
    };
    // All actions are built before the first packet is read, so building one must send nothing; a
    // stray packet would shift every later comparison.
    const Case cases[] = {
        {"rename", makeRef<RenameChatAction>(chat.get(), "T"), [&] { room->setSubject("T"); }},
        {"update", makeRef<UpdateChatAction>(chat.get(), "T", R"({"description":"D"})"),
         [&] { room->setSubject("T", std::string(R"({"description":"D"})")); }},
        {"join", makeRef<JoinChatAction>(chat.get(), 9), [&] { room->join(9); }},
        {"kick", makeRef<KickChatMemberAction>(chat.get(), 9), [&] { room->kick(9); }},
        {"leave", makeRef<LeaveChatAction>(chat.get()), [&] { room->leave(); }},
        {"share", makeRef<ShareHistoryAction>(chat.get(), 9), [&] { room->shareHistory(9); }},
        {"mud", makeRef<MUDAction>(chat.get(), 0x500000001ull, R"({"call_state":2})"),
         [&] { room->sendMessageUserData(0x500000001ull, R"({"call_state":2})"); }},
        {"wipe", makeRef<WipeMessageAction>(chat.get(), 0x500000001ull), [&] { room->wipeMessage(0x500000001ull); }},
        {"mrs", makeRef<MRSAction>(chat.get(), 0x600000002ull), [&] { room->sendReadStatus(0x600000002ull); }},
        {"start call", makeRef<StartCallAction>(chat.get(), call.get()), [&] { room->sendConfInvite(*invite); }},
    };
    for (const Case& c : cases) {
        c.direct();
        // The direct packet is taken off the server before the action runs, so the next one can
        // only be the action's. Each request has an id of its own, which is left out of the
        // comparison.
        const std::string want = withoutId(next());
        c.action->exec(*room);
        EXPECT_EQ(withoutId(next()), want) << c.name;
    }
}

TEST_F(ChatActionsWire, SyncCallJoinsOrLeavesOnlyOnAChangeAndStartsAnInactiveCall)
{
    auto invite = RefObj::Ptr<ZAZ::ConfInvite>::adopt(new ZAZ::ConfInvite());
    invite->key = chat->chatId();
    invite->value = 0x77;
    auto call = makeRef<MRXCallInfo>(invite.get());
    call->setActive(true);
    // The call is running but left, so asking for Joined is a change and must send a join.
    call->callState = ZAZ::ConfInvite::Leave;
    auto sync = makeRef<SyncCallAction>(chat.get(), call.get());
    sync->setCallState(ZAZ::ConfInvite::Joined);
    sync->exec(*room);
    room->joinCall(0x77);
    const std::string joined = withoutId(next());
    EXPECT_EQ(joined, withoutId(next()));
    // exec() records the state it sent; the next exec() compares against it, which is why
    // repeating it sends nothing.
    EXPECT_EQ(sync->syncedState, uint32_t(ZAZ::ConfInvite::Joined));
    EXPECT_TRUE(sync->rearm()) << "a joined call is synced again after a reconnect";

    sync->exec(*room); // states agree: nothing sent
    // takePacket() doesn't wait, so the loop is drained first: a packet still on its way would
    // otherwise go unnoticed.
    drain(loop);
    EXPECT_FALSE(server->takePacket().has_value());

    // Declined after a joined state goes out as a leave, the same packet leaveCall() sends, and
    // there is then nothing to repeat after a reconnect.
    sync->setCallState(ZAZ::ConfInvite::Declined);
    sync->exec(*room);
    room->leaveCall(0x77);
    const std::string left = withoutId(next());
    EXPECT_EQ(left, withoutId(next()));
    EXPECT_FALSE(sync->rearm());

    call->setActive(false); // not running: the invite goes out without its call id
    // The wanted state is still the Declined already sent, which on a running call would send
    // nothing; for an inactive call the invite goes out before that comparison matters.
    sync->exec(*room);
    // A copy, so that clearing the call id for the expected packet leaves the shared invite with
    // its 0x77.
    auto fresh = RefObj::Ptr<ZAZ::ConfInvite>::adopt(new ZAZ::ConfInvite(*invite));
    fresh->value = 0;
    room->sendConfInvite(*fresh);
    const std::string started = withoutId(next());
    EXPECT_EQ(started, withoutId(next()));
}

TEST_F(ChatActionsWire, MuteSendsOneChatConfigPacket)
{
    for (bool muted : {true, false}) {
        auto action = makeRef<ConfigChatAction>(chat.get(), muted);
        action->exec(*room);
        const Bytes sent = next();
        EXPECT_EQ(typeOf(sent), 30u);
        // The low two bits are 1 for muted and 2 for not muted: unmuting has a value of its own
        // and isn't the absence of the mute bit.
        EXPECT_EQ(u32At(sent, 40) & 3, muted ? 1u : 2u);
        EXPECT_EQ(u32At(sent, 44), 1u);
    }
}

TEST_F(ChatActionsWire, NotificationsAreSentOnceAndDroppedOnADisconnect)
{
    auto note = makeRef<SendNotificationAction>(chat.get(), R"({"type":"typing", "timeout": 10})", true);
    note->exec(*room);
    const Bytes sent = next();
    EXPECT_EQ(typeOf(sent), 0x13u);
    EXPECT_NE(u32At(sent, 4) & 0x80000, 0u) << "silent";
    // False means the action isn't to be sent again on a new connection.
    EXPECT_FALSE(note->rearm());
    EXPECT_FALSE(makeRef<TransferCallAction>(chat.get(), nullptr)->rearm());
}

TEST_F(ChatActionsWire, MessageActionOwnsItsMessageAndMatchesItsEcho)
{
    AMessage::Ptr message = pending("hello");
    inHistory(message.get());
    {
        // The inner scope ends the action while the message lives on, held by the test and the
        // history.
        auto action = makeRef<SendMessageAction>(chat.get(), message.get());
        EXPECT_EQ(message->action, action.get());
        action->exec(*room);
        EXPECT_EQ(typeOf(next()), 18u);

        AMessage echo(0x0000006400000001ull);
        echo.text = "other";
        // Approval needs the text to be equal; when it is, the echo's sentTS becomes the message's
        // editTS.
        EXPECT_FALSE(action->approveByHistory(echo)) << "another text";
        echo.text = "hello";
        EXPECT_TRUE(action->approveByHistory(echo));
        EXPECT_EQ(message->editTS, echo.sentTS);
        action->setText("hello"); // its own value: no change
        EXPECT_EQ(message->text, "hello");
    }
    // The message's link to its action is a plain pointer, so the action has to clear it when it
    // ends or it would dangle.
    EXPECT_EQ(message->action, nullptr) << "the message forgets its action with it";
}

TEST_F(ChatActionsWire, TransactionSendsTheFallbackUntilCommittedAndWaitsWithNotifications)
{
    struct Case {
        bool notify;
        bool sendsBeforeCommit;
    };
    // Without notifications the fallback goes out at the first exec(); with them nothing is sent
    // until commit().
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        AMessage::Ptr message = pending("files");
        inHistory(message.get());
        auto action = makeRef<TransactionAction>(chat.get(), message.get(), c.notify);
        // The last argument is the fallback record: an echo with status 6 is approved below, while
        // status 5, which is in neither record, is refused.
        action->setUploadMeta("2 files", R"({"files":[{"status":3}]})", R"({"files":[{"status":6}]})");
        EXPECT_EQ(message->metaType, 2u);
        EXPECT_EQ(message->altText, "2 files");
        action->exec(*room);
        if (c.sendsBeforeCommit) {
            const Bytes sent = next();
            EXPECT_EQ(typeOf(sent), 22u) << "a transaction carrying the fallback record";
            AMessage echo(0x0000006400000002ull);
            echo.text = "files";
            echo.meta = R"({"files":[{"status":5}]})";
            EXPECT_FALSE(action->approveByHistory(echo)) << "a meta that was never sent";
            echo.meta = R"({"files":[{"status":6}]})";
            EXPECT_TRUE(action->approveByHistory(echo)) << "the echo of the fallback record";
            EXPECT_EQ(message->editTS, echo.sentTS);
        } else {
            drain(loop);
            EXPECT_FALSE(server->takePacket().has_value()) << "nothing before the uploads ended";
        }
        action->commit(R"({"files":[{"status":4}]})", true);
        EXPECT_TRUE(action->committed());
        EXPECT_EQ(message->meta, R"({"files":[{"status":4}]})");
        // Differs from the first commit in both arguments, so any effect of it would show in the
        // message's meta.
        action->commit("{}", false);
        EXPECT_EQ(message->meta, R"({"files":[{"status":4}]})") << "a second commit changes nothing";
        // Takes off whatever the commit sent; the second round expects an empty server and would
        // count a leftover packet as its own.
        while (server->takePacket()) {}
    }
}

} // namespace
