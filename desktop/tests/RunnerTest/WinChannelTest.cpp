/*
 * Runs a `WinChannel` against a UI-side method channel in one thread, with both messengers posting
 * to a queue the test drains itself. UI requests travel through `call` to the channel and come out
 * as lines in `Calls::log`; notifications go the other way and are gathered in `received`. Nothing
 * is delivered until `pump` runs, which lets the tests see that sending only queues. The last test
 * does without the fixture and looks at what the channel logs when it is destroyed.
 */
#include "Channel/QueuedMessenger.h"
#include "Log/Log.h"
#include "TestSupport/LogCapture.h"
#include "WinChannel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>

namespace {

struct Calls : WinChannel::Windows {
    std::vector<std::string> log;
    // The answer given to the channel for hide and close; false plays a window id that nobody
    // knows.
    bool known = true;
    bool hideWindow(uint32_t id) override
    {
        log.push_back("hide " + std::to_string(id));
        return known;
    }
    bool closeWindow(uint32_t id) override
    {
        log.push_back("close " + std::to_string(id));
        return known;
    }
    void createWindow(const std::string& name, const std::string& params) override
    {
        log.push_back("create [" + name + "] [" + params + "]");
    }
};

// Both sides on one plain task queue.
class ChannelPair : public ::testing::Test {
protected:
    // The two messengers are joined and the UI's handler is in place before `init` opens the
    // channel, so no message can find its other end missing.
    ChannelPair()
    {
        Channel::QueuedMessenger::connect(host, ui);
        uiChannel.setHandler([this](const Channel::MethodCall& call) {
            received.push_back(call);
            return Channel::Reply::success();
        });
        channel.init(host);
    }
    // A channel that was opened and is destroyed without `close` logs a panic line, as
    // `WinChannelEnd` checks.
    ~ChannelPair() override { channel.close(); }
    void pump()
    {
        // A task may post further tasks, such as the reply to a request, so the loop runs until
        // the queue is empty. Each task is taken off the queue before it runs, since a post
        // changes the queue.
        while (!tasks.empty()) {
            auto t = std::move(tasks.front());
            tasks.pop_front();
            t();
        }
    }
    Channel::Reply call(const std::string& method, Channel::Value args = {})
    {
        // Starts as an error, so a request that is never answered cannot pass for a success.
        Channel::Reply reply = Channel::Reply::error("none");
        uiChannel.invoke(method, std::move(args), [&](const Channel::Reply& r) { reply = r; });
        pump();
        return reply;
    }

    // The order of these members matters: the messengers are built from `poster`, which pushes
    // into `tasks`, and `uiChannel` is built on `ui`. Each must exist before its user and be
    // destroyed after it.
    std::deque<Channel::QueuedMessenger::Task> tasks;
    Channel::QueuedMessenger::Poster poster = [this](Channel::QueuedMessenger::Task t) {
        tasks.push_back(std::move(t));
    };
    Channel::QueuedMessenger host{poster};
    Channel::QueuedMessenger ui{poster};
    Channel::MethodChannel uiChannel{ui, "tallik"};
    Calls windows;
    WinChannel channel{5, windows};
    std::vector<Channel::MethodCall> received;
};

Channel::Value map(std::vector<std::pair<std::string, Channel::Value>> entries)
{
    Channel::Map m;
    for (auto& [k, v] : entries) m.push_back({Channel::Value(k), v});
    return Channel::Value(std::move(m));
}

} // namespace

TEST_F(ChannelPair, RequestsOfTheUiActOnTheChannelsWindow)
{
    // A missing or non-text field of `createWindow` arrives as an empty text, so the name 3 gives
    // "create [] []". Arguments that are no map create no window, yet still get success. Method
    // names are matched with their case: "HideWindow" is not implemented.
    const struct {
        const char* method;
        Channel::Value args;
        Channel::Reply::Kind reply;
        std::vector<std::string> calls;
    } cases[] = {
        {"hideWindow", {}, Channel::Reply::Kind::Success, {"hide 5"}},
        {"closeWindow", {}, Channel::Reply::Kind::Success, {"close 5"}},
        {"createWindow",
         map({{"name", "conf"}, {"params", "{\"id\":7}"}}),
         Channel::Reply::Kind::Success,
         {"create [conf] [{\"id\":7}]"}},
        {"createWindow", map({{"params", "p"}}), Channel::Reply::Kind::Success, {"create [] [p]"}},
        {"createWindow",
         map({{"name", int32_t(3)}, {"params", Channel::Value()}}),
         Channel::Reply::Kind::Success,
         {"create [] []"}},
        {"createWindow", {}, Channel::Reply::Kind::Success, {}},
        {"createWindow", Channel::Value(Channel::List{"conf"}), Channel::Reply::Kind::Success, {}},
        {"HideWindow", {}, Channel::Reply::Kind::NotImplemented, {}},
        {"openUrl", "x", Channel::Reply::Kind::NotImplemented, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // The log is shared by all cases, so it is emptied before each one.
        windows.log.clear();
        EXPECT_EQ(call(c.method, c.args).kind, c.reply);
        EXPECT_EQ(windows.log, c.calls);
    }
}

TEST_F(ChannelPair, AWindowNotFoundStillGetsSuccess)
{
    TestSupport::LogCapture log;
    // The UI is told success either way; only the log shows the failure, and the lines of a normal
    // hide or close must not appear.
    windows.known = false;
    EXPECT_EQ(call("hideWindow").kind, Channel::Reply::Kind::Success);
    EXPECT_EQ(call("closeWindow").kind, Channel::Reply::Kind::Success);
    EXPECT_TRUE(log.has(Log::PNC, "Window 5 not found fro hide"));
    EXPECT_TRUE(log.has(Log::PNC, "Window 5 not found for close"));
    EXPECT_FALSE(log.has(Log::EVT, "Hide window 5 ..."));
    EXPECT_FALSE(log.has(Log::EVT, "Close window 5 ..."));
}

TEST_F(ChannelPair, NotificationsReachTheUiInOrderAndAreDroppedOnceClosed)
{
    channel.wakeUp();
    channel.sendCloseWindow();
    channel.sendDropFile("/tmp/a b.txt");
    EXPECT_TRUE(received.empty()); // queued, not called in the sender's stack
    pump();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].method, "wakeUpQueue");
    EXPECT_TRUE(received[0].args.isNull());
    EXPECT_EQ(received[1].method, "onCloseWindow");
    EXPECT_EQ(received[2].method, "onDropFile");
    EXPECT_EQ(received[2].args, Channel::Value("/tmp/a b.txt"));

    channel.close();
    channel.wakeUp();
    pump();
    EXPECT_EQ(received.size(), 3u);
    EXPECT_FALSE(channel.isOpen());
}

TEST(WinChannelEnd, AChannelNeverClosedLogsItsEngineAndChannelOnce)
{
    // Delivery does not matter here, so posted tasks are thrown away.
    Channel::QueuedMessenger::Poster drop = [](Channel::QueuedMessenger::Task) {};
    Channel::QueuedMessenger host{drop};
    Calls windows;
    // Only a channel that was opened and not closed logs a line; one that never opened has nothing
    // to report.
    const struct {
        bool open;
        bool close;
        size_t lines;
    } cases[] = {{false, false, 0}, {true, true, 0}, {true, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << c.close);
        TestSupport::LogCapture log;
        std::string expected;
        {
            // The inner scope ends the channel while `log` still captures, because the line comes
            // from its destructor.
            WinChannel channel{4, windows};
            if (c.open) channel.init(host);
            if (c.close) channel.close();
            char text[128];
            // The expected text stops before the channel's own address, which the test cannot
            // know.
            std::snprintf(text, sizeof text, "WinChannel::~WinChannel() with %p engine and ",
                          static_cast<void*>(&host));
            expected = text;
        }
        EXPECT_EQ(log.count(Log::PNC, expected), c.lines);
    }
}
