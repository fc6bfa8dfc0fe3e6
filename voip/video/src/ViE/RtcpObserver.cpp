#include "ViE/RtcpObserver.h"

#include "Log/Log.h"
#include "ViE/RtcpPacket.h"
#include "ViE/Types.h"

#include <cstring>
#include <string>

namespace qv::ViE {

namespace {

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void putLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

void RtcpObserver::handleRtcp(const uint8_t* data, size_t length)
{
    size_t offset = 0;
    while (offset < length) {
        const auto parsed = RtcpPacket::parse(data + offset, length - offset);
        if (!parsed) {
            LOG_FLT("RTCP packet parsing error: %s", parsed.message().c_str());
            return;
        }
        const RtcpPacket& h = parsed.value();
        if (h.type == RtcpPacket::kApp && h.payloadSize >= 4 && std::memcmp(h.payload, "VEXA", 4) == 0) {
            if (!m_p2p && h.count == 2) {
                uint32_t flows = 0;
                if (h.payloadSize > 4) {
                    const size_t entries = h.payload[4];
                    for (size_t i = 0; i < entries && 5 + i < h.payloadSize; ++i) {
                        const uint8_t e = h.payload[5 + i];
                        if (e >> 4) flows |= 1u << qualityTypeFromFlowCode(e & 0x0f);
                    }
                }
                onFlowsRequested(flows);
            }
        } else if (h.type == RtcpPacket::kPayloadFeedback && h.count == 1 && h.length == 2 && h.payloadSize >= 4) {
            onPictureLossRequest(be32(h.payload));
        }
        offset += h.size();
    }
}

RtcpPacket RtcpObserver::receiverReport() const
{
    RtcpPacket report;
    report.type = RtcpPacket::kReceiverReport;
    report.ssrc = m_ssrc;
    return report;
}

void RtcpObserver::send(const RtcpPacket& compound)
{
    std::vector<uint8_t> out;
    out.reserve(kBufferSize);
    if (const auto written = compound.write(out, kBufferSize); !written) {
        LOG_FLT("%s", written.message().c_str());
        return;
    }
    m_transport->SendRtcp(out.data(), out.size());
}

void RtcpObserver::updateClientConfig(const ClientConfig& config)
{
    if (!m_transport || m_p2p || m_ssrc == 0) return;
    const bool updated = m_config.sequence == 0 || !(config == m_config);
    if (updated) m_config.assign(config);
    uint32_t slots = 0;
    for (uint32_t n = 0; n < 25; ++n)
        if (m_config.mask & (1u << n)) slots = n + 1;
    if (updated) {
        std::string locks, qualities;
        for (auto [slot, sid] : m_config.locks) locks += "[" + std::to_string(slot) + ":" + std::to_string(sid) + "] ";
        for (auto [slot, q] : m_config.slots) qualities += "[" + std::to_string(slot) + ":" + std::to_string(q) + "] ";
        LOG_EVT("Client config is updated: tx_quality=%d, mask=0x%x, num_of_slots=%u, locks=%s, slots=%s",
                m_config.txQuality, m_config.mask, slots, locks.c_str(), qualities.c_str());
    }
    // The APP payload: everything after its (zero) SSRC.
    std::vector<uint8_t> body{'V', 'E', 'X', 'A', 0, 0};
    const int layers = layerCountForQuality(m_config.txQuality);
    body.push_back(uint8_t(layers * 0x11));
    body.push_back(uint8_t(slots));
    putLe32(body, m_config.sequence);
    body.insert(body.end(), {0xFF, 0xFF, 0x00, 0x00});
    uint32_t flowWord = 0;
    int k = 0;
    static constexpr int kShift[3] = {0, 28, 24};
    for (int32_t q = 0; q < 3; ++q) {
        if (m_config.txQuality >= 0 && q < m_config.txQuality) continue;
        flowWord |= uint32_t(flowCodeForQualityType(q)) << kShift[k++];
    }
    putLe32(body, flowWord);
    putLe32(body, 0);
    for (uint32_t n = 0; n < slots; ++n) {
        uint32_t ssrc = 0, sid = 0, img = 0;
        const bool shown = m_config.mask & (1u << n);
        if (shown) {
            ssrc = m_base | n;
            const auto lock = m_config.locks.find(n);
            sid = lock != m_config.locks.end() ? lock->second : 0;
            const auto slot = m_config.slots.find(n);
            img = slot != m_config.slots.end() ? uint32_t(flowCodeForQualityType(slot->second)) : 0;
        }
        // Every announced slot is logged, a hidden one with zeros.
        if (updated) LOG_EVT(" slot#%u: ssrc=0x%x, sid=%u, img=%u", n, ssrc, sid, img);
        putLe32(body, ssrc);
        putLe32(body, shown ? sid | (img << 28) : 0);
    }
    RtcpPacket app;
    app.count = 1;
    app.type = RtcpPacket::kApp;
    app.payload = body.data();
    app.payloadSize = body.size();
    RtcpPacket compound = receiverReport();
    compound.subPackets.push_back(app);
    send(compound);
}

void RtcpObserver::sendPli(uint32_t mediaSsrc)
{
    if (!m_transport || m_ssrc == 0) return;
    const uint8_t media[4] = {uint8_t(mediaSsrc >> 24), uint8_t(mediaSsrc >> 16), uint8_t(mediaSsrc >> 8),
                              uint8_t(mediaSsrc)};
    RtcpPacket pli;
    pli.count = 1;
    pli.type = RtcpPacket::kPayloadFeedback;
    pli.ssrc = m_ssrc;
    pli.payload = media;
    pli.payloadSize = sizeof media;
    RtcpPacket compound = receiverReport();
    compound.subPackets.push_back(pli);
    send(compound);
}

} // namespace qv::ViE
