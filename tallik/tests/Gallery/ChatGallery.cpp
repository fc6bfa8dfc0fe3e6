// The chat tab as a signed-in user sees it: the chats list, a private chat's history (grouped
// runs, a day divider, the unread bar, reactions, a failed and a pending message) and the editor.
#include "ChatScreenWiring/WiringFixture.h"
#include "GalleryShots.h"
#include "TKL/MessageEditor/MessageField.h"

#include <QTest>

namespace {

using ChatWiring::MessageSpec;

class ChatGallery : public ChatWiring::WiringFixture {
protected:
    // A private chat with Ann over two days: her morning run, my reply (with reactions), the unread
    // bar before her newest messages, then a failed and a pending message of mine.
    std::shared_ptr<TKD::Zaz::ZazChat> galleryChat()
    {
        auto chat = makeChat({});
        TKDFake::Chats::Chain& chain = world->chain(chat->handle());
        chain.myUid = 1;
        const uint32_t day1 = 1765152000 + 9 * 3600; // 2025-12-08 09:00 UTC
        world->setClock(day1);
        chain.append({.sender = 2, .text = "Morning! Are we still on for the review?"}, 0, false);
        chain.append({.sender = 2, .text = "I moved it to 3 pm."}, 0, false);
        chain.append({.sender = 2, .text = "The deck is in the shared folder."}, 0, false);
        world->setClock(day1 + 600);
        TKDFake::Message& reply = chain.append({.sender = 1, .text = "Sounds good, see you there."}, 0, false);
        reply.emoji = {{2, 0x1F44D}, {3, 0x1F44D}, {2, 0x2764}};
        reply.info.reactions = uint32_t(reply.emoji.size());
        world->setClock(day1 + 86400);
        TKDFake::Message& unread = chain.append({.sender = 2, .text = "Can you send me the final numbers?"}, 0, false);
        chain.append({.sender = 2, .text = "Before noon, if possible."}, 0, false);
        chain.firstUnread = &unread;
        unreadCount = 2;
        world->setClock(day1 + 86400 + 300);
        chain.append({.sender = 1, .text = "Sending the spreadsheet now.", .errorCode = 401}, 0, false);
        chain.append({.ts = world->pendingStamp(), .sender = 1, .text = "And the summary."}, 0, false);
        return chat;
    }
    int32_t unreadCount = 0;
};

TEST_F(ChatGallery, ChatScreenWithHistoryAndEditor)
{
    TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [this](void*) { return uint32_t(unreadCount); });
    showTab();
    auto chat = galleryChat();
    chat->calcUnreadMessages();
    select(chat);
    settle();
    ASSERT_NE(history(), nullptr);
    ASSERT_FALSE(history()->view()->rows().empty());
    Gallery::shoot(*root(), "chat_screen");

    QTest::keyClicks(editor()->field(), "Draft with a second thought");
    settle();
    Gallery::shoot(*root(), "chat_screen_typing");
}

} // namespace
