// A search and the pages around a hit against the local service: bob posts to his private chat
// with alice, alice's client searches it by text and kind and pages older and newer around one of
// bob's messages, each answer through the request's own tracker; the same for a chat of a persona
// that alice's session serves on a sub-channel, whose requests all go on that channel.
#include "ChatIntegration/ChatSessionsFixture.h"
#include "ClientSupport/DevChatSession.h"
#include "DevService/Chat/SubChannels.h"
#include "UCP/PKT/HistoryRequest.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/ASearchRequest.h"
#include "ZAZ/UI/Chats/ASearchResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZAZ::UI::AMessage;

// Takes the real client, chat and channel through the inherited constructor and records texts, so
// that answers can be compared with the lines bob sent.
class Search : public ZAZ::UI::ASearchRequest {
public:
    using ASearchRequest::ASearchRequest;
    void onFoundMessage(AMessage* m, AMessage*, bool) override { found.push_back(m->text); }
    void onSearchCompleted(uint32_t count) override { completed.push_back(count); }
    void onSearchFailed(uint32_t code, const std::string&) override { failed.push_back(code); }
    std::vector<std::string> found;
    std::vector<uint32_t> completed;
    std::vector<uint32_t> failed;
};

// Both directions are asked at once, so each outcome is stored with its direction.
class Result : public ZAZ::UI::ASearchResult {
public:
    using ASearchResult::ASearchResult;
    void onLoaded(bool older, uint32_t count) override { loaded.emplace_back(older, count); }
    void onSearchFailed(bool older, uint32_t code, const std::string&) override { failed.emplace_back(older, code); }
    std::vector<std::pair<bool, uint32_t>> loaded;
    std::vector<std::pair<bool, uint32_t>> failed;
};

class SearchService : public ChatE2E::ChatSessions {
protected:
    // bob says the lines in his private chat with the peer; their stamps.
    std::vector<uint64_t> bobSays(uint64_t peer, const std::vector<std::string>& lines)
    {
        ChatE2E::Session& bob = open("bob");
        // Only the id of this session is filled in. The peer needs no connection of its own for
        // bob to write to it.
        ChatE2E::Session other;
        other.id = peer;
        std::unique_ptr<ZAZ::BaseChat> chatOfBob = privateChat(bob, other);
        // The ASSERT macros of GoogleTest return without a value and cannot be used in a function
        // that returns one. The loop below therefore handles a missing chat itself, with cookie 0.
        EXPECT_TRUE(chatOfBob);
        std::vector<uint64_t> stamps;
        for (const std::string& line : lines) {
            const uint32_t cookie = chatOfBob ? say(*chatOfBob, line) : 0;
            // Each line is answered before the next is sent, so stamps[i] belongs to lines[i] and
            // a test can choose its hit by position.
            EXPECT_TRUE(waitResult(bob, cookie)) << line;
            stamps.push_back(bob.result(cookie).timeStamp);
        }
        return stamps;
    }
    void startAlice()
    {
        a.start("wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path, demo("alice"));
        // A fatal failure leaves only this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so
        // that the test stops as well.
        ASSERT_TRUE(a.until([&] { return a.client->saw("ready"); }));
    }
    // The pages of two older and two newer around the hit, on the channel.
    void pagesAround(const ZAZ::ChatID& chatId, uint64_t hitStamp, uint32_t channel)
    {
        a.w.ui.run([&] {
            AMessage hit(hitStamp);
            hit.type = AMessage::Message;
            result = RefObj::Ptr<Result>::adopt(new Result(a.client->netClient(), chatId, hit));
            // The channel has to be set before the first page is requested, because the requests
            // go out on it.
            result->setChannel(channel);
            result->loadMoreOlder(2);
            // The newer page is requested without waiting for the older one. Each direction keeps
            // its own state, so neither request blocks the other.
            result->loadMoreNewer(2);
        });
        // Failures count too, so that a refused page ends the wait at once and is reported by the
        // check that follows.
        ASSERT_TRUE(a.until([&] { return result->loaded.size() + result->failed.size() >= 2; }));
        EXPECT_TRUE(result->failed.empty());
        // The two answers may come in either order, so each is looked up instead of compared by
        // position.
        EXPECT_NE(std::find(result->loaded.begin(), result->loaded.end(), std::make_pair(true, 2u)),
                  result->loaded.end());
        EXPECT_NE(std::find(result->loaded.begin(), result->loaded.end(), std::make_pair(false, 2u)),
                  result->loaded.end());
    }
    void TearDown() override
    {
        // The requests were given the session's client, so they are closed and dropped on the UI
        // thread while the session still runs. Only then is the session stopped, and the base
        // fixture goes last.
        a.w.ui.run([&] {
            if (search) search->close();
            search = nullptr;
            result = nullptr;
        });
        a.stop();
        ChatE2E::ChatSessions::TearDown();
    }

    ClientTest::DevChatSession<> a;
    RefObj::Ptr<Search> search;
    RefObj::Ptr<Result> result;
};

TEST_F(SearchService, SearchByTextAndKindThenPagesAroundAHit)
{
    const uint64_t alice = demo("alice").id;
    // The position matters: the apples are at 0, 2 and 4, and "plum" at 3 has three lines on each
    // side, enough for a full page of two both ways.
    const std::vector<uint64_t> stamps =
        bobSays(alice, {"apple one", "pear", "apple two", "plum", "apple three", "fig", "kiwi"});
    const ZAZ::ChatID chatId = DevService::Chat::Module::privateChatId(alice, demo("bob").id);
    ASSERT_NO_FATAL_FAILURE(startAlice());

    a.w.ui.run([&] {
        search = RefObj::Ptr<Search>::adopt(new Search(a.client->netClient(), chatId, 0));
        // Pages of two split the three apples: the first page is full, and the second brings the
        // one left.
        search->search("apple", ZAZ::UI::ASearchRequest::Message, 2, "");
    });
    ASSERT_TRUE(a.until([&] { return !search->completed.empty() || !search->failed.empty(); }));
    EXPECT_TRUE(search->failed.empty());
    EXPECT_EQ(search->completed, std::vector<uint32_t>{2}) << "a full page of the three apples";
    bool more = false;
    a.w.ui.run([&] {
        // This has to be read before loadMore(), which starts the next page and so changes the
        // state of the search.
        more = search->canLoadMore();
        search->loadMore(5);
    });
    EXPECT_TRUE(more);
    ASSERT_TRUE(a.until([&] { return search->completed.size() == 2; }));
    EXPECT_EQ(search->completed[1], 1u) << "the rest of the apples on the next page";
    bool done = false;
    // One apple for five requested is a short page, so canLoadMore() turns false.
    a.w.ui.run([&] { done = !search->canLoadMore(); });
    EXPECT_TRUE(done) << "a short page ends the search";

    // Around "plum": three older, three newer, asked in pages of two.
    pagesAround(chatId, stamps[3], 0);
}

TEST_F(SearchService, PersonaOnASubChannelSearchesAndPagesOnItsChannel)
{
    constexpr uint32_t kChannel = 3;
    const uint64_t carol = demo("carol").id;
    // The hit will be "apple two" at position 2, with exactly two lines before it and two after
    // it. Both pages are therefore full ones.
    const std::vector<uint64_t> stamps = bobSays(carol, {"apple one", "pear", "apple two", "plum", "fig"});
    const ZAZ::ChatID chatId = DevService::Chat::Module::privateChatId(carol, demo("bob").id);

    // alice's session serves carol on a sub-channel: only carol is a member of the chat.
    ASSERT_NO_FATAL_FAILURE(startAlice());
    ASSERT_EQ(chat->subChannels().assign(demo("alice").id, kChannel, carol, "token-3"), 1u);
    // The assignment reaches alice's client later than the call returns. The search must not start
    // until the persona is ready on the channel it will use.
    ASSERT_TRUE(a.until([&] {
        auto* p = a.client->findPersona(carol);
        return p && p->isReady() && p->channel() == static_cast<int32_t>(kChannel);
    }));
    chat->recordPackets(1 << 20);
    // Requests that alice's session made while it started are dropped here, so the count at the
    // end covers only the search and its pages.
    chat->clearReceived();

    a.w.ui.run([&] {
        search = RefObj::Ptr<Search>::adopt(new Search(a.client->netClient(), chatId, kChannel));
        search->search("apple", ZAZ::UI::ASearchRequest::Message, 5, "");
    });
    ASSERT_TRUE(a.until([&] { return !search->completed.empty() || !search->failed.empty(); }));
    EXPECT_TRUE(search->failed.empty()) << "answered as the persona";
    EXPECT_EQ(search->found, (std::vector<std::string>{"apple one", "apple two"}));

    pagesAround(chatId, stamps[2], kChannel);
    size_t history = 0;
    for (const auto& r : chat->received()) {
        // Searches and pages both travel as history requests. Other packets are skipped, since
        // they may rightly use another channel.
        if (r.type != UCP::PKT::HistoryRequest::kType) continue;
        ++history;
        EXPECT_EQ(r.channel, kChannel) << "every search and page on the persona's channel";
    }
    // The exact count keeps the loop honest: with no request recorded, the channel check would
    // pass without having looked at anything.
    EXPECT_EQ(history, 3u) << "the search and two pages";
}

} // namespace
