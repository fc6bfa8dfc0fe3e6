#pragma once
// Log::Logger: the one process-wide logger. Filters records by its level mask, suppresses exact
// repeats (when switched on), and hands each record to its handlers in one total order under the
// logger lock; with no handler installed, records go to standard output. Any thread may log.
// Call sites use the macros of Log/Log.h, which test current() and mask() before formatting.
#include "Utils/StrSlice.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Log {

class AsyncFileHandler;
class AsyncThread;
class Handler;

class Logger {
public:
    // Mask while no handler is installed: panic, fault, warning.
    static constexpr uint32_t kDefaultMask = 0x7;

    // The process logger, created on first use; null once shutdown() ran.
    static Logger* instance();
    // The logger every call site reads; null before creation and after shutdown.
    static Logger* current() noexcept { return s_current.load(std::memory_order_acquire); }
    // Ends logging for good: writes everything pending, then deletes the process logger.
    // Called by the main function as its last step, when no other thread logs any more.
    static void shutdown();

    // Becomes the process logger (current()) until destroyed. Destruction returns once every
    // record being written through it is done.
    Logger();
    virtual ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    uint32_t mask() const noexcept { return m_mask.load(std::memory_order_relaxed); }

    // The single entry point of a record.
    void log(uint32_t level, const char* file, int line, Utils::StrSlice text);
    // Tests the level, formats by the printf rules and logs.
    void print(uint32_t level, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

    // Takes ownership. The first handler's mask replaces the default mask; later ones are ORed in.
    void addHandler(Handler* handler);
    // A file handler bound to this logger's writer thread; the caller opens it, sets its mask and
    // adds it.
    AsyncFileHandler* createFileHandler(const char* path, size_t maxPending = size_t(64) << 20);
    // Calls every handler's flush (for the file handler: reopen the file).
    void flushHandlers();
    // For a crash signal's handler: when the logger lock is free, every handler writes what it
    // holds at once (the lines the writer has not taken yet), allocating nothing; when another
    // thread, or the crashed one, holds the lock, nothing. No logger: nothing.
    static void writePendingOnCrash() noexcept;
    // Counting of identical repeated records; on after construction.
    void setRepeatSuppression(bool on);
    // How long the writer gathers lines that come often before it writes them (AsyncThread);
    // warnings and worse are written at once. Zero: each line wakes the writer.
    void setWriterGather(std::chrono::milliseconds gather);

    // Names the calling thread in its log lines and for the OS (/proc/self/task/<tid>/comm, cut to
    // 15 bytes at a character boundary); nothing while no logger exists.
    static void setThreadName(const char* name);
    static void setThreadName(Utils::StrSlice name);

    // For the debug console.
    struct HandlerInfo {
        uint32_t id;
        uint32_t mask;
        std::string name;
    };
    struct HandlerList {
        std::vector<HandlerInfo> handlers;
        uint32_t totalMask;
    };
    // A copy of the handler list and the logger mask, taken under the logger lock.
    HandlerList listHandlers() const;
    struct MaskChange {
        bool found;
        uint32_t oldMask;
        uint32_t newMask;
    };
    // Under the logger lock: sets the mask of the handler with that id (when there is one) and
    // recomputes the logger mask as the OR of all handler masks (0 with no handler).
    MaskChange setHandlerMask(uint32_t id, uint32_t mask);
    std::mutex& lock() const noexcept { return m_lock; }

    // The console registers its plug-in through these: attach runs for each logger created (and at
    // once for the current one), detach with attach's result when that logger is destroyed or the
    // hooks change. Null hooks clear them.
    using PluginAttach = void* (*)(Logger& logger);
    using PluginDetach = void (*)(void* plugin);
    static void setPluginHooks(PluginAttach attach, PluginDetach detach);

private:
    // Logger lock held: repeat suppression, then dispatch.
    void record(uint32_t level, const char* file, int line, Utils::StrSlice text);
    void dispatch(uint32_t level, const char* file, int line, Utils::StrSlice text);
    void reportRepeat(const char* file, int line);
    void attachPlugin();
    void detachPlugin();

    bool m_suppressRepeats = true;
    mutable std::mutex m_lock;
    std::unique_ptr<AsyncThread> m_thread;
    std::atomic<uint32_t> m_mask{kDefaultMask};
    std::vector<Handler*> m_handlers;
    std::string m_lastText;
    uint32_t m_lastLevel = 0;
    uint32_t m_repeatCount = 0;
    // The line buffer for standard output when no handler is installed.
    std::string m_stdoutLine;
    void* m_plugin = nullptr;
    PluginDetach m_pluginDetach = nullptr;

    static inline std::atomic<Logger*> s_current{nullptr};
};

} // namespace Log
