// Chat actions executed on a room of a session over a scripted server: what each one sends, and
// how a transaction and a sent message read their state afterwards.
#include "Chats/WiredClient.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/UI/AChat.h"
#include "ZAZ/UI/AMessage.h"
#include "ZAZ/UI/ConfigChatAction.h"
#include "ZAZ/UI/SendMessageAction.h"
#include "ZAZ/UI/SendNotificationAction.h"
#include "ZAZ/UI/TransactionAction.h"
#include "ZAZ/UI/TransferCallAction.h"

#include <cstring>

using namespace ZazTest;
using namespace ZAZ::UI;

namespace {

constexpr uint64_t kRoom = 0x1000000000000001ull;

uint32_t typeOf(const Bytes& p)
{
    uint32_t t = 0;
    if (p.size() >= 12) std::memcpy(&t, p.data() + 8, 4);
    return t;
}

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
        answer(Wire(13, 0x01000000, 48).chatAt(16, kRoom, 2).at(32, 4u).at(40, uint64_t(1)).bytes(), 1);
        events.clear();
        auto opened = client->getChat({ZAZ::ChatID(kRoom, 2), 77});
        ASSERT_TRUE(opened);
        room.reset(static_cast<ZAZ::GroupChat*>(opened.release()));
        chat = makeRef<AChat>(ZAZ::UserChatID(ZAZ::ChatID(kRoom, 2), 77));
    }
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

    std::unique_ptr<ZAZ::GroupChat> room;
    AChat::Ptr chat;
};

TEST_F(ChatActionsWire, MuteSendsOneChatConfigPacket)
{
    for (bool muted : {true, false}) {
        auto action = makeRef<ConfigChatAction>(chat.get(), muted);
        action->exec(*room);
        const Bytes sent = next();
        EXPECT_EQ(typeOf(sent), 30u);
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
    EXPECT_FALSE(note->rearm());
    EXPECT_FALSE(makeRef<TransferCallAction>(chat.get(), nullptr)->rearm());
}

TEST_F(ChatActionsWire, MessageActionOwnsItsMessageAndMatchesItsEcho)
{
    AMessage::Ptr message = pending("hello");
    {
        auto action = makeRef<SendMessageAction>(chat.get(), message.get());
        EXPECT_EQ(message->action, action.get());
        action->exec(*room);
        EXPECT_EQ(typeOf(next()), 18u);

        AMessage echo(0x0000006400000001ull);
        echo.text = "other";
        EXPECT_FALSE(action->approveByHistory(echo)) << "another text";
        echo.text = "hello";
        EXPECT_TRUE(action->approveByHistory(echo));
        EXPECT_EQ(message->editTS, echo.sentTS);
        action->setText("hello"); // its own value: no change
        EXPECT_EQ(message->text, "hello");
    }
    EXPECT_EQ(message->action, nullptr) << "the message forgets its action with it";
}

TEST_F(ChatActionsWire, TransactionSendsTheFallbackUntilCommittedAndWaitsWithNotifications)
{
    struct Case {
        bool notify;
        bool sendsBeforeCommit;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        AMessage::Ptr message = pending("files");
        auto action = makeRef<TransactionAction>(chat.get(), message.get(), c.notify);
        action->setUploadMeta("2 files", R"({"files":[{"status":3}]})", R"({"files":[{"status":6}]})");
        EXPECT_EQ(message->metaType, 2u);
        EXPECT_EQ(message->altText, "2 files");
        action->exec(*room);
        if (c.sendsBeforeCommit) {
            const Bytes sent = next();
            EXPECT_EQ(typeOf(sent), 22u) << "a transaction carrying the fallback record";
        } else {
            drain(loop);
            EXPECT_FALSE(server->takePacket().has_value()) << "nothing before the uploads ended";
        }
        action->commit(R"({"files":[{"status":4}]})", true);
        EXPECT_TRUE(action->committed());
        EXPECT_EQ(message->meta, R"({"files":[{"status":4}]})");
        action->commit("{}", false);
        EXPECT_EQ(message->meta, R"({"files":[{"status":4}]})") << "a second commit changes nothing";
        while (server->takePacket()) {
        }
    }
}

} // namespace
