#pragma once
// TKE::UI::FrameLender: who lends out a session's render frames to the video views (the session's
// video engine; tests give their own). A lent frame goes back with releaseFrame. Any thread.
#include "ViE/Frame.h"

#include <cstdint>
#include <memory>

namespace qv {
class VideoEngine;
}

namespace TKE::UI {

class FrameLender {
public:
    virtual ~FrameLender() = default;
    // The newest frame of the source, or empty.
    virtual std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t sourceType) = 0;
    virtual void releaseFrame(const std::shared_ptr<qv::ViE::Frame>& frame) = 0;
};

// The video engine of a session as a lender.
class VideoEngineFrames : public FrameLender {
public:
    explicit VideoEngineFrames(qv::VideoEngine& engine) : m_engine(engine) {}
    std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t sourceType) override;
    void releaseFrame(const std::shared_ptr<qv::ViE::Frame>& frame) override;

private:
    qv::VideoEngine& m_engine;
};

} // namespace TKE::UI
