#pragma once
// Qorvane::AWBHostStream: a presenter stream that shares a whiteboard only: the picture encoded
// and sent is the painter's own bitmap, of a fixed size on an opaque white background. At each
// flush of the stream (every 40 ms, Qorvane::ADPStream) the task thread encodes the bitmap when
// the painter changed, after sending the draw states it took over.
#include "Qorvane/AHostStream.h"

#include <atomic>

namespace Qorvane {

class AWBHostStream : public AHostStream {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;

    AWBHostStream(AClient& client, std::string name, uint32_t painterId, uint32_t width, uint32_t height);
    ~AWBHostStream() override;

    // A new whiteboard size (the painter is resized on the task thread).
    void setImageSize(uint32_t width, uint32_t height);

protected:
    void app_attachQVStream(DP::Net::QVStream* stream) override;
    // The stored size on opaque white.
    void syncPainter() override;
    // A painter (id not 0) also sets the whiteboard's size.
    void resizePainter(uint32_t id, int32_t width, int32_t height, uint32_t background) override;
    void app_flushPaint() override;
    void app_onItemsApplied() override {} // the flush sends them
};

} // namespace Qorvane
