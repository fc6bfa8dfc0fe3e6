#pragma once
// The chat tab with its real screens (ChatScreenWiring installed) in the chat-screen fixture's
// root, over a ChatWorld of fake histories: chats of seeded messages, the tab shown, and settle()
// running turns, layouts and timers until the history waits for nothing.
#include "ChatHistory/TestAnimationDriver.h"
#include "ChatScreen/ChatScreenFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKDFake/ChatFake.h"
#include "Tallik/Chat/ChatMainWidget.h"
#include "Tallik/Chat/ChatScreenWiring.h"
#include "Tallik/Chat/History/ChatHistoryWidget.h"
#include "TKL/MessageEditor/MessageField.h"
#include "Tallik/Chat/MessageEditor.h"
#include "Tallik/Chat/Messages/UIMessage.h"

#include <memory>
#include <string>
#include <vector>

namespace ChatWiring {

using Tallik::Chat::ChatMainWidget;
using Tallik::Chat::MessageEditor;
using Tallik::Chat::History::ChatHistoryWidget;
using TKDFake::Chats::MessageFields;
namespace Messages = Tallik::Chat::Messages;

class WiringFixture : public ChatScreenFixture {
protected:
    void SetUp() override
    {
        ChatScreenFixture::SetUp();
        world = std::make_unique<TKDFake::Chats::ChatWorld>();
        animations = std::make_unique<ChatHistoryTest::TestAnimationDriver>();
        TKD_FAKE_ON(tkd_zaz_chat_isAbleSendMsg, [](void*) { return int32_t(1); });
        Tallik::Chat::ChatScreenWiring::install(ctx());
    }
    void TearDown() override
    {
        delete tab;
        tab = nullptr;
        turn();
        world.reset();
        animations.reset();
        ChatScreenFixture::TearDown();
    }
    // A private chat with Ann of n messages, every third one mine.
    std::shared_ptr<TKD::Zaz::ZazChat> chatOf(size_t n)
    {
        auto chat = makeChat({});
        TKDFake::Chats::Chain& chain = world->chain(chat->handle());
        chain.myUid = 1;
        chain.seed(n, [](size_t i) {
            MessageFields s;
            s.sender = i % 3 == 0 ? 1 : 2;
            s.text = "message " + std::to_string(i + 1);
            return s;
        });
        return chat;
    }
    void showTab()
    {
        tab = new ChatMainWidget(ctx(), root());
        tab->setGeometry(root()->rect());
        tab->show();
        settle();
    }
    // The first child of parent that is a T (the screens' classes have no meta objects).
    template <class T>
    static T* childOf(QWidget* parent)
    {
        for (QWidget* w : parent->findChildren<QWidget*>())
            if (auto* t = dynamic_cast<T*>(w)) return t;
        return nullptr;
    }
    ChatHistoryWidget* history() { return childOf<ChatHistoryWidget>(root()); }
    MessageEditor* editor() { return childOf<MessageEditor>(root()); }
    // Turns, layouts, timers and animation frames until the history waits for nothing.
    void settle()
    {
        for (int i = 0; i < 400; ++i) {
            turn();
            QCoreApplication::processEvents();
            ChatHistoryWidget* h = history();
            if (h && h->view()->layoutPending()) {
                h->view()->layoutNow();
            } else if (i < 40 || (h && h->view()->position()->isAnimating())) {
                clock().advance(ChatHistoryTest::TestAnimationDriver::kFrameMs);
                animations->frame();
            } else {
                return;
            }
        }
    }
    // The texts of the laid-out rows' messages, oldest first.
    std::vector<QString> rowTexts()
    {
        std::vector<QString> out;
        for (const auto& r : history()->view()->rows())
            if (auto* m = dynamic_cast<Messages::UIMessage*>(r.item.get())) out.insert(out.begin(), m->message->text);
        return out;
    }

    std::unique_ptr<TKDFake::Chats::ChatWorld> world;
    std::unique_ptr<ChatHistoryTest::TestAnimationDriver> animations;
    ChatMainWidget* tab = nullptr;
};

} // namespace ChatWiring
