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

} // namespace ViETest
