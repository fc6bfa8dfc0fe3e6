/*
 * Turns received frames into packet objects, applies them, and measures the round trip to the
 * peer. A frame goes through createPacket() and later onPacket(); a protocol with more packet
 * types overrides makePacket() and applyPacket(). Errors on either path end in failf().
 */
#include "DP/BaseProtocol.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/BasePackets.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/StaticPacket.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Clock.h"

namespace DP {

using namespace Packets;

BaseProtocol::BaseProtocol() : Protocols::LPProtocol(BasePacket::kHeaderSize)
{
    sizeLimit = BasePacket::kFrameLimit;
}

BaseProtocol::~BaseProtocol() = default;

uint32_t BaseProtocol::now() const
{
    return clock ? clock() : static_cast<uint32_t>(Utils::monotonicMs());
}

bool BaseProtocol::onIOTimer(uint32_t, uint32_t writeTicksLeft, uint32_t)
{
    if (writeTicksLeft <= 2) send(StaticPacket::keepAlive());
    return false;
}

void BaseProtocol::onConnected(ASIO::IOStream* stream)
{
    Protocols::LPProtocol::onConnected(stream);
    stream->setIOTimeOut(ioTimeoutSeconds, ioTimeoutSteps);
}

void BaseProtocol::onDisconnected(ASIO::IOStream* stream)
{
    Protocols::LPProtocol::onDisconnected(stream);
}

Protocols::LPPacket* BaseProtocol::createPacket(const uint8_t* header)
{
    const uint32_t length = BasePacket::headerLength(header);
    const uint32_t type = BasePacket::headerType(header);
    BasePacket* p = nullptr;
    try {
        // The length in the header counts the header too, so only the rest is passed as body size.
        p = makePacket(type, length - BasePacket::kHeaderSize);
    } catch (const std::exception& e) {
        failf("%s", e.what());
        return nullptr;
    }
    if (!p) {
        failf("%s: Can't create packet with size %i and type %i (0x%08x)", m_name, static_cast<int>(length),
              static_cast<int>(type), type);
        return nullptr;
    }
    if (p->size() != length) {
        failf("%s: Size of created packet is %u (type 0x%08x) but requested %u", m_name, p->size(), type, length);
        // Nothing of a refused frame is read into or applied.
        p->release();
        return nullptr;
    }
    return p;
}

bool BaseProtocol::onPacket(Protocols::LPPacket* packet)
{
    auto* p = static_cast<BasePacket*>(packet);
    const uint32_t type = p->type();
    try {
        // Has to come first, because applyPacket() relies on a verified packet.
        p->verifyPacket();
        applyPacket(p);
    } catch (const Exception& e) {
        failf("%s in %s::onGetPacket(0x%04X) - %s", e.typeName(), m_name, type, e.what());
    } catch (const std::exception& e) {
        failf("std::exception in %s::onGetPacket(0x%04X) - %s", m_name, type, e.what());
    } catch (...) {
        failf("Unknown exception in %s::onGetPacket(0x%04X)", m_name, type);
    }
    return true;
}

bool BaseProtocol::onRTT(uint32_t ms)
{
    RTTStat& s = m_rtt;
    ++s.count;
    // Sample 1 goes to slot 0, sample 10 to slot 9, and sample 11 replaces the oldest in slot 0.
    const uint32_t slot = (s.count - 1) % RTTStat::kRing;
    s.sum += ms;
    // The displaced sample must leave the sum before its slot is overwritten. After ten samples of
    // 20 the sum is 200; a sample of 50 makes it 250 - 20 = 230, average 23.
    if (s.count > RTTStat::kRing) s.sum -= s.ring[slot];
    s.ring[slot] = ms;
    s.avg = s.sum / (s.count < RTTStat::kRing ? s.count : RTTStat::kRing);
    s.last = ms;
    if (s.count == 1) {
        s.firstAvg = s.avg;
        s.min = s.max = ms;
        return true;
    }
    // Unlike the average, min and max cover all samples since the first, not just those in the
    // ring.
    if (ms < s.min) s.min = ms;
    if (ms > s.max) s.max = ms;
    return false;
}

BasePacket* BaseProtocol::makePacket(uint32_t type, uint32_t bodySize)
{
    return makeBasePacket(type, bodySize);
}

void BaseProtocol::applyPacket(BasePacket* p)
{
    switch (p->type()) {
    case Type::Bye:
        LOG_INF("Receive BYE packet, close connection ...");
        if (m_stream) m_stream->close();
        return;
    case Type::KeepAlive: return;
    // The peer's clock value is echoed unchanged, so the two clocks need not agree.
    case Type::Ping: send(new Pong(static_cast<Ping*>(p)->clock())); return;
    case Type::Pong:
        // Without this test a Pong at count 0 would wrap the counter, and sendPing() would then
        // stay silent.
        if (outstandingPings) --outstandingPings;
        // Unsigned subtraction survives a clock wrap: sent at 0xFFFFFFF0 and answered at 0x10
        // gives 32 ms.
        onRTT(now() - static_cast<Pong*>(p)->clock());
        return;
    default: throwExceptionf("%s: Unknown how to apply packet %u (0x%08x)", m_name, p->type(), p->type());
    }
}

void BaseProtocol::sendPing()
{
    if (outstandingPings != 0) return;
    outstandingPings = 1;
    send(new Ping(now()));
}

void BaseProtocol::sendBye()
{
    if (m_stream) send(StaticPacket::bye());
}

} // namespace DP
