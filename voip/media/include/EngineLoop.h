#pragma once
// qv::EngineLoop: a media engine's one event loop and the workers that run it. The primary worker
// runs the loop for the engine's whole life and first runs the engine's start routine. When that
// routine is more than the start limit late, a backup worker serves the same loop meanwhile; the
// routine, once done, interrupts it (a step that throws BackupThreadInterruptException on the
// other worker), waits for its acknowledgement at most the handshake limit and lets it go. stop()
// posts the engine's stop routine and joins the worker that serves the loop; the backup then ends
// and the primary drains what is queued once the backup is out of the loop. The engine lock
// (mutex) guards the workers' handles and flags and whatever engine state the engine puts under
// it; the completion condition (done) wakes the starter and the engine's synchronous callers.
#include "ASIO/EventLoop.h"
#include "Utils/Mutex.h"
#include "Utils/ThreadChecker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace qv {

class EngineLoop {
public:
    struct BackupThreadInterruptException : std::exception {
        const char* what() const noexcept override { return "Backup thread interrupt"; }
    };

    struct Names {
        const char* tag;     // the starter's and stopper's log lines: "<tag> Starting..."
        const char* primary; // the workers' thread names
        const char* backup;
    };

    // What the engine runs on a worker: its start routine (throws on failure); its stop routine,
    // after the loop was told to stop (wasRunning false when a stop already ran); what goes before
    // a worker's last drain of the loop (cancelling the engine's timers).
    struct Routines {
        std::function<void()> start;
        std::function<void(bool wasRunning)> stop;
        std::function<void()> beforeDrain;
    };

    // The workers as one thread capability: TK_DCHECK_RUN_ON(&loop.worker) checks that the primary
    // or the backup runs the scope; members only the workers touch are TK_GUARDED_BY(loop.worker).
    class TK_CAPABILITY("thread") Worker {
    public:
        explicit Worker(const EngineLoop& loop) : m_loop(loop) {}
        // Aborts with a log line when the caller is no worker (checking builds only).
        void check(const char* where) const noexcept;

    private:
        const EngineLoop& m_loop;
    };

    explicit EngineLoop(Names names) : worker(*this), m_names(names) {}
    ~EngineLoop();
    EngineLoop(const EngineLoop&) = delete;
    EngineLoop& operator=(const EngineLoop&) = delete;

    ASIO::EventLoop& events() { return m_events; }
    boost::asio::io_context& ioContext() { return m_events.ioContext(); }

    // Starts the primary worker and waits for the start routine at most startLimit, then starts
    // the backup. owner (the engine) is held by each worker and each step the loop posts.
    void start(std::shared_ptr<void> owner, Routines routines, std::chrono::milliseconds startLimit,
               std::chrono::milliseconds handshakeLimit) TK_EXCLUDES(mutex);
    // Posts the stop routine and joins the backup when there is one, else the primary (never the
    // caller itself); a worker not joined is detached.
    void stop() TK_EXCLUDES(mutex);

    // A worker began and no stop ran yet (read without the lock).
    bool running() const { return m_running.load(); }
    // The start routine finished its work.
    bool ready() const TK_REQUIRES(mutex) { return m_ready; }
    bool isReady() const TK_EXCLUDES(mutex);
    bool onWorker() const;

    mutable Utils::Mutex mutex;
    std::condition_variable done;
    const Worker worker;

private:
    // A worker's body: the primary, or the backup while the start routine is late.
    void threadMain(bool primary, const std::shared_ptr<void>& owner) TK_EXCLUDES(mutex);
    void startRoutine() TK_EXCLUDES(mutex);
    void stopRoutine() TK_EXCLUDES(mutex);
    // Posted by the start routine; throws on the other worker, the backup.
    [[noreturn]] static void interruptBackupThread();
    // Posts the release of the backup's handle (onBackupThreadTerminated).
    void terminateBackupThread() TK_REQUIRES(mutex);
    void onBackupThreadTerminated() TK_EXCLUDES(mutex);

    const Names m_names;
    ASIO::EventLoop m_events{false};
    // Set by start() before the first worker exists, then only read.
    Routines m_routines;
    std::weak_ptr<void> m_owner;
    std::chrono::milliseconds m_handshakeLimit{0};

    std::shared_ptr<std::thread> m_primary TK_GUARDED_BY(mutex);
    std::shared_ptr<std::thread> m_backup TK_GUARDED_BY(mutex);
    std::atomic<std::thread::id> m_primaryId{}, m_backupId{};
    std::atomic<bool> m_running{false}; // written under the lock
    bool m_ready TK_GUARDED_BY(mutex) = false;
    bool m_startDone TK_GUARDED_BY(mutex) = false;
    bool m_backupInRun TK_GUARDED_BY(mutex) = false; // the backup serves the loop

    Utils::Mutex m_interruptMutex; // the backup handshake only; never held with the engine lock
    std::condition_variable m_interruptCond;
    bool m_backupInterrupted TK_GUARDED_BY(m_interruptMutex) = false;
};

} // namespace qv
