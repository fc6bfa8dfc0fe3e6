#pragma once
// qv::MTE::ARTPTransport: base of the two paths of a media stream (1 bridge, 2 direct). It owns
// an ordered list of channels, keeps one active for sending, runs the transport state (0 OFF,
// 100 PROBE, 200 ESTABLISHED, 201 ACTIVE, 400 FAIL), applies SRTP to both directions, serves the
// media library as its Transport and hands received packets to the stream's agent. Selection,
// timer, channel callbacks and close run on its loop; the adapter on the media threads.
#include "MTE/ARTPChannel.h"
#include "MTE/RTPStats.h"
#include "MediaEncryption.h"
#include "RefObj.h"

#include "Media/Streams/Transport.h"
#include "Utils/Mutex.h"

#include <memory>
#include <mutex>
#include <vector>

namespace ASIO {
class EventLoop;
class Timer;
} // namespace ASIO

namespace qv {
struct SBCInfo;
}

namespace qv::MTE {

class RTPAgent;

class ARTPTransport : public RefObj {
public:
    using Ptr = RefObj::Ptr<ARTPTransport>;
    enum State : int32_t { OFF = 0, PROBE = 100, ESTABLISHED = 200, ACTIVE = 201, FAIL = 400 };
    // The SRTP working buffer; a packet that does not fit with its trailer is dropped and counted.
    static constexpr uint32_t kWorkBuffer = 1520;

    class WEBRTCTransport : public Media::Streams::Transport {
    public:
        explicit WEBRTCTransport(ARTPTransport& owner) : m_owner(owner) {}
        bool SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions& options) override;
        bool SendRtcp(const uint8_t* packet, size_t length) override;

    private:
        ARTPTransport& m_owner;
    };

    ARTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* agent, int32_t media, int32_t type);
    ~ARTPTransport() override;

    void setState(int32_t state);
    void setSelected(bool selected);
    void setReceiving(bool on) noexcept { m_receiving = on; }
    bool receiving() const noexcept { return m_receiving; }
    void setMediaEncryption(MediaEncryption::Ptr encryption);
    // On: nothing is sent or delivered while no encryption is set (the direct path).
    void setRequireEncryption(bool on) noexcept { m_requireEncryption = on; }
    bool hasEncryption() const;

    void onRTPReceived(const uint8_t* data, uint32_t length);
    void onRTCPReceived(const uint8_t* data, uint32_t length);
    // A received bridge ping (52 or 80 bytes; shorter records carry no block).
    void onPingReceived(const uint8_t* record, uint32_t length, uint32_t now, bool rtcp);

    virtual void onStateChanged() {}
    virtual void onTimer();
    virtual void onNewActiveChannel() {}
    virtual void selectActiveChannel(bool quiet);
    virtual void close();

    bool isClosed() const noexcept { return m_agent == nullptr; }
    int32_t media() const noexcept { return m_media; }
    int32_t type() const noexcept { return m_type; }
    int32_t state() const noexcept { return m_stats->state.load(); }
    RTPStats& stats() noexcept { return *m_stats; }
    const RTPStats::Ptr& statsPtr() const noexcept { return m_stats; }
    Media::Streams::Transport& adapter() noexcept { return m_adapter; }
    ASIO::EventLoop& loop() noexcept { return m_loop; }
    const std::shared_ptr<SBCInfo>& sbc() const noexcept { return m_sbc; }
    ARTPChannel::Ptr activeChannel() const;
    const std::vector<ARTPChannel::Ptr>& channels() const noexcept { return m_channels; }
    std::string print() const { return m_stats->print(); }

protected:
    void appendChannel(ARTPChannel::Ptr channel) { m_channels.push_back(std::move(channel)); }
    bool send(const uint8_t* packet, size_t length, bool rtcp);
    void deliver(const uint8_t* data, uint32_t length, bool rtcp);

    ASIO::EventLoop& m_loop;
    std::shared_ptr<SBCInfo> m_sbc;
    RTPAgent* m_agent;
    const int32_t m_media;
    const int32_t m_type;
    bool m_receiving = true;
    bool m_requireEncryption = false;
    WEBRTCTransport m_adapter;
    RTPStats::Ptr m_stats;
    RefObj::Ptr<ASIO::Timer> m_timer;
    MediaEncryption::Ptr m_encryption TK_GUARDED_BY(m_lock);
    ARTPChannel::Ptr m_active TK_GUARDED_BY(m_lock);
    mutable Utils::Mutex m_lock;
    bool m_selecting = false;
    std::vector<ARTPChannel::Ptr> m_channels;
};

} // namespace qv::MTE
