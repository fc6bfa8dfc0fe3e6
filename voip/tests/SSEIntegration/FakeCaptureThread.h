/*
 * Keeps the listener list on one loop thread: adding, removing, counting and the repeating tick
 * all run there as tasks, so the list needs no lock. The picture comes from the test's thread
 * instead, so a mutex guards it and each tick works on a copy. Listeners are held as raw pointers
 * and must outlive their removed() call.
 */
#pragma once
// A capture thread for screen-share tests: its own loop "DCT" runs posted tasks and, every 40 ms,
// a capture tick that hands the picture the test set (BGRA) to every listener. Installed as the
// process-wide capture thread while it lives.
#include "ASIO/Processor.h"
#include "ASIO/Timer.h"
#include "Qorvane/CaptureListener.h"
#include "Qorvane/CaptureThread.h"
#include "RefObj.h"

#include <algorithm>
#include <future>
#include <mutex>
#include <vector>

namespace SSETest {

class FakeCaptureThread : public Qorvane::CaptureThread {
public:
    FakeCaptureThread() : m_loop("DCT")
    {
        // The loop must run before call(), which would otherwise wait forever.
        m_loop.start();
        call([this] {
            m_timer = RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(m_loop.ioContext()));
            m_timer->startRepeating(40, [this] { tick(); });
        });
        setInstance(this);
    }
    ~FakeCaptureThread() override
    {
        setInstance(nullptr);
        call([this] {
            m_timer->stop();
            for (auto* l : m_listeners) l->removed();
            m_listeners.clear();
        });
        m_loop.stop(true);
    }

    // The screen from now on (B, G, R, A rows of 4 * width bytes).
    void show(std::vector<uint8_t> pixels, int32_t width, int32_t height)
    {
        // Pixels and size change together, so a tick cannot pair a new buffer with an old size.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pixels = std::move(pixels);
        m_width = width;
        m_height = height;
    }
    size_t listeners()
    {
        size_t n = 0;
        call([&] { n = m_listeners.size(); });
        return n;
    }

    bool postTask(std::function<void()> task) override
    {
        m_loop.post(std::move(task));
        return true;
    }
    bool addListener(Qorvane::CaptureListener* l) override
    {
        m_loop.post([this, l] {
            m_listeners.push_back(l);
            l->added();
        });
        return true;
    }
    void removeListener(Qorvane::CaptureListener* l) override
    {
        m_loop.post([this, l] {
            auto it = std::find(m_listeners.begin(), m_listeners.end(), l);
            // An unknown or already removed listener gets no second removed().
            if (it == m_listeners.end()) return;
            m_listeners.erase(it);
            l->removed();
        });
    }

private:
    // Runs fn on the loop and blocks until it is done, which keeps the by-reference captures
    // valid. Calling it from the loop's own thread would deadlock.
    template <class F>
    void call(F fn)
    {
        std::promise<void> done;
        m_loop.post([&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    }
    void tick()
    {
        std::vector<uint8_t> px;
        int32_t w, h;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            px = m_pixels;
            w = m_width;
            h = m_height;
        }
        const std::vector<Qorvane::CaptureListener*> listeners = m_listeners;
        for (auto* l : listeners) l->beforeGrab();
        // Rows are tightly packed: a width of 200 gives a stride of 800 bytes.
        const Qorvane::Picture picture{px.data(), 4 * w, w, h};
        // Until show() supplies pixels, listeners that want frames get a null picture.
        for (auto* l : listeners)
            if (l->wantsFrames()) l->onImage(px.empty() ? nullptr : &picture, 1);
    }

    ASIO::Processor m_loop;
    RefObj::Ptr<ASIO::Timer> m_timer;
    std::vector<Qorvane::CaptureListener*> m_listeners;
    std::mutex m_mutex;
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0, m_height = 0;
};

} // namespace SSETest
