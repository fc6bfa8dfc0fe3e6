/*
 * Decides tick by tick whether the capture thread should grab a monitor, and files the result as
 * that monitor's preview. isActive points the configuration at m_monitorIndex and answers yes or
 * no; onCapture then stores the image and sets m_countdown, which later isActive calls count down
 * to zero.
 */
#include "TKE/DCTListener.h"

#include "Log/Log.h"
#include "SILConfig.h"

namespace TKE {

DCTListener::DCTListener(UI::DCBridge::Ptr bridge, QVCapture::QVDesktopCapture& capture) : m_bridge(std::move(bridge))
{
    LOG_MA1("TKE::DCTListener[%p]::DCTListener()", static_cast<void*>(this));
    config = capture.createConfig();
}

DCTListener::~DCTListener()
{
    LOG_MA1("TKE::DCTListener[%p]::~DCTListener()", static_cast<void*>(this));
}

bool DCTListener::isActive()
{
    if (m_bridge->selectItemsToShare()) {
        const int32_t s = m_bridge->selectedMonitor();
        if (s < 0) return false;
        m_monitorIndex = static_cast<uint32_t>(s);
        if (config->monitorIndex() != s) {
            config->setMonitor(s);
            // A new selection is grabbed at once instead of waiting out the old pause.
            m_countdown = 0;
            return true;
        }
        if (m_countdown == 0) return true;
        --m_countdown;
        return false;
    }
    if (m_countdown != 0) {
        --m_countdown;
        return false;
    }
    if (m_bridge->monitorCount() == 0) return false;
    config->setMonitor(static_cast<int32_t>(m_monitorIndex));
    return true;
}

void DCTListener::onCapture(QVCapture::CaptureFrame* frame, uint32_t)
{
    if (frame) {
        if (UI::DCBridge::Preview p = m_bridge->previewTexture(m_monitorIndex)) p.scaleFrom(*frame);
    } else if (UI::DCBridge::Preview p = m_bridge->existingPreview(m_monitorIndex)) {
        // A texture that has had no frame yet is kept.
        if (p.texture->frameCounter() > 0) m_bridge->dropPreview(m_monitorIndex);
    }
    if (m_bridge->selectItemsToShare()) {
        m_countdown = 12;
        return;
    }
    // With 3 monitors index 2 steps to 3 and wraps to 0; a list that shrank meanwhile wraps the
    // same way.
    if (++m_monitorIndex >= m_bridge->monitorCount()) {
        m_roundDone = true;
        m_countdown = 12;
        m_monitorIndex = 0;
    } else if (m_roundDone) {
        m_countdown = 2;
    }
}

} // namespace TKE
