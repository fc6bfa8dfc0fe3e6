/*
 * Exercises a log writer thread from outside: the test plays the logger, queues lines through
 * handlers under a shared lock, wakes the writer and checks what reached the handlers.
 * GatedHandler records each block in a GateLog before it waits at the gate, so a test can hold the
 * writer inside one write, pile up more lines and see how they are batched, capped and ordered.
 * Handlers and thread share one lock, and the thread must be stopped before any handler it may
 * still call is destroyed. Further cases cover exceptions from a write, the writer's priority, and
 * repeated or refused stops.
 */
#include "Log/AsyncThread.h"

#include "Exception.h"
#include "Log/AsyncHandler.h"
#include "Log/Levels.h"
#include "LogTestUtil.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>

#include <sys/resource.h>

namespace {

using LogTest::GatedHandler;
using LogTest::GateLog;

// A writer thread with its own "logger lock"; the test plays the logger.
struct AsyncThreadTest : ::testing::Test {
    std::mutex loggerLock;
    Log::AsyncThread thread{&loggerLock};
    GateLog gate;
    // Members are destroyed in reverse order, so the handlers go before the thread that calls
    // them. That is why TearDown has to stop the thread first.
    std::vector<std::unique_ptr<GatedHandler>> handlers;

    GatedHandler* addHandler(size_t maxPending = Log::AsyncHandler::kDefaultMaxPending)
    {
        // The tag is the list size before the insertion, so a handler's tag equals its index in
        // handlers; the order test relies on this.
        handlers.push_back(std::make_unique<GatedHandler>(gate, static_cast<int>(handlers.size()), &loggerLock, &thread,
                                                          maxPending));
        return handlers.back().get();
    }
    void log(Log::AsyncHandler* h, const std::string& text)
    {
        {
            // The lock covers the write alone and is released before wakeIfDue, the calling
            // pattern the tests here follow.
            std::lock_guard<std::mutex> lock(loggerLock);
            h->write(Log::INF, __FILE__, __LINE__, text);
        }
        thread.wakeIfDue();
    }
    void TearDown() override
    {
        // The gate opens first: a failed assertion can leave the writer held in writeData, and
        // stop() would then wait for it without end.
        gate.setOpen(true);
        thread.stop(); // before the handlers go
    }
};

std::vector<std::string> textsOf(const std::string& block)
{
    std::vector<std::string> out;
    for (const auto& l : LogTest::splitLines(block)) {
        auto p = LogTest::parseLine(l);
        // A line that does not parse stays in the result, so the comparison fails and shows the
        // offending line.
        out.push_back(p.ok ? p.text : "<bad line: " + l + ">");
    }
    return out;
}

TEST_F(AsyncThreadTest, LinesLoggedDuringAWriteGoTogetherInTheNextWrite)
{
    auto* h = addHandler();
    thread.start();
    gate.setOpen(false);
    log(h, "first");
    // Waits until the writer sits inside the first write. Without this, some of the 1000 lines
    // could still join the first block.
    ASSERT_TRUE(gate.waitFor([&] { return gate.blocked == 1; }));
    std::vector<std::string> expect;
    for (int i = 0; i < 1000; ++i) {
        expect.push_back("line " + std::to_string(i));
        log(h, expect.back());
    }
    gate.setOpen(true);
    // With the second block recorded and no write left at the gate, nothing more is queued, so
    // gate.writes can be read below without its mutex.
    ASSERT_TRUE(gate.waitFor([&] { return gate.writes.size() == 2 && gate.blocked == 0; }));
    EXPECT_EQ(textsOf(gate.writes[0].second), std::vector<std::string>{"first"});
    EXPECT_EQ(textsOf(gate.writes[1].second), expect);
}

// A handler's own format() is for other callers; what it queues is the standard line.
class OwnFormatHandler : public GatedHandler {
public:
    using GatedHandler::GatedHandler;
    // The text lacks the standard layout, so if it ever reached the queue, textsOf would return it
    // as a bad line.
    void format(std::string& out, uint32_t, const char*, int, Utils::StrSlice) override { out += "own format\n"; }
};

TEST_F(AsyncThreadTest, QueuedLinesAreStandardLinesWhateverTheHandlersFormat)
{
    // This handler is local to the test and gone before TearDown runs, so the test must stop the
    // thread itself.
    OwnFormatHandler h(gate, 0, &loggerLock, &thread);
    thread.start();
    log(&h, "plain");
    ASSERT_TRUE(gate.waitFor([&] { return gate.writes.size() == 1 && gate.blocked == 0; }));
    EXPECT_EQ(textsOf(gate.writes[0].second), std::vector<std::string>{"plain"});
    thread.stop(); // before the handler goes
}

TEST_F(AsyncThreadTest, PendingTextIsCappedAndDropsAreReported)
{
    // The layout takes 61 bytes before the text with an 8-column thread field, so a line here is
    // about 70 bytes and roughly 60 of the 1000 fit the cap.
    const size_t cap = 4096;
    auto* h = addHandler(cap);
    thread.start();
    gate.setOpen(false);
    log(h, "first");
    ASSERT_TRUE(gate.waitFor([&] { return gate.blocked == 1; }));
    for (int i = 0; i < 1000; ++i) log(h, "line " + std::to_string(i));
    gate.setOpen(true);
    ASSERT_TRUE(gate.waitFor([&] { return gate.writes.size() == 2 && gate.blocked == 0; }));

    const std::string& block = gate.writes[1].second;
    auto texts = textsOf(block);
    ASSERT_GE(texts.size(), 2u);
    // Kept lines are the first ones, in order, just past the cap; then one line with the count.
    size_t kept = texts.size() - 1;
    for (size_t i = 0; i < kept; ++i) EXPECT_EQ(texts[i], "line " + std::to_string(i));
    // For example, with 60 lines kept the report must say 940 lines dropped.
    EXPECT_EQ(texts.back(), "Log writer fell behind, " + std::to_string(1000 - kept) + " lines dropped");
    EXPECT_GE(block.size(), cap);
    // The line that crosses the cap adds about 70 bytes and the report about 100, which the spare
    // 256 cover.
    EXPECT_LT(block.size(), cap + 256);

    // The count starts again from zero, and lines flow normally afterwards.
    log(h, "after");
    ASSERT_TRUE(gate.waitFor([&] { return gate.writes.size() == 3 && gate.blocked == 0; }));
    EXPECT_EQ(textsOf(gate.writes[2].second), std::vector<std::string>{"after"});
}

TEST_F(AsyncThreadTest, FlushWithNothingPendingReopensAndWritesNothing)
{
    auto* h = addHandler();
    thread.start();
    {
        std::lock_guard<std::mutex> lock(loggerLock);
        // Like write, flush is called with the lock held. No text is queued, so the writer should
        // call reopen once and writeData not at all.
        h->flush();
    }
    thread.wakeIfDue();
    ASSERT_TRUE(gate.waitFor([&] { return gate.reopens.size() == 1; }));
    // Joining the writer first means that a late write would already be in the log, and that the
    // vectors can be read without the lock.
    thread.stop();
    EXPECT_TRUE(gate.writes.empty());
    EXPECT_EQ(gate.reopens, std::vector<int>{0});
}

TEST_F(AsyncThreadTest, QueueKeepsOrderWhileGrowingAcrossTheWrap)
{
    // The first handler holds the writer, so all others queue up behind it: more than the
    // queue's initial 128 entries, with its head already moved.
    for (int i = 0; i < 300; ++i) addHandler();
    thread.start();
    gate.setOpen(false);
    log(handlers[0].get(), "h0");
    ASSERT_TRUE(gate.waitFor([&] { return gate.blocked == 1; }));
    // Each handler gets a single line and so yields one block; the sequence of blocks then shows
    // the queue order of h1 to h299.
    for (size_t i = 1; i < handlers.size(); ++i) log(handlers[i].get(), "h" + std::to_string(i));
    gate.setOpen(true);
    ASSERT_TRUE(gate.waitFor([&] { return gate.writes.size() == handlers.size() && gate.blocked == 0; }));
    for (size_t i = 0; i < handlers.size(); ++i) {
        EXPECT_EQ(gate.writes[i].first, static_cast<int>(i));
        EXPECT_EQ(textsOf(gate.writes[i].second), std::vector<std::string>{"h" + std::to_string(i)});
    }
}

TEST_F(AsyncThreadTest, StopWritesWhatIsPendingAndIsHarmlessTwice)
{
    auto* h = addHandler();
    thread.stop(); // never started: nothing happens
    thread.start();
    for (int i = 0; i < 50; ++i) log(h, "l" + std::to_string(i));
    // There is no wait for the writer, so stop() itself has to see to it that lines still pending
    // are written.
    thread.stop();
    thread.stop();
    std::string all;
    // The gate is open, so the 50 lines may be spread over several writes; only the joined text
    // has a predictable content.
    for (const auto& w : gate.writes) all += w.second;
    auto texts = textsOf(all);
    ASSERT_EQ(texts.size(), 50u);
    EXPECT_EQ(texts.back(), "l49");
}

namespace {
// Threads of this process; the writer is the only one a test here starts.
int threads()
{
    int n = 0;
    std::error_code ec;
    // Each entry of this directory is one thread. The error code form ends the walk on a failure
    // with the count so far instead of throwing.
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}
} // namespace

TEST_F(AsyncThreadTest, AStoppedWriterIsNotStartedAgain)
{
    const int before = threads();
    thread.start();
    // A second start while the writer runs must not add another thread.
    thread.start();
    EXPECT_EQ(threads(), before + 1);
    thread.stop();
    // The join returns once the writer has cleared its id; the kernel drops its task a moment later.
    ASSERT_TRUE(TestSupport::waitFor([&] { return threads() == before; })) << "the joined writer's task stayed listed";
    // start() returns once its thread runs, so a new writer would be counted here at once.
    thread.start();
    EXPECT_EQ(threads(), before);
}

// Throws from writeData as given, once.
class ThrowingHandler : public Log::AsyncHandler {
public:
    ThrowingHandler(std::mutex* lock, Log::AsyncThread* t, std::function<void()> thrower)
        : AsyncHandler("THROW", lock, t), m_thrower(std::move(thrower))
    {}
    void writeData(const std::string& text) override
    {
        std::lock_guard<std::mutex> lk(gate.m);
        gate.writes.emplace_back(0, text);
        gate.cv.notify_all();
        // The block is recorded before the throw, so a test can count the failed write too. Only
        // the first write throws, which lets the second show that the handler still works.
        if (gate.writes.size() == 1) m_thrower();
    }
    void reopen() override {}
    GateLog gate;

private:
    std::function<void()> m_thrower;
};

TEST(AsyncThreadFailureTest, WriteFailuresArePrintedAndTheHandlerGoesOn)
{
    struct Case {
        std::function<void()> thrower;
        const char* printed;
    };
    // The first case throws an exception that carries a message; the second throws a plain int,
    // which has no message to print.
    const Case cases[] = {
        {[] { throwException("disk on fire"); }, "Failed write/reopen logs: disk on fire\n"},
        {[] { throw 42; }, "Failed write/reopen logs: UNKNOWN\n"},
    };
    for (const Case& c : cases) {
        // Each case needs its own thread, because a stopped writer does not start again.
        std::mutex lock;
        Log::AsyncThread thread(&lock);
        ThrowingHandler h(&lock, &thread, c.thrower);
        thread.start();
        testing::internal::CaptureStdout();
        {
            std::lock_guard<std::mutex> l(lock);
            h.write(Log::INF, "f.cpp", 1, "one");
        }
        thread.wakeIfDue();
        // Waiting here keeps the two lines in separate writes; if they shared a block, there would
        // be no second write to check.
        ASSERT_TRUE(h.gate.waitFor([&] { return h.gate.writes.size() == 1; }));
        {
            std::lock_guard<std::mutex> l(lock);
            h.write(Log::INF, "f.cpp", 1, "two");
        }
        thread.wakeIfDue();
        ASSERT_TRUE(h.gate.waitFor([&] { return h.gate.writes.size() == 2; }));
        // After the join nothing more can be printed, so the captured output is complete.
        thread.stop();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(textsOf(h.gate.writes[1].second), std::vector<std::string>{"two"});
    }
}

TEST_F(AsyncThreadTest, WriterRunsAtTheLowestPriority)
{
    auto* h = addHandler();
    // -1 is a valid priority as well as the error result, so errno is cleared before the call and
    // checked after it.
    errno = 0;
    const int starter = ::getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    // 100 lies outside the range of nice values, -20 to 19, so the check below also fails if the
    // callback never ran.
    std::atomic<int> writer{100};
    h->onWrite = [&] { writer = ::getpriority(PRIO_PROCESS, 0); };
    thread.start();
    log(h, "x");
    thread.stop();
    EXPECT_EQ(writer.load(), 19);
    // Only the writer thread is lowered.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), starter);
}

TEST_F(AsyncThreadTest, StopOnTheWriterThreadIsRefused)
{
    auto* h = addHandler();
    std::string refused;
    // Runs on the writer thread, which cannot join itself. The exception is caught here, so it
    // does not count as a failed write.
    h->onWrite = [&] {
        try {
            thread.stop();
        } catch (const Exception& e) {
            refused = e.what();
        }
    };
    thread.start();
    log(h, "x");
    // The refused call must leave the thread stoppable. This join also makes it safe to read the
    // string that the writer thread set.
    thread.stop();
    EXPECT_FALSE(refused.empty());
}

} // namespace
