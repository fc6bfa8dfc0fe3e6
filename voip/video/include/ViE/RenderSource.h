#pragma once
// qv::ViE::RenderSource: what the renderer needs of a render stream (a receive slot's stream or
// the own camera's): its source, its frame rate and its double-buffered render frame, lent to the
// UI by lockFrame and taken back by unlockFrame. Every operation takes the stream's own lock only,
// so the renderer may call them under its lock.

#include "ViE/Frame.h"
#include "ViE/StreamSource.h"

#include <cstdint>
#include <memory>

namespace qv::ViE {

class RenderSource {
public:
    virtual ~RenderSource() = default;

    virtual StreamSource source() const = 0;
    virtual int32_t receivedFrameRate() const = 0; // frames per second
    virtual void setSelfMirroring(bool on) = 0;
    virtual void showBlack() = 0;
    virtual bool isLocked() const = 0;
    // The render-frame record the UI holds while the stream is locked.
    virtual std::shared_ptr<Frame> currentFrame() const = 0;
    // Empty when there is no picture.
    virtual std::shared_ptr<Frame> lockFrame() = 0;
    virtual bool unlockFrame(const std::shared_ptr<Frame>& frame) = 0;
    // A record without picture (owner, source type, bss, size) when a picture is new since the
    // last peek, else empty.
    virtual std::shared_ptr<Frame> peekFrame() = 0;
};

} // namespace qv::ViE
