#pragma once
// A video facade agent that ignores every event; tests override what they record.
#include "ViE/VideoEngine.h"

namespace ViETest {

class QuietAgent : public qv::VideoEngine::Agent {
public:
    void onVideoStreamsChanged(const std::map<uint32_t, uint32_t>&, uint32_t) override {}
    void onVideoStreamingStatusChanged(bool) override {}
    void onPresentersChainChanged(int32_t, const std::vector<uint32_t>&, uint32_t) override {}
    void onVideoPresentersStackUpdated(uint32_t, uint32_t) override {}
    void onVideoRewindingEnded() override {}
    void onVideoOveruseDetected(uint32_t) override {}
    void onStartCaptureDeviceFailure(const qv::ViE::Device&, const qv::ViE::DevCapability&, bool) override {}
};

// Sets the facade's agent and takes it off again before the agent goes: the agent base unlinks
// itself only after the derived part is gone, while the facade may still be calling it from the
// service loop.
class AgentLink {
public:
    AgentLink(qv::VideoEngine& facade, qv::VideoEngine::Agent& agent) : m_facade(facade) { facade.setAgent(&agent); }
    ~AgentLink() { m_facade.setAgent(nullptr); }
    AgentLink(const AgentLink&) = delete;
    AgentLink& operator=(const AgentLink&) = delete;

private:
    qv::VideoEngine& m_facade;
};

} // namespace ViETest
