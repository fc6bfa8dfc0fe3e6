#include "SSE/SessionScreen.h"

#include "Log/Log.h"

#include <boost/asio/ip/address.hpp>

namespace qv::SSE {

SessionScreen::SessionScreen(std::shared_ptr<SBCInfo> sbc, const EngineSetup& setup) : m_engine(std::move(sbc), setup)
{}

ScreenSharingEngine::Endpoint SessionScreen::endpointOf(const MediaEndpoint& e)
{
    if (e.address.empty()) return {};
    boost::system::error_code error;
    const boost::asio::ip::address address = boost::asio::ip::make_address(e.address, error);
    if (error) {
        LOG_WRN("SSE: endpoint address [%s] is no IP address", e.address.c_str());
        return {};
    }
    return {address, e.port};
}

void SessionScreen::detachAgent()
{
    m_engine.setAgent(nullptr, 0);
}

bool SessionScreen::onStart(uint32_t sessionId, const MediaEndpoint& server, const MediaEndpoint& internal,
                            const std::string& fingerprint, const std::string& name)
{
    return m_engine.OnStart(sessionId, endpointOf(server), endpointOf(internal), fingerprint, name);
}

void SessionScreen::stop()
{
    m_engine.stop();
}

void SessionScreen::onEndpointChanged(const MediaEndpoint& server, const MediaEndpoint& internal,
                                      const std::string& fingerprint, const std::string& name)
{
    m_engine.onEndpointChanged(endpointOf(server), endpointOf(internal), fingerprint, name);
}

void SessionScreen::onBroadcasterChanged(uint32_t sessionId, int64_t subconference)
{
    m_engine.onBroadcasterChanged(sessionId, static_cast<uint64_t>(subconference));
}

} // namespace qv::SSE
