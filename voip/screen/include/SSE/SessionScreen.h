#pragma once
// qv::SSE::SessionScreen: a session's screen-sharing facade: the signalling's calls (start and
// stop with the endpoints it reported, endpoint changes, the broadcaster) on the session's own
// qv::ScreenSharingEngine, which the call layer installs its agent on. An endpoint whose address
// is no IP address is logged and taken as the unspecified one. Service loop (the facade calls);
// the call layer reaches the engine from its own thread.
#include "ScreenFacade.h"
#include "SSE/ScreenSharingEngine.h"

#include <memory>

namespace qv::SSE {

struct EngineSetup;

class SessionScreen final : public ScreenFacade {
public:
    SessionScreen(std::shared_ptr<SBCInfo> sbc, const EngineSetup& setup);

    ScreenSharingEngine& engine() noexcept { return m_engine; }

    // ScreenFacade.
    void detachAgent() override;
    bool onStart(uint32_t sessionId, const MediaEndpoint& server, const MediaEndpoint& internal,
                 const std::string& fingerprint, const std::string& name) override;
    void stop() override;
    void onEndpointChanged(const MediaEndpoint& server, const MediaEndpoint& internal, const std::string& fingerprint,
                           const std::string& name) override;
    void onBroadcasterChanged(uint32_t sessionId, int64_t subconference) override;

    static ScreenSharingEngine::Endpoint endpointOf(const MediaEndpoint& e);

private:
    ScreenSharingEngine m_engine;
};

} // namespace qv::SSE
