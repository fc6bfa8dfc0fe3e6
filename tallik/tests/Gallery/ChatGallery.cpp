// The chat tab as a signed-in user sees it: the chats list, a private chat's history (grouped
// runs, a day divider, the unread bar, reactions, a failed and a pending message) and the editor.
#include "ChatScreenWiring/WiringFixture.h"
#include "ChatGallerySupport.h"
#include "GalleryShots.h"
#include "TKL/MessageEditor/MessageField.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"

#include <QTest>

namespace {

using ChatWiring::MessageFields;

class ChatGallery : public ChatWiring::WiringFixture {
protected:
    static MessageFields fields(uint64_t sender, std::string text, uint32_t errorCode = 0, uint64_t ts = 0)
    {
        MessageFields s;
        s.sender = sender;
        s.text = std::move(text);
        s.errorCode = errorCode;
        s.ts = ts;
        return s;
    }
    // A private chat with Ann over two days: her morning run, my reply (with reactions), the unread
    // bar before her newest messages, then a failed and a pending message of mine.
    std::shared_ptr<TKD::Zaz::ZazChat> galleryChat()
    {
        contacts[2] = PeerContact{};
        auto chat = makeChat({});
        TKDFake::Chats::Chain& chain = world->chain(chat->handle());
        chain.myUid = 1;
        const uint32_t day1 = 1765152000 + 9 * 3600; // 2025-12-08 09:00 UTC
        world->setClock(day1);
        chain.append(fields(2, "Morning! Are we still on for the review?"), 0, false);
        chain.append(fields(2, "I moved it to 3 pm."), 0, false);
        chain.append(fields(2, "The deck is in the shared folder."), 0, false);
        world->setClock(day1 + 600);
        TKDFake::Message& reply = chain.append(fields(1, "Sounds good, see you there."), 0, false);
        reply.emoji = {{2, 0x1F44D, 0}, {3, 0x1F44D, 0}, {2, 0x2764, 0}};
        reply.info.reactions = uint32_t(reply.emoji.size());
        world->setClock(day1 + 86400);
        TKDFake::Message& unread = chain.append(fields(2, "Can you send me the final numbers?"), 0, false);
        chain.append(fields(2, "Before noon, if possible."), 0, false);
        chain.firstUnread = &unread;
        unreadCount = 2;
        world->setClock(day1 + 86400 + 300);
        chain.append(fields(1, "Sending the spreadsheet now.", 401), 0, false);
        chain.append(fields(1, "And the summary.", 0, world->pendingStamp()), 0, false);
        return chat;
    }
    int32_t unreadCount = 0;
    Gallery::ChatUsers users;
    int chatsList = 0;
    int client = 0;
};

TEST_F(ChatGallery, ChatScreenWithHistoryAndEditor)
{
    TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [this](void*) { return uint32_t(unreadCount); });
    // The persona's users: the headers name the senders and show their avatars.
    users.install({{1, "Mia Park"}, {2, "Ann Smith"}});
    TKD_FAKE_ON(tkd_zaz_per_chatsList, [this](void*) -> void* { return &chatsList; });
    TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) { return uint64_t(1); });
    // The client again, so that its persona (user 1) takes those lists.
    TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&client});
    TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, TKD::Zaz::ZazClient::kStateReady);
    showTab();
    auto chat = galleryChat();
    // The chat takes the first row of the chats list.
    if (const tkd_zaz_ChatsListLink* l = world->listLink(); l && l->callbacks.onChatPlaced)
        l->callbacks.onChatPlaced(static_cast<int32_t>(l->context), chat->handle(), 0, -1);
    chat->calcUnreadMessages();
    select(chat);
    settle();
    ASSERT_NE(history(), nullptr);
    ASSERT_FALSE(history()->view()->rows().empty());
    Gallery::golden(*root(), "chat_screen");

    history()->model()->rewindToStart();
    settle();
    Gallery::shoot(*root(), "chat_screen_newest");

    QTest::keyClicks(editor()->field(), "Draft with a second thought");
    settle();
    Gallery::shoot(*root(), "chat_screen_typing");
}

} // namespace
