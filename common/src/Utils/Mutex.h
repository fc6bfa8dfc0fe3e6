#pragma once
// Utils::Mutex and Utils::MutexLock: std::mutex and its scoped lock as capabilities, so clang
// checks the members they guard (TK_GUARDED_BY); Utils::SharedMutex with its writer and reader
// locks the same for std::shared_mutex. MutexLock waits on a condition variable through
// wait(), wait_for() and wait_until(), which release and retake the mutex as std::condition_variable
// does; a predicate that reads guarded members is written [&]() TK_REQUIRES(mutex) { ... }.
#include "Utils/ThreadAnnotations.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>

namespace Utils {

class TK_CAPABILITY("mutex") Mutex {
public:
    void lock() TK_ACQUIRE() { m_mutex.lock(); }
    void unlock() TK_RELEASE() { m_mutex.unlock(); }
    bool try_lock() TK_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }
    // Tells the analysis the calling thread holds it (where the analysis cannot see the lock).
    void assertHeld() const TK_ASSERT_CAPABILITY(this) {}

private:
    friend class MutexLock;
    std::mutex m_mutex;
};

class TK_SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) TK_ACQUIRE(mutex) : m_lock(mutex.m_mutex) {}
    ~MutexLock() TK_RELEASE() = default;
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    // Lets go for a while inside the scope (the analysis follows both).
    void unlock() TK_RELEASE() { m_lock.unlock(); }
    void lock() TK_ACQUIRE() { m_lock.lock(); }

    template <class Predicate>
    void wait(std::condition_variable& cv, Predicate ready)
    {
        cv.wait(m_lock, std::move(ready));
    }
    template <class Clock, class Duration, class Predicate>
    bool wait_until(std::condition_variable& cv, std::chrono::time_point<Clock, Duration> deadline, Predicate ready)
    {
        return cv.wait_until(m_lock, deadline, std::move(ready));
    }
    template <class Rep, class Period, class Predicate>
    bool wait_for(std::condition_variable& cv, std::chrono::duration<Rep, Period> bound, Predicate ready)
    {
        return cv.wait_for(m_lock, bound, std::move(ready));
    }

private:
    std::unique_lock<std::mutex> m_lock;
};

class TK_CAPABILITY("shared mutex") SharedMutex {
public:
    void lock() TK_ACQUIRE() { m_mutex.lock(); }
    void unlock() TK_RELEASE() { m_mutex.unlock(); }
    void lock_shared() TK_ACQUIRE_SHARED() { m_mutex.lock_shared(); }
    void unlock_shared() TK_RELEASE_SHARED() { m_mutex.unlock_shared(); }

private:
    std::shared_mutex m_mutex;
};

class TK_SCOPED_CAPABILITY WriterLock {
public:
    explicit WriterLock(SharedMutex& mutex) TK_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~WriterLock() TK_RELEASE() { m_mutex.unlock(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    SharedMutex& m_mutex;
};

class TK_SCOPED_CAPABILITY ReaderLock {
public:
    explicit ReaderLock(SharedMutex& mutex) TK_ACQUIRE_SHARED(mutex) : m_mutex(mutex) { m_mutex.lock_shared(); }
    ~ReaderLock() TK_RELEASE() { m_mutex.unlock_shared(); }
    ReaderLock(const ReaderLock&) = delete;
    ReaderLock& operator=(const ReaderLock&) = delete;

private:
    SharedMutex& m_mutex;
};

} // namespace Utils
