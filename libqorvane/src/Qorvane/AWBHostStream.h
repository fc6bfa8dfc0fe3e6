#pragma once
// Qorvane::AWBHostStream: a presenter stream that shares a whiteboard only: the picture encoded
// and sent is the painter's own bitmap, of a fixed size on an opaque white background. Every
// 40 ms while a DP stream is attached (a timer on the client's loop) the task thread encodes the
// bitmap when the painter changed, after sending the draw states it took over.
#include "ASIO/Timer.h"
#include "Qorvane/AHostStream.h"

#include <atomic>

namespace Qorvane {

class AWBHostStream : public AHostStream {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kFlushMs = 40;

    AWBHostStream(AClient& client, std::string name, uint32_t painterId, uint32_t width, uint32_t height);
    ~AWBHostStream() override;

    // A new whiteboard size (the painter is resized on the task thread).
    void setImageSize(uint32_t width, uint32_t height);

protected:
    void app_attachQVStream(DP::QVStream* stream) override;
    uint32_t painterBackground() const override { return kWhite; }
    void app_flushPaint();
    void app_onItemsApplied() override {} // the flush sends them

private:
    RefObj::Ptr<ASIO::Timer> m_flushTimer;
    std::atomic<bool> m_flushPending{false};
    uint32_t m_flushedChangeCount = 0xFFFFFFFFu;
};

} // namespace Qorvane
