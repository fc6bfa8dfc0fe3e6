/*
 * Passes log lines to registered sinks and, if switched on, to standard error. The sink list and
 * both switches are shared by all callers and guarded by g_lock. print() first checks whether
 * anyone wants the message, formats it without the lock, then goes through write(), which filters
 * by severity again.
 */
#include "Media/Audio/TraceLog.h"

#include "Utils/Mutex.h"

#include <pthread.h>

#include <algorithm>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Media::Audio {

namespace {

// The sink is not owned: it must stay alive until removeSink has returned.
struct Entry {
    TraceSink* sink;
    TraceSeverity minimum;
};

Utils::Mutex g_lock;
std::vector<Entry> g_sinks TK_GUARDED_BY(g_lock);
bool g_threads TK_GUARDED_BY(g_lock) = false;
bool g_stderr TK_GUARDED_BY(g_lock) = false;

} // namespace

void TraceLog::addSink(TraceSink* sink, TraceSeverity minimum)
{
    Utils::MutexLock guard(g_lock);
    g_sinks.push_back({sink, minimum});
}

// Removes every entry of this sink, even if it was added twice. Waiting for the lock also means no
// write() is still calling it afterwards.
void TraceLog::removeSink(TraceSink* sink)
{
    Utils::MutexLock guard(g_lock);
    std::erase_if(g_sinks, [sink](const Entry& e) { return e.sink == sink; });
}

void TraceLog::setLogThreads(bool on)
{
    Utils::MutexLock guard(g_lock);
    g_threads = on;
}

void TraceLog::setLogToStderr(bool on)
{
    Utils::MutexLock guard(g_lock);
    g_stderr = on;
}

void TraceLog::write(TraceSeverity severity, const std::string& text, const char* tag)
{
    Utils::MutexLock guard(g_lock);
    std::string line;
    // The low 16 bits are a short label, not a unique id.
    if (g_threads) line = "[" + std::to_string(static_cast<unsigned long>(pthread_self()) & 0xFFFFu) + "] ";
    line += text;
    if (line.empty() || line.back() != '\n') line += '\n';
    if (g_stderr) std::fputs(line.c_str(), stderr);
    for (const Entry& e : g_sinks) {
        // The None test is needed because a message of severity None would otherwise pass a
        // minimum of None.
        if (e.minimum == TraceSeverity::None || severity < e.minimum) continue;
        if (tag)
            e.sink->onMessage(line, severity, tag);
        else
            e.sink->onMessage(line, severity);
    }
}

void TraceLog::print(TraceSeverity severity, const char* format, ...)
{
    {
        Utils::MutexLock guard(g_lock);
        const bool wanted = g_stderr || std::any_of(g_sinks.begin(), g_sinks.end(), [severity](const Entry& e) {
                                return e.minimum != TraceSeverity::None && severity >= e.minimum;
                            });
        if (!wanted) return;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the second pass needs its own.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0u, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    write(severity, text);
}

} // namespace Media::Audio
