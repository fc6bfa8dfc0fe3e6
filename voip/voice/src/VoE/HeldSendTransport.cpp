#include "VoE/HeldSendTransport.h"

namespace qv::VoE {

thread_local HeldSendTransport::Pass* HeldSendTransport::Pass::t_current = nullptr;

HeldSendTransport::Pass::Pass() : m_outer(t_current)
{
    t_current = this;
}

HeldSendTransport::Pass::~Pass()
{
    send();
}

void HeldSendTransport::Pass::send()
{
    if (!m_open) return;
    m_open = false;
    t_current = m_outer;
    for (const Held& h : m_held) {
        if (h.rtcp)
            h.next->SendRtcp(h.bytes.data(), h.bytes.size());
        else
            h.next->SendRtp(h.bytes.data(), h.bytes.size(), h.options);
    }
    m_held.clear();
}

bool HeldSendTransport::hold(const uint8_t* packet, size_t length, bool rtcp,
                             const Media::Streams::PacketOptions& options)
{
    Pass* pass = Pass::t_current;
    if (!pass) return false;
    pass->m_held.push_back(Pass::Held{&m_next, rtcp, options, std::vector<uint8_t>(packet, packet + length)});
    return true;
}

bool HeldSendTransport::SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions& options)
{
    return hold(packet, length, false, options) || m_next.SendRtp(packet, length, options);
}

bool HeldSendTransport::SendRtcp(const uint8_t* packet, size_t length)
{
    return hold(packet, length, true, {}) || m_next.SendRtcp(packet, length);
}

} // namespace qv::VoE
