#pragma once
// Helpers of the log tests: temporary files, the line layout parser and test handlers.
#include "TestSupport/ReadFile.h"
#include "TestSupport/TempDir.h"
#include "Log/AsyncHandler.h"
#include "Log/Handler.h"
#include "Log/formatLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace LogTest {

constexpr auto kWaitLimit = std::chrono::seconds(20);

struct TempDir : TestSupport::TempDir {
    TempDir() : TestSupport::TempDir("tk-log-test") {}
};

using TestSupport::readFile;

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Lines without their line feeds; a text not ending in a line feed gives a last partial line.
inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// One line of the standard layout, taken apart.
struct ParsedLine {
    bool ok = false;
    std::string stamp;  // "YYYY-MM-DD hh:mm:ss.mmm"
    std::string thread; // the thread field as written, padding included
    std::string level;  // tag or decimal
    std::string source; // the 15 columns of name and line
    std::string text;
};

inline ParsedLine parseLine(const std::string& line)
{
    static const std::regex re(
        R"(^\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})\] \[( *[^ \]][^\]]*)\] \[([A-Z0-9]{3}|\d+)\] \[(.{15})\] (.*)$)");
    ParsedLine p;
    std::smatch m;
    if (!std::regex_match(line, m, re)) return p;
    p.stamp = m[1];
    p.thread = m[2];
    p.level = m[3];
    p.source = m[4];
    p.text = m[5];
    p.ok = p.thread.size() >= 8;
    return p;
}

// The local time now in the layout's form, to bracket a line's time stamp.
inline std::string localStampNow()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    localtime_r(&ts.tv_sec, &t);
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%04i-%02i-%02i %02i:%02i:%02i.%03i", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
    return buf;
}

// Keeps every record it receives, in order, with its formatted line.
class RecordingHandler : public Log::Handler {
public:
    struct Record {
        uint32_t level;
        std::string file;
        int line;
        std::string text;
    };
    explicit RecordingHandler(uint32_t mask, std::string name = "REC") : Handler(std::move(name)) { setMask(mask); }
    void write(uint32_t level, const char* file, int line, Utils::StrSlice text) override
    {
        records.push_back(Record{level, file ? file : "", line, text.str()});
        format(lines, level, file, line, text);
    }
    void flush() override { ++flushes; }
    std::vector<Record> records;
    std::string lines;
    int flushes = 0;
};

// An asynchronous handler whose writes can be held back by a gate; it notes every write and
// reopen in one order shared by all handlers of a test.
struct GateLog {
    std::mutex m;
    std::condition_variable cv;
    bool open = true;
    int blocked = 0;                                 // writes waiting at the closed gate
    std::vector<std::pair<int, std::string>> writes; // handler tag and block
    std::vector<int> reopens;

    template <class Pred>
    bool waitFor(Pred pred)
    {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, kWaitLimit, pred);
    }
    void setOpen(bool o)
    {
        std::lock_guard<std::mutex> lk(m);
        open = o;
        cv.notify_all();
    }
};

class GatedHandler : public Log::AsyncHandler {
public:
    GatedHandler(GateLog& log, int tag, std::mutex* loggerLock, Log::AsyncThread* thread,
                 size_t maxPending = kDefaultMaxPending)
        : AsyncHandler("GATE", loggerLock, thread, maxPending), m_log(log), m_tag(tag)
    {}
    void writeData(const std::string& text) override
    {
        std::unique_lock<std::mutex> lk(m_log.m);
        m_log.writes.emplace_back(m_tag, text);
        ++m_log.blocked;
        m_log.cv.notify_all();
        m_log.cv.wait(lk, [this] { return m_log.open; });
        --m_log.blocked;
        if (onWrite) {
            lk.unlock();
            onWrite();
        }
    }
    void reopen() override
    {
        std::lock_guard<std::mutex> lk(m_log.m);
        m_log.reopens.push_back(m_tag);
        m_log.cv.notify_all();
    }
    std::function<void()> onWrite;

private:
    GateLog& m_log;
    int m_tag;
};

} // namespace LogTest
