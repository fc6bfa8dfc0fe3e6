/*
 * Checks the line that formatLine builds from one record: time stamp, thread, level, source
 * position and text. The tests either compare fixed columns or take the line apart with parseLine,
 * which does not accept the closing line feed, so that is removed first. The thread field does not
 * come from the arguments but from the calling thread, whose name is kept only while a Logger
 * exists; those tests therefore format on a new thread of their own.
 */
#include "Log/formatLine.h"

#include "Log/Levels.h"
#include "Log/Logger.h"
#include "LogTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

using LogTest::parseLine;

std::string lineOf(uint32_t level, const char* file, int line, const char* text)
{
    std::string out;
    Log::formatLine(out, level, file, line, Utils::StrSlice(text));
    return out;
}

// The 17 columns of the source field, taken from the fixed position after the level part.
std::string sourceField(const std::string& line)
{
    // The pattern is nine characters long, so the source field starts at at + 9. The 17 columns
    // are its 15 plus the closing bracket and space. Without a match the result is empty and the
    // comparison fails.
    size_t at = line.find("] [INF] [");
    return at == std::string::npos ? std::string() : line.substr(at + 9, 17);
}

TEST(formatLineTest, SourceFieldHoldsBaseNameAndLineInFifteenColumns)
{
    struct Case {
        const char* file;
        int line;
        const char* field;
    };
    // The colon and line number sit at the right and the name gets the rest, cut or padded with
    // spaces. :141 takes 4 columns and leaves 11 for the name; :1234567890 takes 11 and leaves 4.
    // A null file or a path ending in a slash leaves the name blank.
    const Case cases[] = {
        {"common/src/Utils/Buffer.cpp", 105, "Buffer.cpp :105] "}, // 10-character name
        {"src/ABCDEFGHIJKLMNOP.cpp", 141, "ABCDEFGHIJK:141] "},    // 20-character name
        {"Util.cpp", 68, "Util.cpp    :68] "},                     // 8-character name
        {"Util.cpp", 0, "Util.cpp      :] "},                      // line 0: the colon only
        {"C:\\src\\Log\\Logger.cpp", 7, "Logger.cpp   :7] "},      // backslash paths
        {"/work/main/common/src/Log/AsyncThread.cpp", 12, "AsyncThread.:12] "},
        {"ExactlyFifteen1", 3, "ExactlyFiftee:3] "},
        {"a.cpp", 1234567890, "a.cp:1234567890] "},
        {"dir/", 5, "             :5] "},
        {nullptr, 5, "             :5] "},
    };
    for (const Case& c : cases) {
        // Guards the table itself against a miscounted space.
        ASSERT_EQ(std::strlen(c.field), 17u) << c.field;
        std::string line = lineOf(Log::INF, c.file, c.line, "x");
        EXPECT_EQ(sourceField(line), c.field) << (c.file ? c.file : "(null)") << " " << c.line;
        EXPECT_EQ(line.substr(line.size() - 2), "x\n");
    }
}

TEST(formatLineTest, LevelPartHasTagOrDecimal)
{
    struct Case {
        uint32_t level;
        const char* part;
    };
    // Only a single known bit has a tag. 0x3 is written as 3 although both of its bits have one,
    // and 0x80000000 must come out as an unsigned number.
    const Case cases[] = {
        {0x1, "PNC"},
        {0x2, "FLT"},
        {0x4, "WRN"},
        {0x8, "INF"},
        {0x10, "EVT"},
        {0x10000, "DBG"},
        {0x20000, "MA1"},
        {0x40000, "IO1"},
        {0x100000, "DG2"},
        {0x200000, "MA2"},
        {0x400000, "IO2"},
        {0x1000000, "DG3"},
        {0x2000000, "MA3"},
        {0x4000000, "IO3"},
        {0x80, "128"},
        {0, "0"},
        {0x3, "3"},
        {0x20, "32"},
        {0x80000000, "2147483648"},
    };
    for (const Case& c : cases) {
        std::string line = lineOf(c.level, "f.cpp", 1, "t");
        line.pop_back();
        auto p = parseLine(line);
        ASSERT_TRUE(p.ok) << line;
        EXPECT_EQ(p.level, c.part) << std::hex << c.level;
        // The level part has no padding, so the source field moves to the right when the number is
        // longer than three digits.
        EXPECT_NE(line.find(std::string("] [") + c.part + "] [f.cpp"), std::string::npos) << line;
    }
}

TEST(formatLineTest, WholeLineHasLocalTimeThreadAndTextAsGiven)
{
    for (const char* text : {"plain text", "", "two\nlines", "100% [brackets] :colon"}) {
        // The stamps have fixed width with the largest unit first, so comparing them as strings
        // compares the times.
        std::string before = LogTest::localStampNow();
        std::string line = lineOf(Log::WRN, "x/Proc.cpp", 42, text);
        std::string after = LogTest::localStampNow();
        std::string tail = std::string(text) + "\n";
        ASSERT_GT(line.size(), tail.size());
        ASSERT_EQ(line.substr(line.size() - tail.size()), tail);
        // One text holds a line feed, which parseLine cannot read. The known text is cut off and a
        // plain x stands in for it.
        std::string head = line.substr(0, line.size() - tail.size());
        ASSERT_EQ(head.find('\n'), std::string::npos);
        auto p = parseLine(head + "x");
        ASSERT_TRUE(p.ok) << line;
        EXPECT_LE(before, p.stamp);
        EXPECT_LE(p.stamp, after);
        EXPECT_EQ(p.source, "Proc.cpp    :42");
        // These 26 columns are nine up to the source field, its 15, and the closing bracket and
        // space.
        EXPECT_EQ(head.substr(head.size() - 26), "] [WRN] [Proc.cpp    :42] ");
    }
}

std::string threadFieldOfLineFrom(std::function<void()> setup)
{
    std::string out;
    // setup must run on the thread that formats, since a name applies to its own thread. The join
    // makes out ready to read.
    std::thread t([&] {
        setup();
        Log::formatLine(out, Log::INF, "f.cpp", 1, Utils::StrSlice("t"));
    });
    t.join();
    out.pop_back();
    return parseLine(out).thread;
}

TEST(formatLineTest, ThreadFieldIsNameOrHexIdRightAlignedInEight)
{
    Log::Logger logger; // names are kept only while a logger exists
    struct Case {
        const char* name;
        const char* field;
    };
    // Eight is a minimum width: shorter names are padded on the left, and the 15-character one is
    // written in full.
    for (const Case& c : {Case{"ALOG", "    ALOG"}, Case{"MAIN", "    MAIN"}, Case{"EIGHTCHR", "EIGHTCHR"},
                          Case{"NETWORK-LOOP-12", "NETWORK-LOOP-12"}, Case{"x", "       x"}}) {
        EXPECT_EQ(threadFieldOfLineFrom([&] { Log::Logger::setThreadName(c.name); }), c.field);
    }

    // Unnamed, and named then cleared: the OS thread id in lower-case hex.
    for (bool nameFirst : {false, true}) {
        pid_t tid = 0;
        std::string field = threadFieldOfLineFrom([&] {
            if (nameFirst) Log::Logger::setThreadName("TEMP");
            if (nameFirst) Log::Logger::setThreadName("");
            // Taken inside the thread, because each round runs on a new one with its own id.
            tid = gettid();
        });
        char expect[16];
        std::snprintf(expect, sizeof(expect), "%8x", static_cast<unsigned>(tid));
        EXPECT_EQ(field, expect);
    }
}

TEST(formatLineTest, ThreadNameIsIgnoredWhileNoLoggerExists)
{
    // The test means something only if no earlier test has left a logger behind.
    ASSERT_EQ(Log::Logger::current(), nullptr);
    pid_t tid = 0;
    std::string field = threadFieldOfLineFrom([&] {
        // Nothing keeps this name, so the field falls back to the hex id, as for an unnamed
        // thread.
        Log::Logger::setThreadName("LOST");
        tid = gettid();
    });
    char expect[16];
    std::snprintf(expect, sizeof(expect), "%8x", static_cast<unsigned>(tid));
    EXPECT_EQ(field, expect);
}

} // namespace
