// Window ids of a fresh process and application errors for window 1 (its own executable, so
// that no other test made a window first).
#include "UxTestSupport/UxTestApp.h"

#include <gtest/gtest.h>

using namespace UxTest;

namespace {

// Holds copies of the error's text, so the checks do not depend on how long the error object
// lives.
struct ErrorSeen {
    uint32_t type = 0;
    int32_t code = 0;
    std::string title, message;
    std::thread::id thread;
    int calls = 0;
};
// Global because the callback has no context parameter through which a test could pass its own
// object.
ErrorSeen g_error;

void onError(uint32_t type, int32_t code, tkd_error* error)
{
    tkd_EString title = tkd_err_title(error);
    tkd_EString message = tkd_err_message(error);
    g_error.type = type;
    g_error.code = code;
    g_error.title.assign(title.ptr, static_cast<size_t>(title.len));
    g_error.message.assign(message.ptr, static_cast<size_t>(message.len));
    g_error.thread = std::this_thread::get_id();
    ++g_error.calls;
}

TEST(WindowIds, CountFromOneAndAreNeverReusedErrorsReachWindowOneOnly)
{
    TKE::Application::resetRunningForTests();
    TestApp app;

    // Before window 1 exists an error goes nowhere.
    app.onError(TKE::AppError::Ptr::adopt(new TKE::AppError(1, -1, "early", "dropped")));

    // The three windows share this channel, but each gets its own queue.
    auto channel = makeRef<TestChannel>();
    channel->setEngine(&app);
    std::vector<TestWindow::Ptr> w;
    for (int i = 0; i < 3; ++i) {
        w.push_back(makeRef<TestWindow>());
        w.back()->init();
        w.back()->setQueue(makeRef<TKD::UxQueue>(channel));
    }
    EXPECT_EQ(w[0]->id(), 1u);
    EXPECT_EQ(w[1]->id(), 2u);
    EXPECT_EQ(w[2]->id(), 3u);
    // Removes the window with the highest id, the case where a count based on live windows would
    // hand out 3 again.
    w[2]->destroy();
    w.pop_back();
    auto fourth = makeRef<TestWindow>();
    fourth->init();
    EXPECT_EQ(fourth->id(), 4u) << "id 3 is not reused";
    EXPECT_EQ(TKD::UxWindow::find(3), nullptr);

    // The first two places are the request and response callbacks, left null since this test
    // listens for errors alone.
    const tkd_wnd_Link link{nullptr, nullptr, onError};
    tkd_wnd_setLink(1, &link);
    {
        // The inner scope ends the UI thread object before the windows are destroyed below.
        UiThread ui(w[0].get(), channel);
        EXPECT_EQ(g_error.calls, 0) << "the early error was dropped";
        app.onError(TKE::AppError::Ptr::adopt(new TKE::AppError(2, 404, "Not found", "No such chat")));
        app.runMain();
        // The wait comes before the reads of g_error, which has no lock of its own.
        ASSERT_TRUE(ui.waitHandled(1));
        EXPECT_EQ(g_error.calls, 1);
        EXPECT_EQ(g_error.type, 2u);
        EXPECT_EQ(g_error.code, 404);
        EXPECT_EQ(g_error.title, "Not found");
        EXPECT_EQ(g_error.message, "No such chat");
        EXPECT_EQ(g_error.thread, ui.id());
    }
    // The list now holds windows 1 and 2; window 4 is destroyed separately.
    for (auto& x : w) x->destroy();
    fourth->destroy();
}

} // namespace
