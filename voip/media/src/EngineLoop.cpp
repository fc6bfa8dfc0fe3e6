#include "EngineLoop.h"

#include "Log/Log.h"
#include "Log/Logger.h"

#include <boost/asio/executor_work_guard.hpp>

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace qv {

EngineLoop::~EngineLoop()
{
    // A worker that drops the engine's last reference ends inside this destructor; no lock, as
    // nothing else holds the engine now.
    for (auto* t : {&m_primary, &m_backup})
        if (*t && (*t)->joinable()) (*t)->detach();
}

bool EngineLoop::isReady() const
{
    Utils::MutexLock lock(mutex);
    return m_ready;
}

bool EngineLoop::onWorker() const
{
    const auto id = std::this_thread::get_id();
    return id == m_primaryId.load() || id == m_backupId.load();
}

void EngineLoop::Worker::check(const char* where) const noexcept
{
    if (m_loop.onWorker()) return;
    char name[32] = "?";
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::fprintf(stderr, "%s: called on thread \"%s\", not on a worker of %s\n", where, name, m_loop.m_names.tag);
    std::fflush(stderr);
    std::abort();
}

void EngineLoop::start(std::shared_ptr<void> owner, Routines routines, std::chrono::milliseconds startLimit,
                       std::chrono::milliseconds handshakeLimit)
{
    LOG_EVT("%s Starting...", m_names.tag);
    Utils::MutexLock lock(mutex);
    if (m_primary) {
        LOG_WRN("%s Already started", m_names.tag);
        return;
    }
    m_owner = owner;
    m_routines = std::move(routines);
    m_handshakeLimit = handshakeLimit;
    m_primary = std::make_shared<std::thread>([this, owner] { threadMain(true, owner); });
    m_primaryId = m_primary->get_id();
    if (!lock.wait_for(done, startLimit, [this]() TK_REQUIRES(mutex) { return m_startDone; })) {
        LOG_WRN("%s Starting timeout", m_names.tag);
        m_backup = std::make_shared<std::thread>([this, owner] { threadMain(false, owner); });
        m_backupId = m_backup->get_id();
    }
    LOG_EVT("%s Started", m_names.tag);
}

void EngineLoop::threadMain(bool primary, const std::shared_ptr<void>& owner)
{
    Log::Logger::setThreadName(primary ? m_names.primary : m_names.backup);
    {
        Utils::MutexLock lock(mutex);
        m_running = true;
        if (!primary && m_ready) {
            LOG_EVT("Primary thread is already started, quiting...");
            terminateBackupThread();
            return;
        }
        if (!primary) m_backupInRun = true;
    }
    if (primary)
        m_events.post([this, owner] { startRoutine(); });
    else
        LOG_EVT("Started backup thread");
    auto& io = m_events.ioContext();
    while (m_running) {
        try {
            auto work = boost::asio::make_work_guard(io);
            io.run();
            break;
        } catch (const BackupThreadInterruptException&) {
            if (primary) {
                LOG_FLT("Primary thread got interrupt request");
                continue;
            }
            LOG_EVT("Backup thread is interrupted");
            Utils::MutexLock lock(m_interruptMutex);
            m_backupInterrupted = true;
            m_interruptCond.notify_all();
            break;
        } catch (const std::exception& e) {
            LOG_FLT("%s", e.what());
            done.notify_all(); // no synchronous caller waits for a step that died
        }
    }
    if (!primary) {
        // The primary drains the loop once the backup is out of it.
        Utils::MutexLock lock(mutex);
        m_backupInRun = false;
        LOG_EVT("Backup thread is stopped");
        done.notify_all();
        return;
    }
    {
        // A restart while the backup still runs the loop would keep it there for good.
        Utils::MutexLock lock(mutex);
        lock.wait(done, [this]() TK_REQUIRES(mutex) { return !m_backupInRun; });
    }
    if (m_routines.beforeDrain) m_routines.beforeDrain();
    io.restart();
    // Runs the queued steps and the cancelled waits; waits still armed (a call's renderer ticks
    // until its channel stops) are left to the loop's end, so a stop never waits on them.
    io.poll();
}

void EngineLoop::startRoutine()
{
    bool hadBackup = false;
    try {
        m_routines.start();
        {
            Utils::MutexLock lock(mutex);
            hadBackup = m_backup != nullptr;
        }
        if (hadBackup) {
            LOG_EVT("Interrupting backup thread...");
            Utils::MutexLock interrupt(m_interruptMutex);
            m_events.post([] { interruptBackupThread(); });
            // Bounded: when the backup itself runs this routine, the primary takes the interrupt
            // and ignores it, so nobody would acknowledge.
            if (interrupt.wait_for(m_interruptCond, m_handshakeLimit,
                                   [this]() TK_REQUIRES(m_interruptMutex) { return m_backupInterrupted; }))
                LOG_EVT("Interrupted backup thread");
            else
                LOG_WRN("Backup thread did not acknowledge the interrupt");
        }
        Utils::MutexLock lock(mutex);
        m_ready = true;
        if (hadBackup) terminateBackupThread();
    } catch (const std::exception& e) {
        LOG_FLT("%s", e.what());
    }
    {
        Utils::MutexLock lock(mutex);
        m_startDone = true;
    }
    done.notify_all();
}

void EngineLoop::interruptBackupThread()
{
    throw BackupThreadInterruptException();
}

void EngineLoop::terminateBackupThread()
{
    LOG_EVT("Terminating backup thread...");
    m_events.post([this, owner = m_owner.lock()] { onBackupThreadTerminated(); });
}

void EngineLoop::onBackupThreadTerminated()
{
    LOG_EVT("Backup thread terminated");
    Utils::MutexLock lock(mutex);
    // Not joined: the backup ends by itself and holds the engine meanwhile.
    if (m_backup && m_backup->joinable()) m_backup->detach();
    m_backup.reset();
}

void EngineLoop::stop()
{
    LOG_EVT("%s Stopping...", m_names.tag);
    std::shared_ptr<std::thread> primary, backup;
    {
        Utils::MutexLock lock(mutex);
        primary = std::move(m_primary);
        backup = std::move(m_backup);
    }
    if (m_running && (primary || backup)) {
        m_events.post([this, owner = m_owner.lock()] { stopRoutine(); });
        auto& joined = backup ? backup : primary;
        if (joined->get_id() != std::this_thread::get_id() && joined->joinable()) joined->join();
    }
    LOG_EVT("%s Stopped", m_names.tag);
    for (auto* t : {&primary, &backup})
        if (*t && (*t)->joinable()) (*t)->detach();
}

void EngineLoop::stopRoutine()
{
    bool wasRunning = false;
    {
        Utils::MutexLock lock(mutex);
        wasRunning = m_running;
        m_running = false;
        m_ready = false;
    }
    if (wasRunning) m_events.ioContext().stop();
    if (m_routines.stop) m_routines.stop(wasRunning);
}

} // namespace qv
