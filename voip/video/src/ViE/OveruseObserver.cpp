#include "ViE/OveruseObserver.h"

#include "Log/Log.h"

#include <algorithm>
#include <cmath>

namespace qv::ViE {

const char* overuseSourceName(uint32_t source)
{
    switch (source) {
    case OS_CAPTURER: return "Capturer";
    case OS_RENDERER: return "Renderer";
    case OS_RX_NETWORK: return "RxNetwork";
    case OS_TX_NETWORK: return "TxNetwork";
    default: return "Unknown";
    }
}

OveruseObserver::OveruseObserver(uint32_t channelId) : m_channelId(channelId) {}

void OveruseObserver::setOveruse(uint32_t sources, bool overused)
{
    bool changed = false;
    for (uint32_t bit : {OS_CAPTURER, OS_RENDERER, OS_RX_NETWORK, OS_TX_NETWORK}) {
        if (!(sources & bit) || bool(m_mask & bit) == overused) continue;
        m_mask ^= bit;
        changed = true;
        if (overused)
            LOG_EVT("Detected overuse for %s source in channel(ID=%u)", overuseSourceName(bit), m_channelId);
        else
            LOG_EVT("%s source in channel(ID=%u) returned to normal behavior", overuseSourceName(bit), m_channelId);
    }
    if (changed) onOveruseChanged(m_mask);
}

void OveruseObserver::onCaptureStats(const CaptureStats& stats)
{
    if (!m_captureHandling) return;
    if (stats != m_captureStats) {
        LOG_EVT("Capturing stats have changed: src=frame=(%s), scaled_frame=(%s), src_rate=%d, pre_rate=%d, "
                "post_rate=%d, force=%d",
                sizeToString(stats.source).c_str(), sizeToString(stats.scaled).c_str(), stats.sourceRate,
                stats.preEncodingRate, stats.postEncodingRate, m_forceCapture ? 1 : 0);
        m_captureStats = stats;
    }
    if (!m_capture.update(m_captureStats.sourceRate, m_captureStats.preEncodingRate, m_captureStats.postEncodingRate))
        return;
    const VideoSize& source = m_captureStats.source;
    const VideoSize& scaled = m_captureStats.scaled;
    const uint32_t minSide = std::min(source.width, source.height);
    float current = fullCaptureScale;
    if (scaled != VideoSize{0, 0} && minSide > 0)
        current = float(source.width < source.height ? scaled.width : scaled.height) / float(minSide);
    float next = m_capture.overused ? current - captureScaleStep : current + captureScaleStep;
    next = std::min(next, fullCaptureScale);
    if (next * float(minSide) < float(kMinScaledSide) || next == 0.0f) {
        m_capture.pre.state = OveruseState::Overused;
        m_capture.post.state = OveruseState::Overused;
        m_capture.pre.mark();
        m_capture.post.mark();
        if (m_capture.level > 0) {
            --m_capture.level;
            m_capture.limit = m_capture.level;
        }
        setOveruse(OS_CAPTURER, true);
        return;
    }
    onCaptureScaleChanged(next);
    if (m_capture.level <= 0) setOveruse(OS_CAPTURER, false);
}

bool OveruseObserver::reduceRenderSettings()
{
    QualityStats& s = m_renderStats;
    int32_t best = -1;
    uint32_t total = 0;
    for (int32_t q = 0; q < 3; ++q) {
        const auto& e = s.entries[size_t(q)];
        if (best < 0 && e.samples > 0 && e.received > 0) best = q;
        total += e.samples;
    }
    if (s.quality < QT_180P && (best == 0 || best == 1)) {
        s.quality = best + 1;
        return true;
    }
    s.quality = QT_180P;
    if (total <= 6) {
        s.streamLimit = 6;
        return false;
    }
    for (uint32_t tier : {25u, 16u, 9u, 6u}) {
        if (total > tier && (total - tier > 1 || tier == 6)) {
            s.streamLimit = tier;
            return true;
        }
    }
    return true;
}

void OveruseObserver::onRenderStats(const QualityStats& given)
{
    if (!m_renderHandling) return;
    QualityStats stats = given;
    stats.quality = m_renderStats.quality;
    stats.streamLimit = m_renderStats.streamLimit;
    if (stats != m_renderStats) {
        LOG_EVT("Rendering stats have changed: %s, force=%d", stats.toString().c_str(), m_forceRender ? 1 : 0);
        m_renderStats = stats;
    }
    if (!m_render.update(m_renderStats)) return;
    if (m_render.state == OveruseState::Overused) {
        const int32_t quality = m_renderStats.quality;
        const uint32_t limit = m_renderStats.streamLimit;
        if (reduceRenderSettings()) {
            LOG_EVT("Render settings are updated: %s/%s %u/%u", qualityTypeName(m_renderStats.quality),
                    qualityTypeName(m_renderStats.requestedQuality), m_renderStats.streamLimit,
                    m_renderStats.requestedStreams);
            if (m_renderStats.quality != quality) onRenderQualityChanged();
            if (m_renderStats.streamLimit != limit) onRenderStreamLimitChanged();
            return;
        }
        if (m_render.reported) return;
        m_render.reported = true;
        setOveruse(OS_RENDERER, true);
    } else if (m_render.state == OveruseState::Normal && m_render.reported) {
        m_render.reported = false;
        setOveruse(OS_RENDERER, false);
    }
}

void OveruseObserver::onNetworkStats(const std::optional<NetworkTotals>& stats)
{
    if (!stats) return;
    const NetworkTotals& n = *stats;
    const bool pingChanged = m_ping.add(int32_t(n.ping));
    if (pingChanged) {
        if (m_ping.state == OveruseState::Overused)
            LOG_EVT("Network ping overuse detected: %dms", m_ping.value);
        else
            LOG_EVT("Network ping returned to normal state: %dms", m_ping.value);
    }
    auto loss = [](uint32_t lost, uint32_t prevLost, uint32_t total, uint32_t prevTotal) {
        if (lost <= prevLost || total <= prevTotal) return int32_t(0);
        return int32_t(std::trunc(double(lost - prevLost) / double(total - prevTotal) * 100.0));
    };
    const bool rxChanged = m_rxLoss.add(loss(n.lostReceived, m_previous.lostReceived, n.received, m_previous.received));
    if (rxChanged) {
        if (m_rxLoss.state == OveruseState::Overused)
            LOG_EVT("Network RX lost rate overuse detected: %d%%", m_rxLoss.value);
        else
            LOG_EVT("Network RX lost rate returned to normal state with value=%d%%", m_rxLoss.value);
    }
    const bool txChanged = m_txLoss.add(loss(n.lostSent, m_previous.lostSent, n.sent, m_previous.sent));
    if (txChanged) {
        if (m_txLoss.state == OveruseState::Overused)
            LOG_EVT("Network TX lost rate overuse detected: %d%%", m_txLoss.value);
        else
            LOG_EVT("Network TX lost rate returned to normal state: %d%%", m_txLoss.value);
    }
    m_previous = n;
    if (m_ping.state == OveruseState::Overused) {
        if (pingChanged) setOveruse(OS_RX_NETWORK | OS_TX_NETWORK, true);
        return;
    }
    if (rxChanged || pingChanged) setOveruse(OS_RX_NETWORK, m_rxLoss.state == OveruseState::Overused);
    if (txChanged || pingChanged) setOveruse(OS_TX_NETWORK, m_txLoss.state == OveruseState::Overused);
}

bool OveruseObserver::isRenderDegraded() const
{
    return m_render.reported || m_renderStats.requestedQuality < m_renderStats.quality ||
           m_renderStats.streamLimit < m_renderStats.requestedStreams;
}

void OveruseObserver::setCaptureOveruseHandling(bool on)
{
    if (on == m_captureHandling) return;
    LOG_EVT("Capturing overuse handling is %s", on ? "enabled" : "disabled");
    m_captureHandling = on;
    m_captureStats = CaptureStats{};
    m_capture = CaptureOveruseDetector{};
    setOveruse(OS_CAPTURER, true);
}

void OveruseObserver::setRenderOveruseHandling(bool on)
{
    if (on == m_renderHandling) return;
    LOG_EVT("Rendering overuse handling is %s", on ? "enabled" : "disabled");
    m_renderHandling = on;
    m_renderStats = QualityStats{};
    m_render = RenderOveruseDetector{};
    setOveruse(OS_RENDERER, true);
}

void OveruseObserver::setForceCaptureOveruse(bool on)
{
    if (on == m_forceCapture) return;
    LOG_EVT("Force capture overuse is %s", on ? "enabled" : "disabled");
    m_forceCapture = on;
    m_captureStats = CaptureStats{};
}

void OveruseObserver::setForceRenderOveruse(bool on)
{
    if (on == m_forceRender) return;
    LOG_EVT("Force render overuse is %s", on ? "enabled" : "disabled");
    m_forceRender = on;
}

void OveruseObserver::resetRenderStats()
{
    m_renderStats = QualityStats{};
    const bool reported = m_render.reported;
    m_render = RenderOveruseDetector{};
    m_render.reported = reported;
}

} // namespace qv::ViE
