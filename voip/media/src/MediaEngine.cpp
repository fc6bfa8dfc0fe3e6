#include "MediaEngine.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "Log/Log.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"

#include <exception>
#include <sstream>

namespace qv {

MediaEngine::MediaEngine(int32_t mediaType, ASIO::EventLoop& loop)
    : m_loop(loop), m_mediaType(mediaType), m_destination(boost::asio::ip::address_v4::any(), 0)
{}

MediaEngine::~MediaEngine()
{
    if (m_timer) m_timer->stop();
    closeTransport();
}

void MediaEngine::closeTransport()
{
    if (!m_transport || m_closedTransport.exchange(m_transport.get()) == m_transport.get()) return;
    // The engine is the transport's agent: held until the loop ran the close.
    if (auto self = weak_from_this().lock()) {
        m_loop.dispatch([self, transport = m_transport] { transport->close(); });
        return;
    }
    m_transport->close(); // going, never stopped: nothing else holds it
}

void MediaEngine::setSession(std::shared_ptr<VoIPSession> session, std::shared_ptr<SBCInfo> sbc, LevelsSink levels)
{
    m_session = std::move(session);
    if (sbc) m_sbc = std::move(sbc);
    if (levels) m_levels = std::move(levels);
}

void MediaEngine::setMediaEncryption(MediaEncryption::Ptr encryption)
{
    m_encryption = std::move(encryption);
    bool present = m_encryption != nullptr;
    if (present != m_encryptionSet) {
        onEncryptionChanged(present);
        m_encryptionSet = present;
    }
}

void MediaEngine::onEncryptionChanged(bool)
{
    if (m_transport) m_transport->bridge().setMediaEncryption(m_encryption);
}

Utils::Result<void, Error> MediaEngine::applyDestination()
{
    if (!m_transport) {
        std::ostringstream text;
        text << toString(Error::NoTransport) << ": RTPTransport=" << static_cast<const void*>(m_transport.get());
        return Utils::Failure(Error::NoTransport, text.str());
    }
    m_transport->bridge().setDST(m_destinationHost, static_cast<uint16_t>(m_destinationPort));
    return {};
}

std::string MediaEngine::endpointText(const Endpoint& e)
{
    std::string host = e.address().to_string();
    if (e.address().is_v6()) host = "[" + host + "]";
    return host + ":" + std::to_string(e.port());
}

void MediaEngine::setDestination(const Endpoint& endpoint)
{
    if (m_stopped) return;
    if (!m_transport) {
        // The transport numbers media 1 (audio) and 8 (video): no-voice audio and screen sharing
        // travel as media 1, with audio's socket sizes and voice QoS.
        const int32_t media = m_mediaType == 8 ? 8 : 1;
        m_transport = MTE::DualRTPTransport::Ptr::adopt(new MTE::DualRTPTransport(m_loop, m_sbc, this, nullptr, media));
        m_transport->bridge().setMediaEncryption(m_encryption);
        if (!m_timer) onTimer();
    }
    if (endpoint == m_destination) return;
    m_destination = endpoint;
    m_destinationHost = endpoint.address().to_string();
    m_destinationPort = endpoint.port();
    m_transport->bridge().setDST(m_destinationHost, endpoint.port());
}

void MediaEngine::onRTPPacket(const uint8_t* data, uint32_t size)
{
    if (m_stopped || m_paused) return;
    MTE::RTPHeader header;
    if (auto parsed = header.parse(data, size); !parsed)
        LOG_FLT(" RTP processing error: %s", MTE::toString(parsed.error()));
    else if (!header.csrcs.empty())
        onCSRCList(header);
}

void MediaEngine::onCSRCList(const MTE::RTPHeader& header)
{
    // A stopped engine names no speakers.
    if (m_stopped || !m_levels) return;
    std::map<uint32_t, int32_t> levels;
    for (uint32_t csrc : header.csrcs) levels.emplace(csrc >> 4, static_cast<int32_t>(csrc & 0x0F));
    if (!levels.empty()) m_levels(levels);
}

void MediaEngine::startTimer(uint32_t ms)
{
    if (m_stopped) return;
    if (!m_timer) m_timer = RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(m_loop.ioContext()));
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    m_timer->start(ms, [weak] {
        auto self = weak.lock();
        if (self && !self->m_stopped) self->onTimer();
    });
}

void MediaEngine::stop()
{
    if (m_stopped.exchange(true)) return;
    // The timer belongs to the loop; an engine that never armed one touches no loop here (a
    // dropped candidate's engines stop on a worker thread of their own).
    if (RefObj::Ptr<ASIO::Timer> timer = std::move(m_timer)) m_loop.post([timer]() mutable { timer->stop(); });
    m_session.reset();
}

} // namespace qv
