#include "Media/Audio/TraceLog.h"

#include <pthread.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace Media::Audio {

namespace {

struct Entry {
    TraceSink* sink;
    TraceSeverity minimum;
};

std::mutex g_lock;
std::vector<Entry> g_sinks;
bool g_threads = false;
bool g_stderr = false;

} // namespace

void TraceLog::addSink(TraceSink* sink, TraceSeverity minimum)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_sinks.push_back({sink, minimum});
}

void TraceLog::removeSink(TraceSink* sink)
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::erase_if(g_sinks, [sink](const Entry& e) { return e.sink == sink; });
}

void TraceLog::setLogThreads(bool on)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_threads = on;
}

void TraceLog::setLogToStderr(bool on)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_stderr = on;
}

void TraceLog::write(TraceSeverity severity, const std::string& text, const char* tag)
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::string line;
    if (g_threads) line = "[" + std::to_string(static_cast<unsigned long>(pthread_self()) & 0xFFFFu) + "] ";
    line += text;
    if (line.empty() || line.back() != '\n') line += '\n';
    if (g_stderr) std::fputs(line.c_str(), stderr);
    for (const Entry& e : g_sinks) {
        if (e.minimum == TraceSeverity::None || severity < e.minimum) continue;
        if (tag)
            e.sink->onMessage(line, severity, tag);
        else
            e.sink->onMessage(line, severity);
    }
}

} // namespace Media::Audio
