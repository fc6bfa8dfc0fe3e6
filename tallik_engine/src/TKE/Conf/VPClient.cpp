/*
 * Runs a camera through a VoIP client's video engine without a call. The constructor switches the
 * engine to capture only and creates the agent, openDevice attaches the agent and selects a
 * device, and the agent passes frames to the sink. Device and callback changes are each followed
 * by applySettings. Without a video engine every operation does nothing.
 */
#include "TKE/Conf/VPClient.h"

#include "Log/Log.h"
#include "TKE/Conf/CameraSelect.h"
#include "TKE/Conf/MediaSettings.h"

#include <utility>
#include <vector>

namespace TKE::Conf {

void VPClient::Agent::onFramesReady(const std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>>& frames)
{
    if (frames.empty() || !m_sink) return;
    // The map is ordered, so this is the frame with the lowest key; any others in the notice are
    // dropped.
    m_sink(frames.begin()->second, m_frames);
}

VPClient::VPClient(Sink sink) : m_engine(dynamic_cast<qv::VideoEngine*>(getVideoEngine()))
{
    LOG_MA1("TKE::Conf::VPClient[%p]::VPClient()", static_cast<void*>(this));
    if (!m_engine) return;
    m_engine->setCaptureOnly();
    m_agent = std::make_unique<Agent>(std::move(sink), *m_engine);
}

VPClient::~VPClient()
{
    // The agent leaves the engine before it goes; the base then releases the engine.
    stop();
    // The engine was given a plain pointer to the agent, so stop() has to detach it before it is
    // destroyed here.
    m_agent.reset();
    LOG_MA1("TKE::Conf::VPClient[%p]::~VPClient()", static_cast<void*>(this));
}

void VPClient::openDevice(const std::string& cameraId)
{
    if (!m_engine) return;
    const std::vector<qv::ViE::Device> devices = m_engine->devices();
    // The lookup below indexes into the list, so an empty one must return first.
    if (devices.empty()) return;
    // stop() takes the agent off, so reopening after closeDevice has to attach it again.
    if (m_engine->agent() != m_agent.get()) m_engine->setAgent(m_agent.get());
    const qv::ViE::Device& device = devices[findDeviceIndex(cameraId, devices)];
    const qv::ViE::DevCapability capability = selectCaptureCapability(m_engine->capabilities(device));
    m_engine->setCaptureDevice(device, capability);
    m_engine->applySettings();
}

void VPClient::start()
{
    if (!m_engine) return;
    m_engine->setAgent(m_agent.get());
    MediaSettings* ms = MediaSettings::instance();
    // Without media settings the id is empty, which asks for the default camera.
    openDevice(ms ? ms->snapshot().videoInId : std::string());
}

void VPClient::stop()
{
    if (!m_engine) return;
    m_engine->setAgent(nullptr);
    m_engine->setCaptureDevice(qv::ViE::Device(), qv::ViE::DevCapability());
    m_engine->applySettings();
}

void VPClient::setCaptureCallback(qv::ViE::CaptureCallback::Ptr callback)
{
    if (!m_engine) return;
    m_engine->setCaptureCallback(std::move(callback));
    m_engine->applySettings();
}

std::shared_ptr<qv::ViE::Frame> VPClient::lockFrame(uint32_t sourceType)
{
    return m_engine ? m_engine->lockFrame(sourceType) : nullptr;
}

void VPClient::releaseFrame(const std::shared_ptr<qv::ViE::Frame>& frame)
{
    if (m_engine) m_engine->releaseFrame(frame);
}

bool VPClient::isOpen() const
{
    return m_engine && m_engine->capturing();
}

void VPClient::install()
{
    // Only cameras made after this assignment are of this class.
    PreviewCamera::factory() = [](Sink sink) -> std::unique_ptr<PreviewCamera> {
        return std::make_unique<VPClient>(std::move(sink));
    };
}

} // namespace TKE::Conf
