#include "TKE/UI/FrameLender.h"

#include "ViE/VideoEngine.h"

namespace TKE::UI {

std::shared_ptr<qv::ViE::Frame> VideoEngineFrames::lockFrame(uint32_t sourceType)
{
    return m_engine.lockFrame(sourceType);
}

void VideoEngineFrames::releaseFrame(const std::shared_ptr<qv::ViE::Frame>& frame)
{
    m_engine.releaseFrame(frame);
}

} // namespace TKE::UI
