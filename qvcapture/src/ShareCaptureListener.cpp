/*
 * Wraps a captured frame in a picture built on the stack, so the client may use the picture it is
 * handed only until onImage returns.
 */
#include "ShareCaptureListener.h"

namespace QVCapture {

void ShareCaptureListener::onCapture(CaptureFrame* frame, uint32_t grabMs)
{
    if (!frame || !frame->isSound()) {
        m_client.onImage(nullptr, grabMs);
        return;
    }
    const Qorvane::Picture picture{frame->pixels, static_cast<int32_t>(frame->stride),
                                   static_cast<int32_t>(frame->width), static_cast<int32_t>(frame->height), frame->opaque};
    m_client.onImage(&picture, grabMs);
}

} // namespace QVCapture
