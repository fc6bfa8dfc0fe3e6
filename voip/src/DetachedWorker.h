#pragma once
// qv::DetachedWorker<T>: runs one callback on a thread of its own with a value moved into it, so
// the thread that starts it never waits for the work. start holds a strong reference for the
// thread's run (a worker no longer owned by a shared_ptr cannot start); onFinished runs on that
// thread once the callback returned. The destructor joins a thread still joinable (on the worker's
// own thread it detaches); join from the worker's own thread throws std::system_error.
#include "Utils/Mutex.h"

#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace qv {

template <class T>
class DetachedWorker : public std::enable_shared_from_this<DetachedWorker<T>> {
public:
    using Callback = std::function<void(T)>;

    DetachedWorker() = default;
    DetachedWorker(const DetachedWorker&) = delete;
    DetachedWorker& operator=(const DetachedWorker&) = delete;
    virtual ~DetachedWorker()
    {
        if (!m_thread.joinable()) return;
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }

    // Throws std::bad_function_call for an empty callback (before any thread starts) and
    // std::bad_weak_ptr for a worker that no shared_ptr owns.
    void start(Callback callback, T value)
    {
        if (!callback) throw std::bad_function_call();
        auto self = this->shared_from_this();
        Utils::MutexLock guard(m_lock);
        m_callback = std::move(callback);
        m_value = std::move(value);
        m_running = true;
        m_thread = std::thread([self = std::move(self)] { self->run(); });
    }

    bool running() const
    {
        Utils::MutexLock guard(m_lock);
        return m_running;
    }

    void join()
    {
        if (!m_thread.joinable()) return;
        if (m_thread.get_id() == std::this_thread::get_id())
            throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                    "boost thread: trying joining itself");
        m_thread.join();
    }

protected:
    // On the worker's thread, after the callback returned.
    virtual void onFinished() {}

private:
    void run()
    {
        Callback callback;
        T value;
        {
            Utils::MutexLock guard(m_lock);
            callback = std::move(m_callback);
            value = std::move(m_value);
        }
        callback(std::move(value));
        {
            Utils::MutexLock guard(m_lock);
            m_running = false;
        }
        onFinished();
    }

    mutable Utils::Mutex m_lock;
    bool m_running TK_GUARDED_BY(m_lock) = false;
    Callback m_callback TK_GUARDED_BY(m_lock);
    T m_value TK_GUARDED_BY(m_lock){};
    std::thread m_thread;
};

} // namespace qv
