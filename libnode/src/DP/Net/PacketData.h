#pragma once
// DP::Net::PacketData<P>: a Data over one packet of type P. Holds the packet's reference (taken over
// from the caller) and one use of the session; size and data are the packet's payload. Each kind
// overrides what its packet carries; what it does not is logged as an unexpected call.
#include "DP/Net/Data.h"

namespace DP::Net {

class SessionImpl;

namespace PacketDataSupport {
void holdSession(SessionImpl& session) noexcept;
void dropSession(SessionImpl& session);
void unexpectedCall(const char* kind, const char* call);
} // namespace PacketDataSupport

template <class P>
class PacketData : public Data {
public:
    ~PacketData() override
    {
        m_packet->release();
        PacketDataSupport::dropSession(m_session);
    }

    uint32_t flags() const override { return unexpected("flags"); }
    uint32_t size() const override { return m_packet->payloadSize(); }
    const uint8_t* data() const override { return m_packet->payload(); }
    void openBlocks() override { unexpected("openBlocks"); }
    bool readBlock(Block&) override { return unexpected("readBlock") != 0; }
    uint32_t sid() const override { return unexpected("sid"); }
    uint32_t rdataType() const override { return unexpected("rdataType"); }

protected:
    // kind names the class in the log of an unexpected call.
    PacketData(SessionImpl& session, P* packet, const char* kind) : m_session(session), m_packet(packet), m_kind(kind)
    {
        PacketDataSupport::holdSession(m_session);
    }

    SessionImpl& m_session;
    P* m_packet;

private:
    uint32_t unexpected(const char* call) const
    {
        PacketDataSupport::unexpectedCall(m_kind, call);
        return 0;
    }

    const char* m_kind;
};

} // namespace DP::Net
