#pragma once
// qv::MTE::P2P::DirectRTPTransport: the direct path of one media between the two ends of a call
// (transport type 2): a LAN and a STUN channel, the exchange of peer info
// ("id:%u,key:%u,strm:%u,sec:%s") and ICE candidates through the media's signalling (P2PSignals),
// the SRTP built from both ends' sec keys, and FAIL after 30 s in PROBE. Nothing is sent or taken
// while the encryption is not set. Runs on its loop.
#include "MTE/ARTPTransport.h"
#include "MTE/P2P/DirectRTPChannel.h"
#include "MTE/P2P/ICECandidate.h"
#include "Utils/Mutex.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace qv::MTE::P2P {

// Where the direct transport's messages to the peer go (the media's RT filter plugin: P2P-INFO,
// P2P-ICE, P2P-STATUS lines). Called on the transport's loop. Signals that are also a RefObj are
// held with a reference between start and stop.
class P2PSignals {
public:
    virtual ~P2PSignals() = default;
    virtual void sendInfo(const std::string& text) = 0;
    virtual void sendICE(const std::string& text) = 0;
    virtual void sendStatus(int32_t state) = 0;
};

class DirectRTPTransport : public ARTPTransport {
public:
    using Ptr = RefObj::Ptr<DirectRTPTransport>;

    struct PeerInfo {
        uint32_t id = 0, key = 0, strm = 0;
        std::string sec; // base64 of 30 bytes; a secret, never logged
        std::vector<ICECandidate::Ptr> candidates;

        bool complete() const { return id != 0 && strm != 0 && !sec.empty(); }
        std::string toText() const;
        // The text without its sec item, for logs.
        std::string toLogText() const;
        void clear();
    };

    DirectRTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* agent, int32_t media);
    ~DirectRTPTransport() override;

    void start(P2PSignals* signals);
    void stop();
    void setPeerInfo(const std::string& text);
    void addPeerICE(const std::string& text);
    void addMyICE(const ICECandidate::Ptr& candidate);
    void removeMyICE(const ICECandidate* candidate);
    void removePeerICE(const ICECandidate* candidate);
    void printChannels(const std::string& prefix, std::string& out) const;
    // The debug listing of this transport (infos without keys, candidates, channels), as its loop
    // last refreshed it; any thread.
    std::string listing() const;

    void onStateChanged() override;
    void onTimer() override;
    void selectActiveChannel(bool quiet) override;
    void close() override;

    bool isStarted() const noexcept { return m_started.load(); }
    const PeerInfo& my() const noexcept { return m_my; }
    const PeerInfo& peer() const noexcept { return m_peer; }
    const std::string& stunHost() const noexcept { return m_stunHost; }
    uint32_t stunPort() const noexcept { return m_stunPort; }
    uint32_t stateChangedAt() const noexcept { return m_stateChangedAt; }

private:
    void buildEncryption();
    void refreshListing();

    std::atomic<bool> m_started{false};
    mutable Utils::Mutex m_listingLock;
    std::string m_listing TK_GUARDED_BY(m_listingLock);
    uint32_t m_stateChangedAt = 0;
    P2PSignals* m_signals = nullptr;
    // The reference that keeps counted signals (the RT filter plugin) alive from start to stop.
    RefObj::Ptr<RefObj> m_signalsRef;
    PeerInfo m_my, m_peer;
    std::string m_stunHost;
    uint32_t m_stunPort = 0;
};

} // namespace qv::MTE::P2P
