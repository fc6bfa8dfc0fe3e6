// UI queues and windows through the exports: one wake-up per busy period, drains on the window's
// own thread, requests and responses between windows, show and hide, and the stop.
#include "UxTestSupport/UxTestApp.h"
#include "TKD/Handle.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace UxTest;

namespace {

// What the link callbacks saw, with the thread each ran on.
struct Seen {
    // A response carries neither code nor sender, so onResponse stores 0 for both.
    uint32_t code, requestId, senderId;
    std::string payload;
    std::thread::id thread;
};
// Guards both lists, because callbacks may run on a window's UI thread while the test thread
// reads.
std::mutex g_mutex;
std::vector<Seen> g_requests;
std::vector<Seen> g_responses;

void onRequest(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload, int32_t length)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The payload is copied by its length, so the record stays valid after the callback returns.
    g_requests.push_back({code, requestId, senderId, std::string(payload, static_cast<size_t>(length)),
                          std::this_thread::get_id()});
}
void onResponse(uint32_t requestId, const char* payload, int32_t length)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_responses.push_back({0, requestId, 0, std::string(payload, static_cast<size_t>(length)),
                           std::this_thread::get_id()});
}

// A native string holding text (freed by the fixture).
struct Str {
    explicit Str(const std::string& text) : s(tkd_createStdString(0))
    {
        // Setting the size returns the buffer to fill, so the size has to be set before the text
        // is copied.
        char* p = tkd_stdStringSetSize(s.handle, static_cast<int32_t>(text.size()));
        std::copy(text.begin(), text.end(), p);
    }
    // Frees the native string when the Str leaves scope, so it must outlive the exports that take
    // its handle.
    ~Str() { tkd_destroyStdString(s.handle); }
    tkd_stdString s;
};

class QueueAndWindows : public ::testing::Test {
protected:
    // The running flag, the log and the two lists outlive a single test, so each test starts by
    // resetting them.
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        std::lock_guard<std::mutex> lock(g_mutex);
        g_requests.clear();
        g_responses.clear();
    }
    void TearDown() override
    {
        for (auto& w : windows) {
            w->destroy();
        }
        // Runs the main-thread tasks a test left behind while the app and windows still exist.
        app.runMain();
        TKE::Application::resetRunningForTests();
    }
    // A registered window with its own open channel and queue.
    TestWindow::Ptr addWindow(TestChannel::Ptr& channel, bool open = true)
    {
        channel = makeRef<TestChannel>();
        // The fixture's own address stands for the UI engine. Without an engine, wake-ups on this
        // channel are dropped.
        if (open) channel->setEngine(this);
        auto w = makeRef<TestWindow>();
        w->init();
        w->setQueue(makeRef<TKD::UxQueue>(channel));
        windows.push_back(w);
        return w;
    }
    // Returns a copy taken under the lock. A caller must not hold g_mutex already, since
    // std::mutex cannot be locked twice by one thread.
    std::vector<Seen> requests()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_requests;
    }

    // Members are destroyed in reverse order, so the window references go before the app.
    TestApp app;
    std::vector<TestWindow::Ptr> windows;
    const tkd_wnd_Link link{onRequest, onResponse, nullptr};
};

TEST_F(QueueAndWindows, PostsFromFourThreadsWakeOnceAndRunInOrderInOneDrain)
{
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    UiThread ui(w.get(), channel);
    // The UI thread drains once when it starts. This sets the baseline: one more drain for the
    // posts makes 2 below.
    ASSERT_EQ(ui.drains(), 1) << "the start drain";

    std::mutex ranMutex;
    std::map<int, std::vector<int>> ran;
    std::vector<std::thread::id> threads;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < 125; ++i) {
                // The poster number and index are captured by value, because the loop variables
                // have moved on by the time the task runs.
                w->queue()->post([&, t, i] {
                    std::lock_guard<std::mutex> lock(ranMutex);
                    ran[t].push_back(i);
                    threads.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    for (auto& p : posters) p.join();

    // The first post on an idle queue asks for a wake-up through the main thread. The other 499
    // find the queue busy and add none.
    EXPECT_EQ(app.pendingMain(), 1u) << "one wake-up task for 500 posts";
    app.runMain();
    ASSERT_TRUE(ui.waitHandled(1));
    EXPECT_EQ(channel->wakeCount(), 1);
    EXPECT_EQ(ui.drains(), 2);
    std::lock_guard<std::mutex> lock(ranMutex);
    // Order is checked per poster: each must show 0 to 124 in turn. How the four posters
    // interleave is not fixed.
    for (int t = 0; t < 4; ++t) {
        ASSERT_EQ(ran[t].size(), 125u);
        for (int i = 0; i < 125; ++i) ASSERT_EQ(ran[t][i], i) << "thread " << t;
    }
    for (auto id : threads) ASSERT_EQ(id, ui.id()) << "every task runs on the window's UI thread";
}

TEST_F(QueueAndWindows, TaskPostedByATaskRunsInTheSameDrainWithoutAnotherWakeUp)
{
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    UiThread ui(w.get(), channel);
    std::atomic<int> ran{0};
    TKE::UIQueue* q = w->queue().get();
    // The outer task posts while the drain is running. The queue still counts as busy then, so the
    // inner task joins the same drain.
    q->post([&, q] {
        ++ran;
        q->post([&] { ++ran; });
    });
    app.runMain();
    ASSERT_TRUE(ui.waitHandled(1));
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(app.pendingMain(), 0u) << "no second wake-up";
    EXPECT_TRUE(q->isIdle());
}

TEST_F(QueueAndWindows, ThrowingTaskIsLoggedAndTheNextRuns)
{
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    bool after = false;
    w->queue()->post([] { throw std::runtime_error("task broke"); });
    w->queue()->post([&] { after = true; });
    // No UI thread exists here, so the test thread drains the queue itself and the plain bool
    // needs no lock.
    tkd_runAll(TKD::handleOf<tkd_queue>(w->queue().get()));
    EXPECT_TRUE(after);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "task broke"));
}

TEST_F(QueueAndWindows, PostsBeforeTheChannelOpensWaitForTheFirstDrain)
{
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel, /*open=*/false);
    std::atomic<int> ran{0};
    w->queue()->post([&] { ++ran; });
    w->queue()->post([&] { ++ran; });
    app.runMain();
    EXPECT_EQ(channel->wakeCount(), 0) << "no UI engine yet: the wake-up is dropped";
    // The dropped wake-up does not lose the tasks: they stay queued and the queue stays busy.
    EXPECT_FALSE(w->queue()->isIdle());
    // Opening the channel does not repeat the lost wake-up; the drain at the start of the UI
    // thread picks the tasks up.
    channel->setEngine(this);
    UiThread ui(w.get(), channel);
    EXPECT_EQ(ran.load(), 2) << "the UI's start drain runs them";
    EXPECT_TRUE(w->queue()->isIdle());
}

TEST_F(QueueAndWindows, RequestReachesTheLinkSetAfterItWasPosted)
{
    TestChannel::Ptr channelA, channelB;
    TestWindow::Ptr a = addWindow(channelA);
    TestWindow::Ptr b = addWindow(channelB);
    Str payload("open chat 7");
    // The arguments are sender, code 42, request id 5, target and payload. The target has no link
    // at this point.
    tkd_wnd_sendRequest(a->id(), 42, 5, b->id(), payload.s.handle);
    // The link is looked up when the task runs, not when it is posted, so setting it before the
    // first drain is early enough.
    tkd_wnd_setLink(b->id(), &link);
    UiThread ui(b.get(), channelB);
    auto seen = requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 42u);
    EXPECT_EQ(seen[0].requestId, 5u);
    EXPECT_EQ(seen[0].senderId, a->id());
    EXPECT_EQ(seen[0].payload, "open chat 7");
    EXPECT_EQ(seen[0].thread, ui.id());
}

TEST_F(QueueAndWindows, NativeCodesAndAnswersArriveOnTheTargetsThread)
{
    TestChannel::Ptr channelA, channelB;
    TestWindow::Ptr a = addWindow(channelA);
    TestWindow::Ptr b = addWindow(channelB);
    tkd_wnd_setLink(a->id(), &link);
    UiThread uiA(a.get(), channelA);

    // These are sent on the window object itself, with no other window as sender, and arrive as
    // codes 8 and 10 with an empty payload.
    a->sendRequest(0, TKD::UxWindow::kTokenRefreshStarted, 0, "");
    a->sendRequest(0, TKD::UxWindow::kTokenUpdated, 0, "");
    Str answer("yes");
    tkd_wnd_sendResponse(9, a->id(), answer.s.handle);
    app.runMain();
    // The two requests and the response were posted before the main thread ran, so one wake-up
    // covers all three.
    ASSERT_TRUE(uiA.waitHandled(1));
    auto seen = requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].code, 8u);
    EXPECT_EQ(seen[1].code, 10u);
    EXPECT_EQ(seen[0].payload, "");
    for (const Seen& s : seen) EXPECT_EQ(s.thread, uiA.id());
    // Taken after requests() has returned, because that method locks the same mutex and would
    // block if it were already held.
    std::lock_guard<std::mutex> lock(g_mutex);
    ASSERT_EQ(g_responses.size(), 1u);
    EXPECT_EQ(g_responses[0].requestId, 9u);
    EXPECT_EQ(g_responses[0].payload, "yes");
    EXPECT_EQ(g_responses[0].thread, uiA.id());
}

TEST_F(QueueAndWindows, ShowWithBringToFrontRunsOnMainAndTellsTheUiShowTwice)
{
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    tkd_wnd_setLink(w->id(), &link);
    // The 1 asks for bring to front. It adds a second "show" message to the one for showing, hence
    // three messages with the hide.
    tkd_wnd_show(w->id(), 1);
    tkd_wnd_hide(w->id());
    tkd_wnd_move(w->id(), 3, -4);
    EXPECT_EQ(w->shows, 0) << "nothing before the main thread runs";
    app.runMain();
    EXPECT_EQ(w->shows, 1);
    EXPECT_EQ(w->fronts, 1);
    EXPECT_EQ(w->hides, 1);
    EXPECT_EQ(w->movedX, 3);
    EXPECT_EQ(w->movedY, -4);
    // The main-thread run has put the messages in the window's queue; with no UI thread here, this
    // call delivers them.
    tkd_runAll(tkd_getQueue(TKD::handleOf<tkd_window>(w.get())));
    auto seen = requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].payload, "show");
    EXPECT_EQ(seen[1].payload, "show");
    EXPECT_EQ(seen[2].payload, "hide");
    for (const Seen& s : seen) EXPECT_EQ(s.code, 0u);
}

TEST_F(QueueAndWindows, UnknownWindowIdsAreLoggedAndDeliverNothing)
{
    Str payload("x");
    tkd_wnd_sendRequest(1, 3, 1, 9999, payload.s.handle);
    tkd_wnd_sendResponse(1, 9999, payload.s.handle);
    tkd_wnd_setLink(9999, &link);
    // Each export logs its own message for the missing window, and none may leave a task on the
    // main thread.
    tkd_wnd_show(9999, 0);
    EXPECT_EQ(tkd_getWindow(9999), nullptr);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Window 9999 not found for IPC call 3"));
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Window 9999 not found for response 1"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "TKD:: window 9999 not found for show"));
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "TKD:: failed get window 9999"));
    EXPECT_EQ(app.pendingMain(), 0u);
}

TEST_F(QueueAndWindows, NothingIsDeliveredAfterTheStopBegan)
{
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    tkd_wnd_setLink(w->id(), &link);
    // Both calls are made while the app still runs, so it is their delivery that the stop has to
    // prevent.
    w->sendRequest(0, TKD::UxWindow::kTokenRevoked, 0, "");
    tkd_wnd_show(w->id(), 0);
    TKE::Application::setRunningForTests(false);
    app.runMain();
    // Drains by hand, which shows that the queued request is dropped even when its queue is run,
    // not merely that no wake-up came.
    tkd_runAll(tkd_getQueue(TKD::handleOf<tkd_window>(w.get())));
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(w->shows, 0);
    EXPECT_EQ(channel->wakeCount(), 0);
}

TEST_F(QueueAndWindows, NullQueueAndNullWindowAreRefused)
{
    tkd_runAll(nullptr);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Fail tkd_runAll for NULL"));
    EXPECT_EQ(tkd_getQueue(nullptr), nullptr);
    // A null window must not queue a destroy task, which the count of pending tasks confirms.
    tkd_destroyWindown(nullptr);
    EXPECT_EQ(app.pendingMain(), 0u);
}

TEST_F(QueueAndWindows, DestroyThroughTheExportUnregistersOnMain)
{
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    // Drops the fixture's reference, so the count at the end is not raised by it and TearDown does
    // not destroy the window a second time.
    windows.clear();
    uint32_t id = w->id();
    auto* handle = tkd_getWindow(static_cast<int32_t>(id));
    // The handle is the address of the window object itself, not a separate wrapper.
    ASSERT_EQ(static_cast<const void*>(handle), static_cast<const void*>(w.get()));
    tkd_destroyWindown(handle);
    EXPECT_NE(TKD::UxWindow::find(id), nullptr) << "still registered until the main thread runs";
    app.runMain();
    EXPECT_EQ(TKD::UxWindow::find(id), nullptr);
    // The one reference left is the local w, which also keeps the object alive for this check.
    EXPECT_EQ(w->refCount(), 1) << "registry's and caller's references given back";
}

} // namespace
