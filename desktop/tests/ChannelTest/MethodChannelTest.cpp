/*
 * Runs two MethodChannels over a connected pair of messengers and checks that calls and replies
 * move only when the test takes tasks off the shared queue. Invoking posts a task; running it
 * calls the other side's handler, whose reply reaches the caller's callback during the same
 * draining.
 */
#include "Channel/MethodChannel.h"

#include "Channel/Codec.h"
#include "Channel/QueuedMessenger.h"

#include <gtest/gtest.h>

#include <deque>

using namespace Channel;

namespace {

// Two messenger sides whose posted tasks wait in one queue until the test runs them.
class ChannelPair : public ::testing::Test {
protected:
    void SetUp() override { QueuedMessenger::connect(host, ui); }
    // Runs tasks until none is left, those queued meanwhile included, and returns how many ran.
    // Each is taken off before it runs, as it may push more.
    size_t drain()
    {
        size_t n = 0;
        while (!tasks.empty()) {
            auto t = std::move(tasks.front());
            tasks.pop_front();
            t();
            ++n;
        }
        return n;
    }

    // Declared ahead of the messengers, so it is destroyed after them and their post functions
    // have a queue to push to throughout.
    std::deque<QueuedMessenger::Task> tasks;
    QueuedMessenger host{[this](QueuedMessenger::Task t) { tasks.push_back(std::move(t)); }};
    QueuedMessenger ui{[this](QueuedMessenger::Task t) { tasks.push_back(std::move(t)); }};
};

} // namespace

TEST_F(ChannelPair, CallsAndRepliesArriveOnlyThroughTheQueue)
{
    MethodChannel hostSide(host, "tallik");
    MethodChannel uiSide(ui, "tallik");
    std::vector<std::string> seen;
    uiSide.setHandler([&](const MethodCall& c) {
        seen.push_back(c.method);
        return c.method == "wakeUpQueue" ? Reply::success() : Reply::notImplemented();
    });
    std::vector<Reply::Kind> replies;
    hostSide.invoke("wakeUpQueue", {}, [&](const Reply& r) { replies.push_back(r.kind); });
    hostSide.invoke("noSuchMethod", {}, [&](const Reply& r) { replies.push_back(r.kind); });
    // Sent without a callback, so the handler's NotImplemented answer shows up nowhere and replies
    // ends with two entries.
    hostSide.invoke("onDropFile", Value("/tmp/a b.txt"));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(replies.empty());
    drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"wakeUpQueue", "noSuchMethod", "onDropFile"}));
    EXPECT_EQ(replies, (std::vector<Reply::Kind>{Reply::Kind::Success, Reply::Kind::NotImplemented}));
}

TEST_F(ChannelPair, HandlerSendingFromItsCallIsQueuedToo)
{
    MethodChannel hostSide(host, "tallik");
    MethodChannel uiSide(ui, "tallik");
    int depth = 0, maxDepth = 0, hides = 0;
    hostSide.setHandler([&](const MethodCall& c) {
        if (c.method == "hideWindow") ++hides;
        return Reply::success();
    });
    uiSide.setHandler([&](const MethodCall&) {
        ++depth;
        // Would reach 2 if a send ran this handler again before it returned.
        maxDepth = std::max(maxDepth, depth);
        uiSide.invoke("hideWindow");
        // Each call causes another, so the queue does not run empty; the test takes three steps
        // because drain() would not return.
        hostSide.invoke("wakeUpQueue");
        --depth;
        return Reply::success();
    });
    hostSide.invoke("wakeUpQueue");
    // Each step delivers one call; the handler's own sends never run inside it.
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(tasks.empty());
        auto t = std::move(tasks.front());
        tasks.pop_front();
        t();
    }
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GE(hides, 1);
}

TEST_F(ChannelPair, UndecodableAndUnhandledMessagesAreNotImplemented)
{
    MethodChannel uiSide(ui, "tallik");
    std::vector<std::vector<uint8_t>> answers;
    uiSide.setHandler([](const MethodCall&) { return Reply::success(Value(true)); });
    // Posted raw so that the answer can be seen as bytes. The string claims five bytes and has
    // one; an empty answer is the encoded form of not implemented.
    host.post("tallik", {0x06, 0x05, 'x'}, [&](std::vector<uint8_t> a) { answers.push_back(std::move(a)); });
    host.post("other", Codec::encodeCall({"x", {}}), [&](std::vector<uint8_t> a) { answers.push_back(std::move(a)); });
    host.post("tallik", Codec::encodeCall({"x", {}}), [&](std::vector<uint8_t> a) { answers.push_back(std::move(a)); });
    drain();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].empty());
    EXPECT_TRUE(answers[1].empty());
    EXPECT_EQ(answers[2], Codec::encodeReply(Reply::success(Value(true))));
}

TEST_F(ChannelPair, MessagesToAGoneSideAreDropped)
{
    MethodChannel hostSide(host, "tallik");
    int calls = 0;
    {
        QueuedMessenger late([this](QueuedMessenger::Task t) { tasks.push_back(std::move(t)); });
        QueuedMessenger::connect(host, late);
        MethodChannel lateSide(late, "tallik");
        lateSide.setHandler([&](const MethodCall&) {
            ++calls;
            return Reply::success();
        });
        // The task is queued while late exists and runs after the block has destroyed it, so it
        // must notice that the receiver is gone.
        hostSide.invoke("wakeUpQueue");
    }
    drain();
    EXPECT_EQ(calls, 0);
    // With the peer gone the host queues nothing, hence zero tasks.
    hostSide.invoke("wakeUpQueue");
    EXPECT_EQ(drain(), 0u);
}
