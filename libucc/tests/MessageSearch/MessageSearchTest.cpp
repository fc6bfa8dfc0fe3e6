// Message search without a session: found messages in order and without duplicates, the lock of a
// search that replaces one under way, results of found messages, and paging around a found one.
#include "TestSupport/LogCapture.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/ASearchRequest.h"
#include "ZAZ/UI/Chats/ASearchResult.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MessageTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ZAZ::UI::AMessage;
using ZAZ::UI::MessageInfo;

uint64_t ts(uint32_t seconds)
{
    return uint64_t(seconds) << 32;
}

const ZAZ::ChatID kChat(0x1000000000000001ull, 5);

// Hands a found message to the callback as the chat tasks do.
template <class F>
void deliver(uint64_t t, F&& callback)
{
    // This reference keeps the protocol message alive through the callback, since info holds only
    // a bare pointer to it.
    auto m = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage);
    m->timeStamp = t;
    m->senderId = 3;
    m->text = "found " + std::to_string(t >> 32);
    MessageInfo info(nullptr, AMessage::Message, 0, t);
    info.message = m.get();
    // The item stands for info, which is a local here. It is valid only during the callback, so a
    // receiver must take what it needs before returning.
    ZAZ::ProgressStatus item = ZAZ::UI::MessageTask::asItem(info);
    callback(item);
}

ZAZ::ProgressStatus status(uint32_t code, uint32_t count, uint64_t t)
{
    ZAZ::ProgressStatus s;
    s.code = code;
    s.value = count;
    s.timeStamp = t;
    // Only a failed status carries an error code. The tests look for this 7 in the failures
    // reported.
    s.errorCode = code == ZAZ::ProgressStatus::Failed ? 7 : 0;
    return s;
}

// The request is made without a client, so the tests play the service: message() hands in a found
// message and result() ends the page. `reported` keeps the order of arrival, while found() is the
// sorted list.
class Search : public ZAZ::UI::ASearchRequest {
public:
    Search() : ASearchRequest(nullptr, kChat, 3) {}
    void onFoundMessage(AMessage* m, AMessage*, bool) override { reported.push_back(m->sentTS); }
    void onSearchCompleted(uint32_t count) override { completed.push_back(count); }
    void onSearchFailed(uint32_t code, const std::string&) override { failed.push_back(code); }
    void message(uint64_t t)
    {
        deliver(t, [this](ZAZ::ProgressStatus& item) { onSearchMessage(item); });
    }
    void result(uint32_t code, uint32_t count, uint64_t t)
    {
        ZAZ::ProgressStatus s = status(code, count, t);
        onSearchResult(s);
    }
    uint64_t fromTS() const { return m_fromTS; }

    std::vector<uint64_t> reported;
    std::vector<uint32_t> completed;
    std::vector<uint32_t> failed;
};

// A page result names its direction by the page it is given, m_older or m_newer. A page message
// names none and goes through onPageMessage() for both, so its stamp alone places it around the
// hit.
class Result : public ZAZ::UI::ASearchResult {
public:
    explicit Result(const AMessage& found) : ASearchResult(nullptr, kChat, found) {}
    void onNewMessage(AMessage* m) override { added.push_back(m->sentTS); }
    void onLoaded(bool older, uint32_t count) override { loaded.emplace_back(older, count); }
    void message(uint64_t t)
    {
        deliver(t, [this](ZAZ::ProgressStatus& item) { onPageMessage(item); });
    }
    void result(bool older, uint32_t code, uint32_t count, uint64_t t)
    {
        ZAZ::ProgressStatus s = status(code, count, t);
        onPageResult(older ? m_older : m_newer, s);
    }
    const ZAZ::UI::SearchPage& page(bool older) const { return older ? m_older : m_newer; }
    std::vector<uint64_t> stamps() const
    {
        std::vector<uint64_t> out;
        for (AMessage* m = history().first; m; m = m->next) out.push_back(m->sentTS);
        return out;
    }

    std::vector<uint64_t> added;
    std::vector<std::pair<bool, uint32_t>> loaded;
};

class MessageSearch : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The search has to go before the counts are compared, since it keeps its messages and
        // results alive. A result made in a test body is a local and is gone by now.
        search = nullptr;
        EXPECT_EQ(ZAZ::UI::ASearchRequest::liveCount(), m_requests);
        EXPECT_EQ(ZAZ::UI::ASearchResult::liveCount(), m_results);
        EXPECT_EQ(AMessage::liveCount(), m_messages);
    }

    TestSupport::LogCapture log;
    // The three counts are read before the search below is made, because members are initialised
    // in declaration order.
    uint32_t m_requests = ZAZ::UI::ASearchRequest::liveCount();
    uint32_t m_results = ZAZ::UI::ASearchResult::liveCount();
    uint32_t m_messages = AMessage::liveCount();
    RefObj::Ptr<Search> search = RefObj::Ptr<Search>::adopt(new Search);
};

TEST_F(MessageSearch, FoundMessagesAreOrderedOnceAndAShortPageEndsTheSearch)
{
    search->search("found", ZAZ::UI::ASearchRequest::Message, 20, "");
    EXPECT_TRUE(search->isRequesting());
    // Arrival is 30, 10, 20, 10. The callbacks see the first three in that order, while the list
    // runs from 10 to 30.
    for (uint32_t s : {30u, 10u, 20u, 10u}) search->message(ts(s));
    EXPECT_EQ(search->reported, (std::vector<uint64_t>{ts(30), ts(10), ts(20)})) << "the duplicate is dropped";
    EXPECT_EQ(search->found().count, 3u);
    EXPECT_EQ(search->found().first->sentTS, ts(10));
    EXPECT_EQ(search->found().last->sentTS, ts(30));
    // 3 messages for 20 requested is a short page, so nothing more is offered. The stamp that
    // comes with the result, 10, is kept as the point the search has reached.
    search->result(ZAZ::ProgressStatus::Ok, 3, ts(10));
    EXPECT_EQ(search->completed, std::vector<uint32_t>{3});
    EXPECT_FALSE(search->isRequesting());
    EXPECT_FALSE(search->canLoadMore());
    EXPECT_EQ(search->fromTS(), ts(10));
}

TEST_F(MessageSearch, FullPageOffersMoreAndFailureLetsTheUiAskAgain)
{
    search->search("x", ZAZ::UI::ASearchRequest::File, 2, "");
    // No message was delivered, yet more is offered: the count in the result, 2 of 2 requested,
    // decides and not the length of the list.
    search->result(ZAZ::ProgressStatus::Ok, 2, ts(50));
    EXPECT_TRUE(search->canLoadMore());
    search->loadMore(2);
    EXPECT_TRUE(search->isRequesting());
    // A second request during a page is not queued. Once the running page fails, isRequesting() is
    // false, so nothing is left waiting.
    search->loadMore(5);
    search->result(ZAZ::ProgressStatus::Failed, 0, 0);
    EXPECT_EQ(search->failed, std::vector<uint32_t>{7});
    EXPECT_FALSE(search->isRequesting());
}

TEST_F(MessageSearch, NewSearchDuringAPageIgnoresTheOldPageLateReplies)
{
    search->search("old", ZAZ::UI::ASearchRequest::Message, 10, "");
    search->message(ts(1));
    // The old page is still under way here. Nothing in the replies of this test tells old from
    // new, so the order decides: up to the next result they belong to the old search.
    search->search("new", ZAZ::UI::ASearchRequest::Url, 10, "");
    EXPECT_EQ(search->found().count, 0u) << "a new search starts empty";
    search->message(ts(2)); // late, of the old search
    // This result closes the old page. It is not reported as a completion, but from here on
    // messages are taken for the new search.
    search->result(ZAZ::ProgressStatus::Ok, 2, ts(1));
    EXPECT_EQ(search->found().count, 0u);
    EXPECT_TRUE(search->completed.empty());
    EXPECT_TRUE(search->isRequesting()) << "the new search is still asked for";
    search->message(ts(3));
    search->result(ZAZ::ProgressStatus::Ok, 1, ts(3));
    // Stamp 1 was reported before the search was replaced, so it stays in this record of
    // callbacks. Stamp 2 never appears.
    EXPECT_EQ(search->reported, (std::vector<uint64_t>{ts(1), ts(3)}));
    EXPECT_EQ(search->completed, std::vector<uint32_t>{1});
}

TEST_F(MessageSearch, ClosedSearchTakesNothing)
{
    search->search("x", 1, 5, "");
    search->close();
    // Closing again must do no harm, since an owner may close a search that is already closed.
    search->close();
    search->message(ts(4));
    search->result(ZAZ::ProgressStatus::Ok, 1, 0);
    EXPECT_TRUE(search->reported.empty());
    EXPECT_TRUE(search->completed.empty());
}

TEST_F(MessageSearch, ResultsOfFoundMessagesOnly)
{
    search->search("x", 1, 5, "");
    search->message(ts(40));
    EXPECT_EQ(search->getResult(ts(41)), nullptr);
    // The pointer is borrowed. The search keeps the result, and TearDown relies on both going
    // together.
    ZAZ::UI::ASearchResult* r = search->getResult(ts(40));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(search->getResult(ts(40)), r) << "one result per found message";
    EXPECT_EQ(r->foundTS(), ts(40));
    EXPECT_EQ(r->channel(), 3u) << "pages go on the persona's channel";
    EXPECT_EQ(r->history().count, 1u);
    // A message carries its own list link, so one object cannot stand in the search's list and in
    // the result's list at once.
    EXPECT_NE(r->history().first, search->found().first) << "the result holds a copy";
}

TEST_F(MessageSearch, PagingOlderAndNewerAroundAHit)
{
    AMessage hit(ts(100));
    hit.type = AMessage::Message;
    // Both directions start at the hit, so older and newer pages first ask from stamp 100.
    auto r = RefObj::Ptr<Result>::adopt(new Result(hit));
    EXPECT_EQ(r->page(true).ts, ts(100));
    EXPECT_EQ(r->page(false).ts, ts(100));
    r->loadMoreOlder(3);
    r->loadMoreOlder(9);
    EXPECT_EQ(r->page(true).requested, 3u) << "a second older request while one is under way is refused";
    r->loadMoreNewer(5);
    EXPECT_EQ(r->page(false).requested, 5u) << "the directions are independent";

    // The older messages arrive newest first and have to be placed before the hit one by one.
    for (uint32_t s : {99u, 98u, 97u}) r->message(ts(s));
    r->result(true, ZAZ::ProgressStatus::Ok, 3, ts(97));
    for (uint32_t s : {101u, 102u, 101u}) r->message(ts(s));
    // 2 of the 5 requested ends the newer direction, while 3 of 3 left the older one open. Each
    // page also moves its own stamp outwards, to 97 and to 102.
    r->result(false, ZAZ::ProgressStatus::Ok, 2, ts(102));

    EXPECT_EQ(r->stamps(), (std::vector<uint64_t>{ts(97), ts(98), ts(99), ts(100), ts(101), ts(102)}));
    // Three older and two newer messages are reported. The hit itself and the repeated 101 are
    // not.
    EXPECT_EQ(r->added.size(), 5u);
    EXPECT_TRUE(r->page(true).canLoadMore);
    EXPECT_EQ(r->page(true).ts, ts(97));
    EXPECT_FALSE(r->page(false).canLoadMore) << "a short newer page";
    EXPECT_EQ(r->page(false).ts, ts(102));
    EXPECT_EQ(r->loaded, (std::vector<std::pair<bool, uint32_t>>{{true, 3}, {false, 2}}));

    r->loadMoreOlder(3);
    r->result(true, ZAZ::ProgressStatus::Failed, 0, 0);
    EXPECT_EQ(r->page(true).requested, 0u) << "a failed page can be asked again";
}

} // namespace
