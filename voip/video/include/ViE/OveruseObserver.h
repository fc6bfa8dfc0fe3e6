#pragma once
// qv::ViE::OveruseObserver: once per statistics tick of a video channel, decides whether capture,
// rendering or the network is overused: scales the camera down in steps of 0.25 while frames are
// dropped before or after encoding (never below a short side of 180) and back up when the drops
// stop; lowers the quality received streams may have, then the number rendered, while received
// frames are not rendered; watches ping and loss of the active transport. The channel derives from
// it and implements the four notifications. One thread (the engine worker), no lock.

#include "ViE/CaptureOveruseDetector.h"
#include "ViE/OveruseWindow.h"
#include "ViE/RenderOveruseDetector.h"
#include "ViE/Stats.h"

#include <cstdint>
#include <optional>

namespace qv::ViE {

enum OveruseSource : uint32_t { OS_CAPTURER = 1, OS_RENDERER = 2, OS_RX_NETWORK = 4, OS_TX_NETWORK = 8 };
const char* overuseSourceName(uint32_t source);

class OveruseObserver {
public:
    static constexpr float fullCaptureScale = 1.0f;
    static constexpr float captureScaleStep = 0.25f;
    static constexpr uint32_t kMinScaledSide = 180;

    // The five sums the observer takes of the active transport's statistics (RTP plus RTCP).
    struct NetworkTotals {
        uint32_t ping = 0; // average, ms
        uint32_t received = 0;
        uint32_t lostReceived = 0;
        uint32_t sent = 0;
        uint32_t lostSent = 0; // as the peer reports
    };

    explicit OveruseObserver(uint32_t channelId);
    virtual ~OveruseObserver() = default;

    void onCaptureStats(const CaptureStats& stats);
    void onRenderStats(const QualityStats& stats);
    void onNetworkStats(const std::optional<NetworkTotals>& stats);

    bool isCaptureDownscaled() const { return m_capture.level > 0; }
    bool isRenderDegraded() const;
    void setCaptureOveruseHandling(bool on);
    void setRenderOveruseHandling(bool on);
    void setForceCaptureOveruse(bool on);
    void setForceRenderOveruse(bool on);
    void resetRenderStats();
    void setOveruse(uint32_t sources, bool overused);

    uint32_t overuseMask() const { return m_mask; }
    const QualityStats& renderStats() const { return m_renderStats; }
    int32_t captureLevel() const { return m_capture.level; }

protected:
    virtual void onOveruseChanged(uint32_t mask) = 0;
    virtual void onCaptureScaleChanged(float scale) = 0;
    virtual void onRenderQualityChanged() = 0;
    virtual void onRenderStreamLimitChanged() = 0;

private:
    bool reduceRenderSettings();

    uint32_t m_channelId;
    uint32_t m_mask = 0;
    NetworkTotals m_previous;
    CaptureStats m_captureStats;
    QualityStats m_renderStats;
    OveruseWindow m_ping{500, 5000, 10, 10};
    OveruseWindow m_rxLoss{5, 30, 10, 10};
    OveruseWindow m_txLoss{5, 30, 10, 10};
    CaptureOveruseDetector m_capture;
    RenderOveruseDetector m_render;
    bool m_forceCapture = false;
    bool m_forceRender = false;
    bool m_captureHandling = true;
    bool m_renderHandling = true;
};

} // namespace qv::ViE
