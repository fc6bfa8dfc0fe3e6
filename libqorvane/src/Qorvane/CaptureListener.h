#pragma once
// Qorvane::CaptureListener: what a screen-capture thread calls on those who take its pictures, on
// the capture thread itself: wantsFrames and beforeGrab on every tick, onImage for each grabbed
// picture (null when the grab failed, valid only during the call), removed once after
// CaptureThread::removeListener, after which no call follows.
#include "Qorvane/Picture.h"

#include <cstdint>

namespace Qorvane {

class CaptureListener {
public:
    virtual ~CaptureListener() = default;
    virtual bool wantsFrames() { return true; }
    virtual void added() {}
    virtual void removed() {}
    virtual void beforeGrab() {}
    virtual void onImage(const Picture* picture, uint32_t grabMs) = 0;
};

} // namespace Qorvane
