#include "Log/Logger.h"

#include "Log/AsyncFileHandler.h"
#include "Log/AsyncHandler.h"
#include "Log/AsyncThread.h"
#include "Log/Handler.h"
#include "Log/Log.h"
#include "Log/formatLine.h"
#include "Utils/SignalStack.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <pthread.h>

namespace Log {

namespace {

constexpr size_t kOSNameBytes = 15;

std::atomic<Logger*> s_instance{nullptr};
std::atomic<bool> s_shutDown{false};
// Serialises creation of the process logger with shutdown.
std::mutex s_createLock;

// Held shared by every call through the logger that current() gave, exclusively (and at once let
// go) by a logger that is no longer current: it goes only after every such call returned. A
// waiting writer goes first, so records through another logger never hold a leaving one off.
// Constant-initialised: loggers may come and go during static construction and destruction.
pthread_rwlock_t s_inUse = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;

void waitForCallsInFlight()
{
    pthread_rwlock_wrlock(&s_inUse);
    pthread_rwlock_unlock(&s_inUse);
}

// s_inUse held shared for one call.
struct InUse {
    InUse() { pthread_rwlock_rdlock(&s_inUse); }
    ~InUse() { pthread_rwlock_unlock(&s_inUse); }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
};

// Guards the plug-in hooks and every logger's plug-in.
std::mutex s_hookLock;
Logger::PluginAttach s_attach = nullptr;
Logger::PluginDetach s_detach = nullptr;

// Formats on the stack when the text is short, so most records allocate nothing here.
void logV(Logger* lg, uint32_t level, const char* file, int line, const char* format, va_list args)
{
    char buf[1024];
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(buf, sizeof(buf), format, args);
    if (n < 0) {
        va_end(again);
        lg->log(level, file, line, Utils::StrSlice("", 0));
        return;
    }
    if (n < static_cast<int>(sizeof(buf))) {
        va_end(again);
        lg->log(level, file, line, Utils::StrSlice(buf, n));
        return;
    }
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    lg->log(level, file, line, Utils::StrSlice(text.data(), n));
}

} // namespace

Logger* Logger::instance()
{
    if (s_shutDown.load(std::memory_order_acquire)) return nullptr;
    if (Logger* lg = s_instance.load(std::memory_order_acquire)) return lg;
    std::lock_guard<std::mutex> guard(s_createLock);
    if (s_shutDown.load()) return nullptr;
    Logger* lg = s_instance.load();
    if (!lg) {
        lg = new Logger;
        s_instance.store(lg, std::memory_order_release);
    }
    return lg;
}

void Logger::shutdown()
{
    Logger* lg;
    {
        std::lock_guard<std::mutex> guard(s_createLock);
        s_shutDown.store(true);
        lg = s_instance.exchange(nullptr);
    }
    if (!lg) return;
    {
        std::lock_guard<std::mutex> lock(lg->m_lock);
        Logger* expected = lg;
        s_current.compare_exchange_strong(expected, nullptr);
    }
    waitForCallsInFlight();
    lg->m_thread->stop();
    delete lg;
}

Logger::Logger() : m_thread(std::make_unique<AsyncThread>(&m_lock))
{
    s_current.store(this, std::memory_order_release);
    attachPlugin();
}

Logger::~Logger()
{
    // No new records from call sites, then write what is pending.
    {
        std::lock_guard<std::mutex> lock(m_lock);
        Logger* expected = this;
        s_current.compare_exchange_strong(expected, nullptr);
    }
    waitForCallsInFlight();
    s_shutDown.store(true);
    m_thread->stop();
    detachPlugin();
    for (Handler* h : m_handlers) h->release();
    m_handlers.clear();
}

void Logger::attachPlugin()
{
    std::lock_guard<std::mutex> guard(s_hookLock);
    if (s_attach && !m_plugin) {
        // The logger works without its console plug-in.
        try {
            m_plugin = s_attach(*this);
            m_pluginDetach = s_detach;
        } catch (...) {
            m_plugin = nullptr;
        }
    }
}

void Logger::detachPlugin()
{
    std::lock_guard<std::mutex> guard(s_hookLock);
    if (m_plugin && m_pluginDetach) m_pluginDetach(m_plugin);
    m_plugin = nullptr;
    m_pluginDetach = nullptr;
}

void Logger::setPluginHooks(PluginAttach attach, PluginDetach detach)
{
    std::lock_guard<std::mutex> guard(s_hookLock);
    // A logger being destroyed has cleared current() already and waits for this lock to detach.
    Logger* lg = current();
    if (lg && lg->m_plugin) {
        if (lg->m_pluginDetach) lg->m_pluginDetach(lg->m_plugin);
        lg->m_plugin = nullptr;
        lg->m_pluginDetach = nullptr;
    }
    s_attach = attach;
    s_detach = detach;
    if (lg && attach) {
        lg->m_plugin = attach(*lg);
        lg->m_pluginDetach = detach;
    }
}

void Logger::log(uint32_t level, const char* file, int line, Utils::StrSlice text)
{
    if (!(mask() & level)) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        record(level, file, line, text);
    }
    m_thread->wakeIfDue();
}

void Logger::record(uint32_t level, const char* file, int line, Utils::StrSlice text)
{
    if (m_suppressRepeats) {
        if (level == m_lastLevel && text.view() == m_lastText) {
            ++m_repeatCount;
            if (m_repeatCount % 100 == 0) reportRepeat(file, line);
            return;
        }
        if (m_repeatCount % 100 != 0) reportRepeat(file, line);
        m_repeatCount = 0;
        m_lastText.assign(text.view());
        m_lastLevel = level;
    }
    dispatch(level, file, line, text);
}

void Logger::print(uint32_t level, const char* file, int line, const char* format, ...)
{
    if (!(mask() & level)) return;
    va_list ap;
    va_start(ap, format);
    logV(this, level, file, line, format, ap);
    va_end(ap);
}

void Logger::reportRepeat(const char* file, int line)
{
    char text[64];
    int n = std::snprintf(text, sizeof(text), "The previous message repeated %u times", m_repeatCount);
    dispatch(m_lastLevel, file, line, Utils::StrSlice(text, n));
}

void Logger::dispatch(uint32_t level, const char* file, int line, Utils::StrSlice text)
{
    if (m_handlers.empty()) {
        m_stdoutLine.clear();
        formatLine(m_stdoutLine, level, file, line, text);
        std::fwrite(m_stdoutLine.data(), 1, m_stdoutLine.size(), stdout);
        std::fflush(stdout);
        return;
    }
    for (Handler* h : m_handlers)
        if (h->mask() & level) h->write(level, file, line, text);
}

void Logger::addHandler(Handler* handler)
{
    if (!handler) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        uint32_t m = m_handlers.empty() ? handler->mask() : (mask() | handler->mask());
        m_handlers.push_back(handler);
        m_mask.store(m, std::memory_order_relaxed);
    }
    if (dynamic_cast<AsyncHandler*>(handler)) m_thread->start();
}

AsyncFileHandler* Logger::createFileHandler(const char* path, size_t maxPending)
{
    return new AsyncFileHandler(&m_lock, m_thread.get(), path, maxPending);
}

void Logger::flushHandlers()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (Handler* h : m_handlers) h->flush();
    }
    m_thread->wakeIfDue();
}

void Logger::writePendingOnCrash() noexcept
{
    Logger* logger = current();
    // A lock held by the crashed thread itself reads as busy too (a normal mutex's try-lock).
    if (!logger || !logger->m_lock.try_lock()) return;
    for (Handler* h : logger->m_handlers) h->writePendingOnCrash();
    logger->m_lock.unlock();
}

void Logger::setRepeatSuppression(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_suppressRepeats && !on && m_repeatCount % 100 != 0) reportRepeat(__FILE__, __LINE__);
        m_suppressRepeats = on;
        m_repeatCount = 0;
        m_lastText.clear();
        m_lastLevel = 0;
    }
    m_thread->wakeIfDue();
}

void Logger::setWriterGather(std::chrono::milliseconds gather)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_thread->setGatherTime(gather);
}

void Logger::setThreadName(const char* name)
{
    setThreadName(Utils::StrSlice(name));
}

void Logger::setThreadName(Utils::StrSlice name)
{
    // Every named thread can take a crash signal, a stack overflow too.
    Utils::SignalStack::ensure();
    if (!current()) return;
    detail::setCurrentThreadName(name);
    // The kernel keeps 15 bytes of a thread name: cut there, at a character boundary.
    size_t n = name.size() > 0 ? std::min(static_cast<size_t>(name.size()), kOSNameBytes) : 0;
    while (n && n < static_cast<size_t>(name.size()) && (static_cast<uint8_t>(name.data()[n]) & 0xC0) == 0x80) --n;
    if (!n) return;
    char os[kOSNameBytes + 1];
    std::memcpy(os, name.data(), n);
    os[n] = 0;
    pthread_setname_np(pthread_self(), os);
}

Logger::HandlerList Logger::listHandlers() const
{
    HandlerList list;
    std::lock_guard<std::mutex> lock(m_lock);
    list.handlers.reserve(m_handlers.size());
    for (const Handler* h : m_handlers) list.handlers.push_back(HandlerInfo{h->id(), h->mask(), h->name()});
    list.totalMask = mask();
    return list;
}

Logger::MaskChange Logger::setHandlerMask(uint32_t id, uint32_t newMask)
{
    std::lock_guard<std::mutex> lock(m_lock);
    MaskChange change{false, mask(), 0};
    uint32_t total = 0;
    for (Handler* h : m_handlers) {
        if (h->id() == id) {
            h->setMask(newMask);
            change.found = true;
        }
        total |= h->mask();
    }
    change.newMask = total;
    m_mask.store(total, std::memory_order_relaxed);
    return change;
}

void print(uint32_t level, const char* file, int line, const char* format, ...)
{
    if (!Logger::current()) return;
    const InUse use;
    Logger* lg = Logger::current();
    if (!lg) return;
    va_list ap;
    va_start(ap, format);
    logV(lg, level, file, line, format, ap);
    va_end(ap);
}

} // namespace Log
