// A search and the pages around a hit against the local service: bob posts to his private chat
// with alice, alice's client searches it by text and kind and pages older and newer around one of
// bob's messages, each answer through the request's own tracker.
#include "ChatIntegration/ChatSessionsFixture.h"
#include "ClientSupport/DevChatSession.h"
#include "ZAZ/UI/AMessage.h"
#include "ZAZ/UI/ASearchRequest.h"
#include "ZAZ/UI/ASearchResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZAZ::UI::AMessage;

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

class Result : public ZAZ::UI::ASearchResult {
public:
    using ASearchResult::ASearchResult;
    void onLoaded(bool older, uint32_t count) override { loaded.emplace_back(older, count); }
    void onSearchFailed(bool older, uint32_t code, const std::string&) override { failed.emplace_back(older, code); }
    std::vector<std::pair<bool, uint32_t>> loaded;
    std::vector<std::pair<bool, uint32_t>> failed;
};

class SearchService : public ChatE2E::ChatSessions {};

TEST_F(SearchService, SearchByTextAndKindThenPagesAroundAHit)
{
    ChatE2E::Session& bob = open("bob");
    ChatE2E::Session alice;
    alice.id = demo("alice").id;
    std::unique_ptr<ZAZ::BaseChat> chatOfBob = privateChat(bob, alice);
    ASSERT_TRUE(chatOfBob);
    const std::vector<std::string> lines = {"apple one", "pear", "apple two", "plum", "apple three", "fig", "kiwi"};
    std::vector<uint64_t> stamps;
    for (const std::string& line : lines) {
        const uint32_t cookie = say(*chatOfBob, line);
        ASSERT_TRUE(waitResult(bob, cookie)) << line;
        stamps.push_back(bob.result(cookie).timeStamp);
    }
    const ZAZ::ChatID chatId = DevService::Chat::Module::privateChatId(alice.id, bob.id);

    ClientTest::DevChatSession<> a;
    a.start("wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path, demo("alice"));
    ASSERT_TRUE(a.until([&] { return a.client->saw("ready"); }));

    RefObj::Ptr<Search> search;
    a.w.ui.run([&] {
        search = RefObj::Ptr<Search>::adopt(new Search(a.client->netClient(), chatId, 0));
        search->search("apple", ZAZ::UI::ASearchRequest::Message, 2, "");
    });
    ASSERT_TRUE(a.until([&] { return !search->completed.empty() || !search->failed.empty(); }));
    EXPECT_TRUE(search->failed.empty());
    EXPECT_EQ(search->completed, std::vector<uint32_t>{2}) << "a full page of the three apples";
    bool more = false;
    a.w.ui.run([&] {
        more = search->canLoadMore();
        search->loadMore(5);
    });
    EXPECT_TRUE(more);
    ASSERT_TRUE(a.until([&] { return search->completed.size() == 2; }));
    EXPECT_EQ(search->completed[1], 1u) << "the rest of the apples on the next page";
    bool done = false;
    a.w.ui.run([&] { done = !search->canLoadMore(); });
    EXPECT_TRUE(done) << "a short page ends the search";

    // Around "plum": three older, three newer, asked in pages of two.
    RefObj::Ptr<Result> result;
    a.w.ui.run([&] {
        AMessage hit(stamps[3]);
        hit.type = AMessage::Message;
        result = RefObj::Ptr<Result>::adopt(new Result(a.client->netClient(), chatId, hit));
        result->loadMoreOlder(2);
        result->loadMoreNewer(2);
    });
    ASSERT_TRUE(a.until([&] { return result->loaded.size() + result->failed.size() >= 2; }));
    EXPECT_TRUE(result->failed.empty());
    EXPECT_NE(std::find(result->loaded.begin(), result->loaded.end(), std::make_pair(true, 2u)), result->loaded.end());
    EXPECT_NE(std::find(result->loaded.begin(), result->loaded.end(), std::make_pair(false, 2u)), result->loaded.end());

    a.w.ui.run([&] {
        search->close();
        search = nullptr;
        result = nullptr;
    });
    a.stop();
}

} // namespace
