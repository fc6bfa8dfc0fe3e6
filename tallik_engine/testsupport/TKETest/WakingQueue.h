#pragma once
// TKETest::WakingQueue: a UI queue whose tasks the test thread runs by hand. Every wake-up of the
// queue sets a flag that waitWoken waits for, with a bound.
#include "TKE/UIQueue.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace TKETest {

class WakingQueue : public TKE::UIQueue {
public:
    // True when the queue was woken before until; consume clears the flag for the next wait.
    bool waitWoken(std::chrono::steady_clock::time_point until, bool consume = false)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_until(lock, until, [&] { return m_woken; })) return false;
        if (consume) m_woken = false;
        return true;
    }

protected:
    void wakeUpInit() override { wake(); }
    void wakeUp() override { wake(); }
    void wakeUpSync() override { wake(); }

private:
    void wake()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_woken = true;
        }
        m_cv.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_woken = false;
};

} // namespace TKETest
