// A message search through the exports against the local service: pages of found messages, a
// locked request, the context of a found message and its ready latch, and no callback after a
// result is released. Every callback is asserted on the UI queue's thread.
#include "UxTestSupport/MsgPairFixture.h"
#include "TKD/Handle.h"
#include "ZAZ/UxSearchResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using ZAZ::UI::AMessage;

using UxTest::Native;

// What the UI's callbacks saw: context, the message's time stamp and text, the thread.
struct Seen {
    // The number from the link. Requests and results report through the same two callbacks, so
    // this is what tells their entries apart.
    int32_t context;
    uint64_t ts;
    std::string text;
    std::thread::id thread;
};

// Guards both lists below. They are global because the callbacks are plain functions that receive
// only the context number.
std::mutex g_mutex;
std::vector<Seen> g_messages;
std::vector<Seen> g_states;

void onNewMessage(int32_t context, tkd_zaz_msg* message)
{
    // The text is copied by pointer and length, so the entry does not depend on the message living
    // on.
    const tkd_zaz_MsgInfo info = tkd_zaz_msg_info(message, 1);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_messages.push_back(Seen{context, info.ts, std::string(info.text.ptr, size_t(info.text.len)),
                              std::this_thread::get_id()});
}

void onStateChanged(int32_t context)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A state change carries no message, so the time stamp is 0 and the text empty; only context
    // and thread matter.
    g_states.push_back(Seen{context, 0, {}, std::this_thread::get_id()});
}

class Search : public UxTest::MsgPairFixture {
protected:
    void SetUp() override
    {
        MsgPairFixture::SetUp();
        // A fatal assertion returns only from the function it stands in, so a failed base SetUp
        // has to be noticed here.
        if (HasFatalFailure()) return;
        // The lists outlive a test, and allOnBobsThread compares every entry with the current UI
        // thread, so leftovers could fail a later test.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_messages.clear();
        g_states.clear();
    }
    // alice posts the lines and waits for their approval.
    void post(const std::vector<std::string>& lines)
    {
        a.w.ui.run([&] {
            for (const std::string& line : lines) {
                Native t(line);
                tkd_zaz_chat_sendMessage(TKD::handleOf<tkd_zaz_chat>(ours), t.s.handle);
            }
        });
        // On a timeout this leaves only post, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. The lookup is by text, so lines should differ: two equal ones
        // would be satisfied by one message.
        ASSERT_TRUE(a.until([&] {
            for (const std::string& line : lines)
                if (!ourMessage(line)) return false;
            return true;
        }));
    }
    // Returns a copy in order of arrival, so a test can walk it without holding the lock.
    static std::vector<Seen> messagesOf(int32_t context)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::vector<Seen> out;
        for (const Seen& s : g_messages)
            if (s.context == context) out.push_back(s);
        return out;
    }
    // The tests use this count to tell that a page has ended: one state change is expected per
    // page.
    static size_t statesOf(int32_t context)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        size_t n = 0;
        for (const Seen& s : g_states) n += s.context == context ? 1 : 0;
        return n;
    }
    // Every callback ran on bob's UI thread.
    bool allOnBobsThread()
    {
        std::thread::id ui;
        b.w.ui.run([&] { ui = std::this_thread::get_id(); });
        // Taken only after run has returned. If it were held during run, a callback waiting for
        // the lock on the UI thread would block the very thread run waits for.
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Seen& s : g_messages)
            if (s.thread != ui) return false;
        for (const Seen& s : g_states)
            if (s.thread != ui) return false;
        // Without a single state change the answer is false, so a test that heard nothing cannot
        // pass for lack of entries.
        return !g_states.empty();
    }
    // Creates the request on bob's UI queue and links it to the recording callbacks. Its ref id is
    // -1 until the link is set and the given context afterwards. The caller must destroy it.
    tkd_zaz_msr* newRequest(int32_t context)
    {
        tkd_zaz_msr* request = nullptr;
        b.w.ui.run([&] {
            request = tkd_zaz_msr_create(TKD::handleOf<tkd_zaz_chat>(theirs));
            EXPECT_EQ(tkd_zaz_msr_getRefId(request), -1) << "no link yet";
            const tkd_zaz_MessageSearchRequestLink link{context, &onNewMessage, &onStateChanged};
            tkd_zaz_msr_setLink(request, &link);
        });
        return request;
    }
};

// Of 26 messages 25 match: the first page brings 20, the second asks for 10 and gets the remaining
// 5.
TEST_F(Search, FoundMessagesArriveInPagesUntilTheLastOne)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 25; ++i) lines.push_back("apple number " + std::to_string(i));
    lines.push_back("pear alone");
    ASSERT_NO_FATAL_FAILURE(post(lines));
    tkd_zaz_msr* request = newRequest(7);
    b.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_msr_getRefId(request), 7);
        Native t("apple");
        tkd_zaz_msr_search(request, t.s.handle);
        EXPECT_EQ(tkd_zaz_msr_isLoading(request), 1);
    });
    // Waits for the state change rather than for messages, which are reported one by one and would
    // not show where the page ends.
    ASSERT_TRUE(b.until([&] { return statesOf(7) == 1; }));
    EXPECT_EQ(messagesOf(7).size(), 20u) << "a first page of 20";
    b.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_msr_isLoading(request), 0);
        EXPECT_EQ(tkd_zaz_msr_isCanLoadmore(request), 1);
        tkd_zaz_msr_loadMore(request, 10);
        tkd_zaz_msr_loadMore(request, 10); // a page is pending: ignored
    });
    ASSERT_TRUE(b.until([&] { return statesOf(7) == 2; }));
    const std::vector<Seen> found = messagesOf(7);
    EXPECT_EQ(found.size(), 25u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const Seen& s : found) EXPECT_EQ(s.text.rfind("apple", 0), 0u) << s.text;
    b.w.ui.run([&] { EXPECT_EQ(tkd_zaz_msr_isCanLoadmore(request), 0) << "a short page is the last"; });
    EXPECT_TRUE(allOnBobsThread());
    b.w.ui.run([&] { tkd_zaz_msr_destroy(request); });
}

// Both searches start in one UI task, so no callback of the first can run between them. The
// differing counts, two apples and three pears, show whose answers arrived.
TEST_F(Search, ASecondSearchWhileAPageIsPendingIgnoresTheFirstAnswers)
{
    ASSERT_NO_FATAL_FAILURE(post({"apple one", "apple two", "pear one", "pear two", "pear three"}));
    tkd_zaz_msr* request = newRequest(3);
    b.w.ui.run([&] {
        Native apple("apple"), pear("pear");
        tkd_zaz_msr_search(request, apple.s.handle);
        tkd_zaz_msr_search(request, pear.s.handle);
    });
    EXPECT_TRUE(log.has("ZAZ::UI::ASearchRequest have pending request, lock this object"));
    ASSERT_TRUE(b.until([&] { return statesOf(3) == 1; }));
    const std::vector<Seen> found = messagesOf(3);
    ASSERT_EQ(found.size(), 3u);
    for (const Seen& s : found) EXPECT_EQ(s.text.rfind("pear", 0), 0u) << "no answer of the locked search: " << s.text;
    b.w.ui.run([&] { tkd_zaz_msr_destroy(request); });
}

TEST_F(Search, AFoundMessageOpensItsContextAndTheLatchStaysSet)
{
    // Two lines on each side of the target give both the older and the newer context page
    // something to bring.
    std::vector<std::string> lines = {"before one", "before two", "kiwi target", "after one", "after two"};
    ASSERT_NO_FATAL_FAILURE(post(lines));
    tkd_zaz_msr* request = newRequest(1);
    b.w.ui.run([&] {
        Native t("kiwi");
        tkd_zaz_msr_search(request, t.s.handle);
    });
    ASSERT_TRUE(b.until([&] { return statesOf(1) == 1; }));
    ASSERT_EQ(messagesOf(1).size(), 1u);
    const uint64_t ts = messagesOf(1)[0].ts;

    tkd_zaz_sr* result = nullptr;
    b.w.ui.run([&] {
        // Each call hands out a reference to the same cached object, so the count goes from once
        // to once + 1 and every call needs its own release.
        result = tkd_zaz_sr_getFromResponse(request, ts);
        ASSERT_NE(result, nullptr);
        const int32_t once = TKD::objectOrNull<ZAZ::UxSearchResult>(result)->refCount();
        EXPECT_EQ(tkd_zaz_sr_getFromResponse(request, ts), result) << "cached";
        EXPECT_EQ(TKD::objectOrNull<ZAZ::UxSearchResult>(result)->refCount(), once + 1) << "one more per call";
        tkd_zaz_sr_release(result); // the second reference
        // Context 2 keeps the result's callbacks apart from those of the request, which uses 1.
        const tkd_zaz_SearchResultLink link{2, &onNewMessage, &onStateChanged};
        tkd_zaz_sr_setLink(result, &link);
        EXPECT_EQ(tkd_zaz_sr_getRefId(result), 2);
        EXPECT_EQ(tkd_zaz_sr_foundMessageTS(result), ts);
        const tkd_zaz_MsgInfo found = tkd_zaz_msg_info(tkd_zaz_sr_foundMessage(result), 1);
        EXPECT_EQ(std::string(found.text.ptr, size_t(found.text.len)), "kiwi target");
        // Cleared so that the single "not found" line counted below can only come from the lookup
        // with the shifted time stamp.
        log.clear();
        EXPECT_EQ(tkd_zaz_sr_getFromResponse(request, ts + 12345), nullptr);
    });
    EXPECT_EQ(log.countContaining("ZAZ::UI::ASearchRequest result and message not found for"), 1u);
    ASSERT_TRUE(b.until([&] { return tkd_zaz_sr_isReady(result) == 1; })) << "both context pages ended";
    EXPECT_EQ(statesOf(2), 2u) << "one state change per page";
    std::vector<std::string> context;
    for (const Seen& s : messagesOf(2)) context.push_back(s.text);
    for (const char* line : {"before one", "before two", "after one", "after two"})
        EXPECT_NE(std::find(context.begin(), context.end(), line), context.end()) << line;
    b.w.ui.run([&] {
        ZAZ::UI::ASearchResult* r = TKD::objectOrNull<ZAZ::UxSearchResult>(result);
        r->loadMoreOlder(100);
        // So this flag cannot tell whether a page is pending; isLoading does that.
        EXPECT_EQ(tkd_zaz_sr_isReady(result), 1) << "stays set while a later load runs";
    });
    ASSERT_TRUE(b.until([&] { return statesOf(2) == 3; }));

    // Released while its pages run: the UI hears nothing more of it.
    const size_t heard = messagesOf(2).size() + statesOf(2);
    // Load and release share one UI task, so no callback of this page can run before the release.
    b.w.ui.run([&] {
        TKD::objectOrNull<ZAZ::UxSearchResult>(result)->loadMoreNewer(100);
        tkd_zaz_sr_release(result);
    });
    // The request's cache keeps the result alive: its page still ends.
    ASSERT_TRUE(b.until([&] { return !TKD::objectOrNull<ZAZ::UxSearchResult>(result)->isLoading(); }));
    // Counting waits until the page has ended and the queue has settled, so that a late callback
    // would show up.
    b.w.settle();
    EXPECT_EQ(messagesOf(2).size() + statesOf(2), heard) << "no callback after release";
    EXPECT_TRUE(allOnBobsThread());
    // Comes last because the request's cache is what still holds the released result.
    b.w.ui.run([&] { tkd_zaz_msr_destroy(request); });
}

} // namespace
