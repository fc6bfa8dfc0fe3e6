#pragma once
// qv::ScreenFacade: what a call's signalling asks of the call's screen-sharing facade (the
// screen-sharing engine implements it): start and stop with the endpoints the signalling
// reported, endpoint changes and the current broadcaster. Called on the service loop.
#include "MediaSet.h"

#include <cstdint>
#include <string>

namespace qv {

class ScreenFacade {
public:
    virtual ~ScreenFacade() = default;
    // The facade's agent is let go (the client takes another facade).
    virtual void detachAgent() = 0;
    virtual bool onStart(uint32_t sessionId, const MediaEndpoint& server, const MediaEndpoint& internal,
                         const std::string& fingerprint, const std::string& name) = 0;
    virtual void stop() = 0;
    virtual void onEndpointChanged(const MediaEndpoint& server, const MediaEndpoint& internal,
                                   const std::string& fingerprint, const std::string& name) = 0;
    // The broadcasting participant (0: none) of the sub-conference.
    virtual void onBroadcasterChanged(uint32_t sessionId, int64_t subconference) = 0;
};

} // namespace qv
