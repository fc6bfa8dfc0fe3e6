#pragma once
// qv::VideoFacade: what a call's signalling asks of the call's video facade (the video engine's
// per-session facade implements it): whether its agent takes a conference session's video (a
// refused session becomes forbidden in the session controller). Called on the service loop.
#include <cstdint>

namespace qv {

class VideoFacade {
public:
    virtual ~VideoFacade() = default;
    // True without an agent, and for every session an agent keeps the default for.
    virtual bool acceptsSession(uint32_t /*sessionId*/) const { return true; }
};

} // namespace qv
