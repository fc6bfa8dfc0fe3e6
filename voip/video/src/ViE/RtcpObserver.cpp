#include "ViE/RtcpObserver.h"

#include "Log/Log.h"
#include "ViE/Types.h"
#include "Utils/Result.h"
#include "ViE/Error.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace qv::ViE {

namespace {

constexpr uint8_t kRR = 201, kAPP = 204, kPSFB = 206;

struct Header {
    uint8_t count;
    uint8_t type;
    uint16_t length;
    uint32_t ssrc;
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
};

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void putLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

Utils::Result<Header, Error> parseHeader(const uint8_t* p, size_t left)
{
    if (left < 8) return Utils::Failure(Error::RtcpTooShort);
    if ((p[0] >> 6) != 2) return Utils::Failure(Error::RtcpBadVersion);
    Header h{uint8_t(p[0] & 0x1f), p[1], uint16_t((p[2] << 8) | p[3]), be32(p + 4)};
    if (left < size_t(4) * h.length + 4) return Utils::Failure(Error::RtcpBadBlockSize);
    if ((h.type == kAPP || h.type == kPSFB) && h.length >= 1) {
        h.payload = p + 8;
        h.payloadSize = size_t(4) * h.length - 4;
    }
    return h;
}

} // namespace

void RtcpObserver::handleRtcp(const uint8_t* data, size_t length)
{
    size_t offset = 0;
    while (offset < length) {
        const auto parsed = parseHeader(data + offset, length - offset);
        if (!parsed) {
            if (parsed.error() == Error::RtcpBadVersion)
                LOG_FLT("RTCP packet parsing error: %s(%d)", toString(parsed.error()), data[offset] >> 6);
            else
                LOG_FLT("RTCP packet parsing error: %s", toString(parsed.error()));
            return;
        }
        const Header& h = parsed.value();
        if (h.type == kAPP && h.payloadSize >= 4 && std::memcmp(h.payload, "VEXA", 4) == 0) {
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
        } else if (h.type == kPSFB && h.count == 1 && h.length == 2 && h.payloadSize >= 4) {
            onPictureLossRequest(be32(h.payload));
        }
        offset += size_t(4) * h.length + 4;
    }
}

void RtcpObserver::writePrefix(std::vector<uint8_t>& out) const
{
    out.insert(out.end(), {0x80, kRR, 0x00, 0x01});
    putLe32(out, m_ssrc);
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
    std::vector<uint8_t> out;
    out.reserve(kBufferSize);
    writePrefix(out);
    const uint16_t lengthField = uint16_t(2 * slots + 7);
    out.insert(out.end(), {0x81, kAPP, uint8_t(lengthField >> 8), uint8_t(lengthField), 0, 0, 0, 0});
    out.insert(out.end(), {'V', 'E', 'X', 'A', 0, 0});
    const int layers = layerCountForQuality(m_config.txQuality);
    out.push_back(uint8_t(layers * 0x11));
    out.push_back(uint8_t(slots));
    putLe32(out, m_config.sequence);
    out.insert(out.end(), {0xFF, 0xFF, 0x00, 0x00});
    uint32_t flowWord = 0;
    int k = 0;
    static constexpr int kShift[3] = {0, 28, 24};
    for (int32_t q = 0; q < 3; ++q) {
        if (m_config.txQuality >= 0 && q < m_config.txQuality) continue;
        flowWord |= uint32_t(flowCodeForQualityType(q)) << kShift[k++];
    }
    putLe32(out, flowWord);
    putLe32(out, 0);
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
        putLe32(out, ssrc);
        putLe32(out, shown ? sid | (img << 28) : 0);
    }
    m_transport->SendRtcp(out.data(), out.size());
}

void RtcpObserver::sendPli(uint32_t mediaSsrc)
{
    if (!m_transport || m_ssrc == 0) return;
    std::vector<uint8_t> out;
    writePrefix(out);
    out.insert(out.end(), {0x81, kPSFB, 0x00, 0x02});
    putLe32(out, m_ssrc);
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(mediaSsrc >> (8 * i)));
    m_transport->SendRtcp(out.data(), out.size());
}

} // namespace qv::ViE
