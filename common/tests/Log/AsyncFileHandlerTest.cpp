#include "Log/AsyncFileHandler.h"

#include "Exception.h"
#include "Log/AsyncThread.h"
#include "Log/Log.h"
#include "Log/Logger.h"
#include "LogTestUtil.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

using LogTest::parseLine;
using LogTest::readFile;
using LogTest::splitLines;

// Longer than any machine has been up: a pass is never "soon after" a pass that did not happen.
constexpr auto kLongerThanUptime = std::chrono::hours(24 * 365 * 50);

struct AsyncFileHandlerTest : ::testing::Test {
    LogTest::TempDir dir;
    std::unique_ptr<Log::Logger> logger = std::make_unique<Log::Logger>();

    Log::AsyncFileHandler* addFile(const std::string& path, bool truncate, uint32_t mask = 0xFFFFFFFF)
    {
        auto* h = logger->createFileHandler(path.c_str());
        h->open(path.c_str(), truncate);
        h->setMask(mask);
        logger->addHandler(h);
        logger->setRepeatSuppression(false);
        return h;
    }
    // Destroying the logger writes everything pending and ends the writer.
    void finish() { logger.reset(); }

    // The texts of the lines not logged by the writer thread itself.
    static std::vector<std::string> ownTexts(const std::string& fileText)
    {
        std::vector<std::string> out;
        for (const auto& l : splitLines(fileText)) {
            auto p = parseLine(l);
            EXPECT_TRUE(p.ok) << l;
            if (p.thread != "    ALOG") out.push_back(p.text);
        }
        return out;
    }
};

TEST_F(AsyncFileHandlerTest, NameCarriesThePath)
{
    std::string path = dir.file("n.log");
    std::unique_ptr<Log::AsyncFileHandler> h(logger->createFileHandler(path.c_str()));
    EXPECT_EQ(h->name(), "AFILE: " + path);
    EXPECT_EQ(h->mask(), 0u);
    std::unique_ptr<Log::AsyncFileHandler> none(logger->createFileHandler(nullptr));
    EXPECT_EQ(none->name(), "AFILE: ");
    EXPECT_EQ(none->id(), h->id() + 1);
}

TEST_F(AsyncFileHandlerTest, HoldsTheLockOfTheLoggerThatMadeIt)
{
    std::unique_ptr<Log::AsyncFileHandler> h(logger->createFileHandler(dir.file("l.log").c_str()));
    EXPECT_EQ(h->loggerLock(), &logger->lock());
}

TEST_F(AsyncFileHandlerTest, TruncateEmptiesAndAppendKeepsTheOldContents)
{
    struct Case {
        bool truncate;
        bool existing;
        const char* before;
    };
    int n = 0;
    for (const Case& c :
         {Case{true, true, ""}, Case{false, true, "old line\n"}, Case{true, false, ""}, Case{false, false, ""}}) {
        logger = std::make_unique<Log::Logger>();
        std::string path = dir.file(("t" + std::to_string(n++) + ".log").c_str());
        if (c.existing) LogTest::writeFile(path, "old line\n");
        addFile(path, c.truncate, Log::EVT);
        LOG_EVT("new line");
        finish();
        std::string text = readFile(path);
        ASSERT_EQ(text.rfind(c.before, 0), 0u) << text;
        EXPECT_EQ(ownTexts(text.substr(std::strlen(c.before))), std::vector<std::string>{"new line"});
    }
}

TEST_F(AsyncFileHandlerTest, FilesItCreatesAreTheUsersAlone)
{
    // With no umask, the mode is the one the handler asks for.
    mode_t saved = ::umask(0);
    std::string truncated = dir.file("t.log");
    std::string appended = dir.file("a.log");
    addFile(truncated, true, Log::EVT);
    addFile(appended, false, Log::EVT);
    LOG_EVT("line");
    // A rotation: the reopen creates the path again.
    ASSERT_EQ(std::rename(truncated.c_str(), dir.file("t.log.1").c_str()), 0);
    logger->flushHandlers();
    finish();
    ::umask(saved);
    for (const std::string& path : {truncated, appended, dir.file("t.log.1")}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
    }
}

// Threads of this process that the kernel knows by the name.
int tasksNamed(const std::string& name)
{
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        if (readFile(task.path().string() + "/comm") == name + "\n") ++n;
    return n;
}

// A joined thread's task can stay listed for a moment after the join returns (the kernel wakes the
// joiner before it takes the task down), so its going is waited for.
TEST_F(AsyncFileHandlerTest, WriterThreadIsNamedForTheOS)
{
    EXPECT_TRUE(TestSupport::waitFor([] { return tasksNamed("ALOG") == 0; })) << "an earlier writer is gone";
    addFile(dir.file("w.log"), true);
    EXPECT_EQ(tasksNamed("ALOG"), 1);
    finish();
    EXPECT_TRUE(TestSupport::waitFor([] { return tasksNamed("ALOG") == 0; })) << tasksNamed("ALOG");
}

TEST_F(AsyncFileHandlerTest, OpenFailureThrowsWithThePath)
{
    std::string path = dir.file("missing-dir/x.log");
    auto* h = logger->createFileHandler(path.c_str());
    try {
        h->open(path.c_str(), false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Can't open log file '" + path + "'");
    }
    h->release();
}

TEST_F(AsyncFileHandlerTest, FlushHandlersReopensTheFile)
{
    std::string path = dir.file("app.log");
    std::string rotated = dir.file("app.log.1");
    addFile(path, true, Log::EVT);
    LOG_EVT("before rotation");
    ASSERT_EQ(std::rename(path.c_str(), rotated.c_str()), 0);
    logger->flushHandlers();
    finish();
    // The pending line went to the file that was open; the reopen created the path again, empty.
    EXPECT_EQ(ownTexts(readFile(rotated)), std::vector<std::string>{"before rotation"});
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(readFile(path), "");
}

// A gather time longer than the machine has been up: the writer's first pass still writes at once
// (it has no pass before it to be soon after). Every pass after it gathers: only a warning, a
// reopen or the stop lets it write before then, and it writes what it gathered first.
TEST_F(AsyncFileHandlerTest, GatheredLinesGoOutWithTheNextWarningOrReopenOrAtTheStop)
{
    std::string path = dir.file("gather.log");
    addFile(path, true);
    logger->setWriterGather(kLongerThanUptime);
    // The first pass wrote the writer's own start line; the next one gathers after it.
    ASSERT_TRUE(TestSupport::waitFor([&] { return readFile(path).find("Started") != std::string::npos; }));
    auto written = [&](const char* text) {
        return [&path, text] {
            const auto texts = ownTexts(readFile(path));
            return !texts.empty() && texts.back() == text;
        };
    };
    LOG_DBG("one");
    ASSERT_TRUE(TestSupport::waitFor(written("one")));
    LOG_DBG("two");
    LOG_WRN("three");
    ASSERT_TRUE(TestSupport::waitFor(written("three")));
    LOG_INF("four");
    LOG_FLT("five");
    ASSERT_TRUE(TestSupport::waitFor(written("five")));
    LOG_DBG("six");
    logger->flushHandlers();
    ASSERT_TRUE(TestSupport::waitFor(written("six")));
    LOG_DBG("seven");
    finish();
    EXPECT_EQ(ownTexts(readFile(path)),
              (std::vector<std::string>{"one", "two", "three", "four", "five", "six", "seven"}));
}

// A crash signal's handler writes the gathered lines itself, once; with the logger lock taken by
// another thread it writes nothing and leaves them to the writer.
TEST_F(AsyncFileHandlerTest, ACrashWritesTheGatheredLinesAtOnceWhenTheLoggerLockIsFree)
{
    std::string path = dir.file("crash.log");
    addFile(path, true);
    logger->setWriterGather(kLongerThanUptime);
    ASSERT_TRUE(TestSupport::waitFor([&] { return readFile(path).find("Started") != std::string::npos; }));
    LOG_DBG("one");
    ASSERT_TRUE(TestSupport::waitFor([&] { return ownTexts(readFile(path)) == std::vector<std::string>{"one"}; }));
    LOG_DBG("two");
    LOG_INF("three");
    {
        std::lock_guard<std::mutex> held(logger->lock());
        std::thread([] { Log::Logger::writePendingOnCrash(); }).join();
    }
    EXPECT_EQ(ownTexts(readFile(path)), std::vector<std::string>{"one"}) << "the lock was held";
    Log::Logger::writePendingOnCrash();
    EXPECT_EQ(ownTexts(readFile(path)), (std::vector<std::string>{"one", "two", "three"}));
    LOG_DBG("four");
    finish();
    EXPECT_EQ(ownTexts(readFile(path)), (std::vector<std::string>{"one", "two", "three", "four"}));
    Log::Logger::writePendingOnCrash();
}

TEST_F(AsyncFileHandlerTest, ReopenAppendsToTheExistingFile)
{
    std::string path = dir.file("app.log");
    auto* h = addFile(path, true, Log::EVT);
    LOG_EVT("one");
    finish(); // the handler was released with the logger
    (void)h;
    logger = std::make_unique<Log::Logger>();
    std::unique_ptr<Log::AsyncFileHandler> again(logger->createFileHandler(path.c_str()));
    again->open(path.c_str(), false);
    again->reopen();
    std::string two;
    Log::formatLine(two, Log::EVT, __FILE__, __LINE__, "two");
    again->writeData(two);
    EXPECT_EQ(ownTexts(readFile(path)), (std::vector<std::string>{"one", "two"}));
}

TEST_F(AsyncFileHandlerTest, OnlyTheFirstAsyncHandlerStartsTheWriter)
{
    std::string a = dir.file("a.log");
    std::string b = dir.file("b.log");
    addFile(a, true);
    addFile(b, true);
    LOG_INF("both");
    finish();
    auto started = [](const std::string& text) {
        int n = 0;
        for (const auto& l : splitLines(text)) {
            auto p = parseLine(l);
            if (p.text == "Started") {
                ++n;
                EXPECT_EQ(p.thread, "    ALOG");
                EXPECT_EQ(p.level, "INF");
                EXPECT_EQ(p.source.rfind("AsyncThread.:", 0), 0u) << p.source;
            }
        }
        return n;
    };
    EXPECT_EQ(started(readFile(a)), 1);
    EXPECT_EQ(started(readFile(b)), 0);
    EXPECT_EQ(ownTexts(readFile(b)), std::vector<std::string>{"both"});
}

TEST_F(AsyncFileHandlerTest, NamedThreadsLoseNothingAndKeepTheirOrder)
{
    std::string before = LogTest::localStampNow();
    std::string path = dir.file("threads.log");
    addFile(path, true);
    Log::Logger::setThreadName("MAIN");
    constexpr int kThreads = 6;
    constexpr int kLines = 3000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            Log::Logger::setThreadName(("WORKER-" + std::to_string(t)).c_str());
            for (int i = 0; i < kLines; ++i) {
                if (i % 3 == 0) {
                    LOG_WRN("w%d line %d", t, i);
                } else if (i % 3 == 1) {
                    LOG_DG2("w%d line %d", t, i);
                } else {
                    TK_LOG(0x80, "w%d line %d", t, i);
                }
            }
        });
    }
    LOG_INF("main line");
    for (auto& th : threads) th.join();
    finish();
    std::string after = LogTest::localStampNow();

    std::map<std::string, int> next;
    std::string lastStamp;
    int mainLines = 0;
    for (const auto& l : splitLines(readFile(path))) {
        auto p = parseLine(l);
        ASSERT_TRUE(p.ok) << l;
        EXPECT_LE(before, p.stamp);
        EXPECT_LE(p.stamp, after);
        // One total order: time stamps never go back.
        EXPECT_LE(lastStamp, p.stamp);
        lastStamp = p.stamp;
        if (p.thread == "    MAIN") {
            EXPECT_EQ(p.text, "main line");
            ++mainLines;
            continue;
        }
        if (p.thread.rfind("WORKER-", 0) != 0) continue; // the writer's own lines
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(p.text.c_str(), "w%d line %d", &t, &i), 2) << l;
        EXPECT_EQ(p.thread, "WORKER-" + std::to_string(t));
        EXPECT_EQ(i, next[p.thread]++) << l;
        const char* level = i % 3 == 0 ? "WRN" : i % 3 == 1 ? "DG2" : "128";
        EXPECT_EQ(p.level, level);
        EXPECT_EQ(p.source.rfind("AsyncFileHa:", 0), 0u) << p.source;
    }
    EXPECT_EQ(mainLines, 1);
    ASSERT_EQ(next.size(), static_cast<size_t>(kThreads));
    for (const auto& [name, count] : next) EXPECT_EQ(count, kLines) << name;
}

TEST_F(AsyncFileHandlerTest, AWriteThatStoresNothingIsReportedAndCountedInTheFile)
{
    // Driven directly on this thread: /dev/full refuses every write.
    logger.reset();
    std::mutex lock;
    Log::AsyncThread thread(&lock);
    Log::AsyncFileHandler h(&lock, &thread, "/dev/full");
    h.open("/dev/full", false);
    testing::internal::CaptureStderr();
    h.writeData("lost one\nlost two\n");
    h.writeData("lost three\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Failed write logs to '/dev/full'"), std::string::npos) << err;
    EXPECT_EQ(splitLines(err).size(), 1u) << err; // once per failure run

    std::string path = dir.file("recovered.log");
    h.open(path.c_str(), true);
    h.writeData("next\n");
    h.writeData("later\n");
    auto lines = splitLines(readFile(path));
    ASSERT_EQ(lines.size(), 3u);
    auto p = parseLine(lines[0]);
    ASSERT_TRUE(p.ok) << lines[0];
    EXPECT_EQ(p.level, "PNC");
    EXPECT_EQ(p.text, "Log file write failed, 3 lines dropped");
    EXPECT_EQ(lines[1], "next");
    EXPECT_EQ(lines[2], "later");
}

TEST_F(AsyncFileHandlerTest, AFailedReopenLosesLinesUntilAReopenWorks)
{
    // Driven directly on this thread, as the writer would.
    logger.reset();
    std::mutex lock;
    Log::AsyncThread thread(&lock);
    std::string sub = dir.file("sub");
    std::filesystem::create_directory(sub);
    std::string path = sub + "/app.log";
    Log::AsyncFileHandler h(&lock, &thread, path.c_str());
    h.open(path.c_str(), true);
    h.writeData("one\n");
    std::filesystem::remove_all(sub);
    try {
        h.reopen();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Can't open log file '" + path + "'");
    }
    testing::internal::CaptureStderr();
    h.writeData("while closed\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed write logs"), std::string::npos);
    std::filesystem::create_directory(sub);
    h.reopen();
    h.writeData("two\n");
    auto lines = splitLines(readFile(path));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parseLine(lines[0]).text, "Log file write failed, 1 lines dropped");
    EXPECT_EQ(lines[1], "two");
}

} // namespace
