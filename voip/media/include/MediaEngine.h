#pragma once
// qv::MediaEngine: base of a call's media engines (the voice and video channels and the plain
// engines of no-voice audio and screen sharing) and the receiver of its media's transport pair.
// It keeps the remote destination, the session, the encryption, the transport and a one-shot
// timer, and turns the CSRC list of received RTP into the conference's speaker levels. Runs on
// the service loop given at construction; stop() may be called from any thread, and the transport
// pair closes on that loop.
#include "Error.h"
#include "MTE/RTPAgent.h"
#include "MediaEncryption.h"
#include "RefObj.h"
#include "Utils/Result.h"

#include <boost/asio/ip/udp.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ASIO {
class EventLoop;
class Timer;
} // namespace ASIO

namespace qv {

class VoIPSession;
struct SBCInfo;

namespace MTE {
class DualRTPTransport;
struct RTPHeader;
} // namespace MTE

class MediaEngine : public MTE::RTPAgent, public std::enable_shared_from_this<MediaEngine> {
public:
    using Ptr = std::shared_ptr<MediaEngine>;
    using Endpoint = boost::asio::ip::udp::endpoint;
    // Session id → level (0..15) of the speakers a packet's CSRC list names.
    using LevelsSink = std::function<void(const std::map<uint32_t, int32_t>&)>;

    MediaEngine(int32_t mediaType, ASIO::EventLoop& loop);
    ~MediaEngine() override;

    int32_t mediaType() const noexcept { return m_mediaType; }

    // The call's session, the SBC record its transports read and where speaker levels go.
    void setSession(std::shared_ptr<VoIPSession> session, std::shared_ptr<SBCInfo> sbc = {}, LevelsSink levels = {});
    void setMediaEncryption(MediaEncryption::Ptr encryption);
    void resetEncryptionFlag() noexcept { m_encryptionSet = false; }
    // Hands destinationHost:destinationPort to the bridge transport; Error::NoTransport without one.
    Utils::Result<void, Error> applyDestination();
    void startTimer(uint32_t ms);
    void onCSRCList(const MTE::RTPHeader& header);

    void onRTPPacket(const uint8_t* data, uint32_t size) override;
    void onRTCPPacket(const uint8_t*, uint32_t) override {}
    virtual void setDestination(const Endpoint& endpoint);
    virtual void start() {}
    virtual void stop();
    virtual void setPaused(bool paused) { m_paused = paused; }
    // The port the SDP names for this media: 1 here, -1 (written 65535) for voice and video.
    virtual int32_t localPort() const { return 1; }
    virtual void onEncryptionChanged(bool on);
    virtual void onTimer() {}

    MTE::DualRTPTransport* transport() const noexcept { return m_transport.get(); }
    const Endpoint& destination() const noexcept { return m_destination; }
    // "host:port", an IPv6 host in brackets, as the channels log a destination.
    static std::string endpointText(const Endpoint& e);
    bool isStopped() const noexcept { return m_stopped.load(); }

protected:
    // Closes the transport pair once, on the loop its datagram handlers run on (at once when called
    // there), holding the engine until then: an engine stops and goes on other threads (its own
    // worker, the last owner's). From the destructor of an engine never stopped: at once.
    void closeTransport();

    ASIO::EventLoop& m_loop;
    const int32_t m_mediaType;
    Endpoint m_destination;
    RefObj::Ptr<ASIO::Timer> m_timer;
    std::shared_ptr<VoIPSession> m_session;
    std::shared_ptr<SBCInfo> m_sbc;
    LevelsSink m_levels;
    MediaEncryption::Ptr m_encryption;
    RefObj::Ptr<MTE::DualRTPTransport> m_transport;
    std::string m_destinationHost;
    int32_t m_destinationPort = -1;
    bool m_encryptionSet = false;
    bool m_paused = false;
    std::atomic<bool> m_stopped{false};
    std::atomic<MTE::DualRTPTransport*> m_closedTransport{nullptr};
};

} // namespace qv
