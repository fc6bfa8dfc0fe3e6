// A persona's private chat against the local service over TLS on the virtual clock: it opens with
// one launch request, and the own typing notice is sent at once and re-sent for the rest of a
// renewed deadline one second before the first notice expires.
#include "ChatPairSupport/ChatPairFixture.h"

#include <gtest/gtest.h>

using namespace ClientTest;
using ZAZ::UI::AChat;

namespace {

class ChatOpenTyping : public ChatPairFixture {
protected:
    ChatOpenTyping() { withBob = false; }
};

} // namespace

TEST_F(ChatOpenTyping, OpensOnceAndResendsTypingBeforeExpiry)
{
    AChat* c = privateChat(a, alice, bob);
    ASSERT_NE(c, nullptr);
    chat->clearReceived();
    a.w.ui.run([&] {
        EXPECT_TRUE(c->chatInfo()->isResolved());
        c->open(false);
        c->open(false); // the request is in flight: nothing more
    });
    ASSERT_TRUE(a.until([&] { return c->isOpen(); }));
    EXPECT_EQ(chat->receivedCount(kChatLaunch), 1u);

    a.w.ui.run([&] { c->startTyping(10); });
    ASSERT_TRUE(chat->waitReceived(kNotify, 1, kWait));
    EXPECT_EQ(countFrom(kNotify, alice.id, "\"timeout\":10"), 1u);
    a.w.advance(3000, 1000);
    a.w.ui.run([&] { c->startTyping(10); });
    a.w.advance(5000, 1000);
    a.w.settle();
    EXPECT_EQ(chat->receivedCount(kNotify), 1u) << "the first notice still covers the typing";
    a.w.advance(1000, 1000);
    ASSERT_TRUE(chat->waitReceived(kNotify, 2, kWait));
    EXPECT_EQ(countFrom(kNotify, alice.id, "\"timeout\":4"), 1u) << "the rest of the renewed deadline";
    a.w.advance(10000, 1000);
    a.w.settle();
    EXPECT_EQ(chat->receivedCount(kNotify), 2u) << "no notice when typing ends";
}
