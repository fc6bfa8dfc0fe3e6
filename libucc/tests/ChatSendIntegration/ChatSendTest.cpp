// alice and bob in one process against the local service over TLS: messages sent while the chat is
// closed go out after one launch in creation order and are approved once; a connection lost during
// a send re-sends after the reopen; bob sees alice typing until the notice's deadline or her next
// live message.
#include "ChatPairSupport/ChatPairFixture.h"
#include "ZAZ/UI/AMember.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ClientTest;
using ZAZ::UI::AChat;

namespace {

class ChatSend : public ChatPairFixture {
protected:
    void SetUp() override
    {
        ChatPairFixture::SetUp();
        if (HasFatalFailure()) return;
        // bob's session launches the chat: alice's is left to her model.
        theirs = privateChat(b, bob, alice);
        ours = privateChat(a, alice, bob, false);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        b.w.ui.run([&] { theirs->open(false); });
        ASSERT_TRUE(b.until([&] { return theirs->isOpen(); }));
        chat->clearReceived();
    }
    // The candidates found in alice's ChatMessage packets, in arrival order.
    std::vector<std::string> sentTexts(const std::vector<std::string>& candidates) const
    {
        std::vector<std::string> out;
        for (auto& r : receivedFrom(kChatMessage, alice.id))
            for (auto& t : candidates)
                if (r.bytes.find(t) != std::string::npos) out.push_back(t);
        return out;
    }
    static bool seenSince(Session& s, const std::string& event, size_t from)
    {
        const auto events = s.client->events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i] == event) return true;
        return false;
    }
    bool bobHas(const std::vector<std::string>& expected)
    {
        return b.until([&] { return texts(*theirs) == expected; });
    }

    AChat* ours = nullptr;
    AChat* theirs = nullptr;
};

} // namespace

TEST_F(ChatSend, MessagesSentWhileClosedGoOutAfterOneLaunchInCreationOrder)
{
    const std::vector<std::string> sent{"first words", "second words", "third words"};
    a.w.ui.run([&] {
        ASSERT_FALSE(ours->isOpen());
        for (auto& t : sent) ASSERT_NE(ours->sendMessage(t, nullptr, {}), nullptr);
    });
    ASSERT_TRUE(a.until([&] { return ours->messages().count() == 3 && pendingCount(*ours) == 0; }));
    EXPECT_EQ(countFrom(kChatLaunch, alice.id), 1u);
    EXPECT_EQ(sentTexts(sent), sent);
    a.w.ui.run([&] { EXPECT_EQ(texts(*ours), sent) << "each approved once"; });
    EXPECT_TRUE(bobHas(sent));
}

TEST_F(ChatSend, SendCutByADroppedConnectionIsSentAgainAfterTheReopenAndApprovedOnce)
{
    a.w.ui.run([&] { ours->open(false); });
    ASSERT_TRUE(a.until([&] { return ours->isOpen(); }));
    const size_t before = a.client->events().size();
    chat->dropOnNext(1);
    a.w.ui.run([&] { ours->sendMessage("through the cut", nullptr, {}); });
    ASSERT_TRUE(a.until([&] { return seenSince(a, "state 0", before); }));
    a.w.ui.run([&] {
        EXPECT_EQ(pendingCount(*ours), 1u);
        a.client->forceReconnect();
    });
    ASSERT_TRUE(a.until([&] { return pendingCount(*ours) == 0 && ours->messages().count() == 1; }));
    a.w.ui.run([&] { EXPECT_EQ(texts(*ours), std::vector<std::string>{"through the cut"}); });
    EXPECT_TRUE(bobHas({"through the cut"}));
}

TEST_F(ChatSend, PeerTypingEndsAtTheDeadlineOrAtTheLiveMessage)
{
    auto bobSeesTyping = [&] {
        ZAZ::UI::AMember* m = theirs->findMember(alice.id);
        return m && m->isTyping();
    };
    a.w.ui.run([&] { ours->startTyping(10); });
    ASSERT_TRUE(b.until(bobSeesTyping));
    b.w.advance(9000, 1000);
    b.w.settle();
    b.w.ui.run([&] { EXPECT_TRUE(bobSeesTyping()) << "before the deadline"; });
    b.w.advance(2000, 1000);
    b.w.settle();
    b.w.ui.run([&] { EXPECT_FALSE(bobSeesTyping()) << "past the deadline"; });

    a.w.advance(11000, 1000); // alice's first notice has expired too
    a.w.ui.run([&] { ours->startTyping(10); });
    ASSERT_TRUE(b.until(bobSeesTyping));
    a.w.ui.run([&] { ours->sendMessage("done typing", nullptr, {}); });
    ASSERT_TRUE(bobHas({"done typing"}));
    b.w.ui.run([&] { EXPECT_FALSE(bobSeesTyping()) << "the live message ends it"; });
}
