/*
 * Checks how a logger filters records by mask, folds repeated texts and passes records to its
 * handlers, largely through a RecordingHandler that keeps them in memory. The LOG macros find
 * their target through the current logger, and constructing a Logger makes it current, so what a
 * test logs lands in the handlers it added to the fixture's logger. The last tests leave the
 * fixture: one runs the process logger in a child process, because destroying any logger ends it
 * for good, and one lets several threads log while loggers are created and destroyed.
 */
#include "Log/Logger.h"

#include "Log/AsyncFileHandler.h"
#include "Log/Log.h"
#include "LogTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using LogTest::RecordingHandler;

struct LoggerTest : ::testing::Test {
    std::unique_ptr<Log::Logger> logger = std::make_unique<Log::Logger>();

    RecordingHandler* addRecorder(uint32_t mask)
    {
        auto* h = new RecordingHandler(mask);
        // From here on the handler belongs to the logger, so the returned pointer must not be
        // deleted or used after that logger has gone.
        logger->addHandler(h);
        return h;
    }
    static std::vector<std::string> texts(const RecordingHandler& h)
    {
        std::vector<std::string> out;
        for (const auto& r : h.records) out.push_back(r.text);
        return out;
    }
};

TEST_F(LoggerTest, WithoutHandlersPanicGoesToStandardOutputAndDebugDoesNot)
{
    // 0x7 is PNC, FLT and WRN (1, 2 and 4). EVT (0x10) and DBG (0x10000) lie outside it, so of the
    // three calls below only the panic is written.
    EXPECT_EQ(logger->mask(), 0x7u);
    EXPECT_EQ(Log::Logger::current(), logger.get());
    testing::internal::CaptureStdout();
    LOG_DBG("debug %d", 1);
    LOG_PNC("panic %d", 2);
    LOG_EVT("event %d", 3);
    std::string out = testing::internal::GetCapturedStdout();
    auto lines = LogTest::splitLines(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    auto p = LogTest::parseLine(lines[0]);
    ASSERT_TRUE(p.ok) << lines[0];
    EXPECT_EQ(p.level, "PNC");
    EXPECT_EQ(p.text, "panic 2");
    EXPECT_EQ(p.source.rfind("LoggerTest.c:", 0), 0u) << p.source;
}

TEST_F(LoggerTest, FirstHandlerReplacesDefaultMaskLaterOnesAreOred)
{
    addRecorder(0x10);
    // The first handler's mask takes the place of the default 0x7; a combination would give 0x17.
    // The second is then added: 0x10 | 0x8 = 0x18.
    EXPECT_EQ(logger->mask(), 0x10u);
    addRecorder(0x8);
    EXPECT_EQ(logger->mask(), 0x18u);
}

TEST_F(LoggerTest, RecordsReachEachHandlerWhoseMaskMatchesInOrder)
{
    auto* a = addRecorder(Log::WRN | Log::INF);
    // This mask is 0x88 and the other is 0xC, so INF (0x8) is the one level they share. 0x80 has
    // no tag and appears in the line as the decimal 128.
    auto* b = addRecorder(Log::INF | 0x80);
    logger->setRepeatSuppression(false);
    LOG_WRN("w");
    LOG_INF("i");
    LOG_DBG("d");
    TK_LOG(0x80, "odd %s", "level");
    EXPECT_EQ(texts(*a), (std::vector<std::string>{"w", "i"}));
    EXPECT_EQ(texts(*b), (std::vector<std::string>{"i", "odd level"}));
    ASSERT_EQ(b->records.size(), 2u);
    EXPECT_EQ(b->records[1].level, 0x80u);
    EXPECT_NE(b->lines.find("] [128] [LoggerTest.c:"), std::string::npos) << b->lines;
    // The member form tests the mask itself.
    logger->print(Log::DBG, __FILE__, __LINE__, "not %s", "written");
    logger->print(Log::WRN, "a\\b\\Some.cpp", 9, "member %d", 7);
    EXPECT_EQ(a->records.back().text, "member 7");
    EXPECT_EQ(a->records.back().line, 9);
    // The three are w, i and member 7; the DBG call before it added nothing, as its level is in
    // neither handler's mask.
    EXPECT_EQ(a->records.size(), 3u);
}

TEST_F(LoggerTest, LongTextsAreFormattedWhole)
{
    auto* h = addRecorder(Log::INF);
    // The lengths lie just below and at 1024, where an error of one for the terminating zero would
    // show, and far above it. As each text differs from the one before, none is held back as a
    // repeat.
    for (size_t n : {size_t(1022), size_t(1023), size_t(1024), size_t(5000)}) {
        std::string big(n, 'x');
        // A last character unlike the rest makes a lost or overwritten ending visible.
        big.back() = 'E';
        LOG_INF("%s", big.c_str());
        ASSERT_FALSE(h->records.empty());
        EXPECT_EQ(h->records.back().text, big) << n;
    }
}

TEST_F(LoggerTest, RepeatedRecordsAreCountedAndReported)
{
    struct Step {
        int count;
        const char* text;
        uint32_t level;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> written;
    };
    const std::string r = "The previous message repeated ";
    // Counts are cumulative and leave out the first record. 251 equal records are one written and
    // 250 repeats: reports appear at 100 and 200, and the next text brings out the remaining
    // report of 250. With 201 records the report of 200 has just been written, so the next text
    // adds none. A repeat needs both the same text and the same level.
    const Case cases[] = {
        {"101 then other", {{101, "A", Log::INF}, {1, "B", Log::INF}}, {"A", r + "100 times", "B"}},
        {"5 then other", {{5, "A", Log::INF}, {1, "B", Log::INF}}, {"A", r + "4 times", "B"}},
        {"2 then other", {{2, "A", Log::INF}, {1, "B", Log::INF}}, {"A", r + "1 times", "B"}},
        {"251 then other",
         {{251, "A", Log::INF}, {1, "B", Log::INF}},
         {"A", r + "100 times", r + "200 times", r + "250 times", "B"}},
        {"201 then other", {{201, "A", Log::INF}, {1, "B", Log::INF}}, {"A", r + "100 times", r + "200 times", "B"}},
        {"same text other level", {{1, "A", Log::INF}, {1, "A", Log::WRN}}, {"A", "A"}},
        {"repeat of empty text", {{3, "", Log::INF}, {1, "B", Log::INF}}, {"", r + "2 times", "B"}},
        {"prefix is not a repeat", {{1, "AB", Log::INF}, {1, "A", Log::INF}}, {"AB", "A"}},
        {"A B A", {{1, "A", Log::INF}, {1, "B", Log::INF}, {1, "A", Log::INF}}, {"A", "B", "A"}},
    };
    for (const Case& c : cases) {
        // A new logger per case keeps repeat counts from carrying over. It is built before the
        // assignment destroys the old one, so two exist for a moment, and the end of the old one
        // must leave the new one current for the macros below.
        logger = std::make_unique<Log::Logger>();
        auto* h = addRecorder(Log::INF | Log::WRN);
        for (const Step& s : c.steps)
            for (int i = 0; i < s.count; ++i) TK_LOG(s.level, "%s", s.text);
        EXPECT_EQ(texts(*h), c.written) << c.name;
    }
}

TEST_F(LoggerTest, RepeatReportUsesLastLevelAndTheReportingCall)
{
    auto* h = addRecorder(0xFFFFFFFF);
    for (int i = 0; i < 3; ++i) logger->log(Log::WRN, "src\\First.cpp", 10, "same");
    logger->log(Log::DBG, "src\\Second.cpp", 20, "other");
    ASSERT_EQ(h->records.size(), 3u);
    // The report is written during the second call, ahead of its own text. It keeps the level of
    // the repeated record, WRN, but takes file and line from the call that ended the run.
    EXPECT_EQ(h->records[1].text, "The previous message repeated 2 times");
    EXPECT_EQ(h->records[1].level, static_cast<uint32_t>(Log::WRN));
    EXPECT_EQ(h->records[1].file, "src\\Second.cpp");
    EXPECT_EQ(h->records[1].line, 20);
}

TEST_F(LoggerTest, SwitchingSuppressionOffWritesEveryRecord)
{
    auto* h = addRecorder(Log::INF);
    LOG_INF("A");
    LOG_INF("A");
    // One repeat is still unreported at this point. It must appear before the next record, and the
    // two later records are written although their text is the same.
    logger->setRepeatSuppression(false);
    LOG_INF("A");
    LOG_INF("A");
    EXPECT_EQ(texts(*h), (std::vector<std::string>{"A", "The previous message repeated 1 times", "A", "A"}));
}

TEST_F(LoggerTest, HandlerListAndMaskChanges)
{
    auto* a = addRecorder(0x1);
    auto* b = addRecorder(0x10);
    auto list = logger->listHandlers();
    ASSERT_EQ(list.handlers.size(), 2u);
    EXPECT_EQ(list.handlers[0].id, a->id());
    EXPECT_EQ(list.handlers[1].id, b->id());
    // Ids grow in the order in which handlers are added.
    EXPECT_GT(b->id(), a->id());
    EXPECT_EQ(list.handlers[1].mask, 0x10u);
    EXPECT_EQ(list.handlers[1].name, "REC");
    EXPECT_EQ(list.totalMask, 0x11u);

    struct Case {
        uint32_t id;
        uint32_t mask;
        bool found;
        // Old and new totals are the logger's combined mask before and after the change, not the
        // masks of the single handler.
        uint32_t oldTotal;
        uint32_t newTotal;
    };
    // The rows build on each other, so their order matters. Moving b from 0x10 to 0x8 turns 0x11
    // into 0x9, clearing a leaves 0x8, the unknown id changes nothing, and setting every bit on a
    // sets the total to the same.
    const Case cases[] = {
        {b->id(), 0x8, true, 0x11, 0x9},
        {a->id(), 0x0, true, 0x9, 0x8},
        {9999, 0xFF, false, 0x8, 0x8},
        {a->id(), 0xFFFFFFFF, true, 0x8, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        auto ch = logger->setHandlerMask(c.id, c.mask);
        EXPECT_EQ(ch.found, c.found);
        EXPECT_EQ(ch.oldMask, c.oldTotal);
        EXPECT_EQ(ch.newMask, c.newTotal);
        EXPECT_EQ(logger->mask(), c.newTotal);
    }
    // This level is 0x1000000, which is in a's full mask but not in b's 0x8.
    LOG_DG3("reaches a only");
    EXPECT_EQ(a->records.size(), 1u);
    EXPECT_TRUE(b->records.empty());

    // With no handler at all the recomputed mask is 0.
    logger = std::make_unique<Log::Logger>();
    // The total is recomputed even when the id is not found, so the default 0x7 is lost here.
    auto ch = logger->setHandlerMask(1, 0xFF);
    EXPECT_FALSE(ch.found);
    EXPECT_EQ(ch.oldMask, 0x7u);
    EXPECT_EQ(ch.newMask, 0u);
}

TEST_F(LoggerTest, FlushHandlersFlushesEveryHandler)
{
    auto* a = addRecorder(0x1);
    auto* b = addRecorder(0x2);
    // Masks play no part in flushing: both handlers are flushed on each call.
    logger->flushHandlers();
    logger->flushHandlers();
    EXPECT_EQ(a->flushes, 2);
    EXPECT_EQ(b->flushes, 2);
}

// The calling thread's name as the kernel keeps it.
std::string osThreadName()
{
    // The entry belongs to the calling thread, so this must run on the thread whose name is
    // wanted. The kernel ends the name with a line feed, which is removed below.
    std::string name = LogTest::readFile("/proc/self/task/" + std::to_string(gettid()) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

TEST_F(LoggerTest, SetThreadNameNamesTheOSThreadInFifteenBytes)
{
    struct Case {
        std::string name;
        std::string os;
    };
    // A kernel thread name holds 15 bytes and a terminating zero. In the last case eight
    // characters of two bytes make 16; a cut at 15 would split the eighth, so seven characters, or
    // 14 bytes, remain.
    const Case cases[] = {
        {"MAIN", "MAIN"},
        {"exactly-15-byte", "exactly-15-byte"},
        {"a name longer than fifteen", "a name longer t"},
        // Two-byte characters: the cut keeps whole characters only.
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
    };
    for (const Case& c : cases) {
        std::string seen;
        // A separate thread per case leaves the test thread's own name alone. The name is read
        // before the thread ends, since its entry goes with it.
        std::thread([&] {
            Log::Logger::setThreadName(c.name.c_str());
            seen = osThreadName();
        }).join();
        EXPECT_EQ(seen, c.os) << c.name;
    }
}

// Hook pair that notes its calls. attach returns a numbered heap object and detach receives that
// same pointer and frees it, so the number in an event tells which attachment ended.
struct PluginProbe {
    static inline std::vector<std::string> events;
    static inline int next = 0;
    static void* attach(Log::Logger& lg)
    {
        // The question mark would reveal a hook called with a logger whose mask is not the default
        // 0x7.
        events.push_back(lg.mask() == 0x7 ? "attach" : "attach?");
        return new int(++next);
    }
    static void detach(void* p)
    {
        int* n = static_cast<int*>(p);
        events.push_back("detach " + std::to_string(*n));
        delete n;
    }
};

TEST_F(LoggerTest, PluginHooksFollowLoggerLifetime)
{
    PluginProbe::events.clear();
    Log::Logger::setPluginHooks(&PluginProbe::attach, &PluginProbe::detach); // attaches to the live logger
    logger.reset();                                                          // detaches 1
    logger = std::make_unique<Log::Logger>();                                // attaches 2
    Log::Logger::setPluginHooks(nullptr, nullptr);                           // detaches 2
    logger.reset();
    logger = std::make_unique<Log::Logger>();
    // The list ends at detach 2: with the hooks cleared, the last logger destroyed and the last
    // one created cause no event.
    EXPECT_EQ(PluginProbe::events, (std::vector<std::string>{"attach", "detach 1", "attach", "detach 2"}));
}

// Runs in a child process: the process logger is created once, shut down for good, and its file
// holds every line logged before shutdown.
bool processLoggerLifecycle()
{
    LogTest::TempDir dir;
    std::string path = dir.file("life.log");
    Log::Logger* lg = Log::Logger::instance();
    bool ok = lg && Log::Logger::instance() == lg && Log::Logger::current() == lg;
    Log::Logger::setThreadName("MAIN");
    auto* fh = lg->createFileHandler(path.c_str());
    fh->open(path.c_str(), true);
    fh->setMask(0xFFFFFFFF);
    lg->addHandler(fh);
    lg->setRepeatSuppression(false);
    for (int i = 0; i < 2000; ++i) LOG_EVT("line %d", i);
    Log::Logger::shutdown();
    ok = ok && !Log::Logger::instance() && !Log::Logger::current();
    LOG_PNC("after shutdown");
    int next = 0;
    for (const auto& l : LogTest::splitLines(LogTest::readFile(path))) {
        auto p = LogTest::parseLine(l);
        ok = ok && p.ok;
        // MAIN is padded to eight columns. Lines of other threads need only a valid layout, while
        // this thread's lines must be numbered without gaps or changes of order.
        if (p.thread == "    MAIN") ok = ok && p.text == "line " + std::to_string(next++);
    }
    // The count also catches lines missing at the end, which the comparison in the loop cannot
    // see.
    return ok && next == 2000;
}

// No fixture: destroying any logger ends the process logger for good, so this runs in a child.
TEST(LoggerLifecycleTest, ProcessLoggerIsCreatedOnceAndShutDownForGood)
{
    // In this style the child runs the test binary anew for this one test, so it starts without
    // loggers or threads from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(processLoggerLifecycle() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// A handler its logger gives back without deleting it; it counts the records written after that.
class KeptHandler : public Log::Handler {
public:
    void write(uint32_t, const char*, int, Utils::StrSlice) override
    {
        if (m_released.load()) late.fetch_add(1);
    }
    // Only sets a flag, so the object outlives its logger. A late write then meets a live handler
    // and is counted.
    void release() override { m_released.store(true); }

    // Shared by all handlers, so one check at the end covers every logger of the run.
    static inline std::atomic<int> late{0};

private:
    std::atomic<bool> m_released{false};
};

// Threads log without pause while loggers come and go: a logger goes only once every call that
// found it current has returned. A call still inside a gone logger would read freed memory (the
// sanitized build reports it) and reach its released handler (counted here).
TEST(LoggerLifetimeTest, ALoggerGoesOnlyAfterEveryCallThatFoundItReturned)
{
    constexpr int kLoggers = 400;
    // Owns the handlers until the test ends; they must outlast both the loggers and the logging
    // threads.
    std::vector<std::unique_ptr<KeptHandler>> handlers;
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    // Longer than the stack buffer: formatted twice, a wide span between finding the logger and using it.
    const std::string text(3000, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Log::print itself, not the macro: the macro's level test reads the logger it found
            // without holding it in use.
            while (!stop.load()) {
                Log::print(Log::DBG, __FILE__, __LINE__, "%s", text.c_str());
                calls.fetch_add(1);
            }
        });
    for (int i = 0; i < kLoggers; ++i) {
        // Destroyed at the end of each round while four threads keep logging, so its end has to
        // wait for calls that are still using it.
        auto logger = std::make_unique<Log::Logger>();
        handlers.push_back(std::make_unique<KeptHandler>());
        handlers.back()->setMask(0xFFFFFFFFu);
        logger->addHandler(handlers.back().get());
        // Some calls find this logger before it goes.
        const int before = calls.load();
        while (calls.load() < before + 4) std::this_thread::yield();
    }
    stop.store(true);
    for (auto& t : threads) t.join();
    EXPECT_EQ(KeptHandler::late.load(), 0);
}

} // namespace
