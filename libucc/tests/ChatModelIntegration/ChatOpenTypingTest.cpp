// A persona's private chat against the local service over TLS on the virtual clock: it opens with
// one launch request, and the own typing notice is sent at once and re-sent for the rest of a
// renewed deadline one second before the first notice expires.
#include "ChatPairSupport/ChatPairFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

TEST_F(ChatOpenTyping, TheOpenRequestCarriesThePeerKind)
{
    // A text-message chat: the peer is a telephone number (top byte 1 of its user id).
    const uint64_t number = (uint64_t(1) << 56) | 15550001u;
    AChat* c = nullptr;
    chat->clearReceived();
    a.w.ui.run([&] {
        c = a.client->mainPersona()->chatsList()->privateChat(number);
        ASSERT_NE(c, nullptr);
        c->chatInfo()->data.members[alice.id];
        c->chatInfo()->setResolved(true);
        c->open(false);
    });
    ASSERT_TRUE(chat->waitReceived(kChatLaunch, 1, kWait));
    const auto launches = receivedFrom(kChatLaunch, alice.id);
    ASSERT_EQ(launches.size(), 1u);
    uint64_t kind = 0;
    ASSERT_GE(launches[0].bytes.size(), 64u);
    std::memcpy(&kind, launches[0].bytes.data() + 56, 8);
    EXPECT_EQ(kind, 1u);
}
