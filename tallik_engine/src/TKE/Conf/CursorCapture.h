#pragma once
// TKE::Conf::CursorCapture: while the local user presents, samples the local cursor every 30 ms
// from the process-wide desktop capture thread and sends its position, and its shape (property
// 0x452) when it changed or a new viewer stream asked for it, to the leg's screen-sharing engine.
// Engine thread: the timer runs on its loop and asks the capture thread synchronously. Without a
// capture thread a sample does nothing.
#include "ASIO/Timer.h"
#include "SSE/ScreenSharingEngine.h"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace QVCapture {
class QVDesktopCaptureThread;
} // namespace QVCapture

namespace TKE::Conf {

class CursorCapture {
public:
    static constexpr uint32_t kPeriodMs = 30;
    // What a hidden cursor (or a failed query) sends.
    static constexpr int32_t kHidden = -1000000;

    // Where the samples go: the leg's screen-sharing engine (Engine), or a test's record.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void setCursorPositions(const std::vector<qv::ScreenSharingEngine::Cursor>& cursors) = 0;
        virtual void setProperty(uint32_t propertyId, const std::vector<uint8_t>& data) = 0;
    };
    class Engine : public Sink {
    public:
        explicit Engine(qv::ScreenSharingEngine& engine) : m_engine(engine) {}
        void setCursorPositions(const std::vector<qv::ScreenSharingEngine::Cursor>& cursors) override
        {
            m_engine.setCursorPositions(cursors);
        }
        void setProperty(uint32_t propertyId, const std::vector<uint8_t>& data) override
        {
            m_engine.setStreamProperty(propertyId, data.data(), static_cast<uint32_t>(data.size()));
        }

    private:
        qv::ScreenSharingEngine& m_engine;
    };
    // The capture thread a sample asks (default: the process-wide one).
    using Source = std::function<QVCapture::QVDesktopCaptureThread*()>;

    // sink is not owned and outlives the capture.
    CursorCapture(Sink& sink, boost::asio::io_context& context, Source source = {});
    ~CursorCapture();
    CursorCapture(const CursorCapture&) = delete;
    CursorCapture& operator=(const CursorCapture&) = delete;

    // Every 30 ms until stop.
    void start();
    void stop();
    void tick();
    // The next sample carries the shape (a viewer stream started); any thread.
    void resendShape() noexcept { m_sendShape.store(true, std::memory_order_relaxed); }

    bool running() const noexcept { return m_timer->isActive(); }
    uint32_t period() const noexcept { return m_timer->interval(); }

private:
    Sink& m_sink;
    ASIO::Timer::Ptr m_timer;
    Source m_source;
    std::atomic<bool> m_sendShape{true};
};

} // namespace TKE::Conf
