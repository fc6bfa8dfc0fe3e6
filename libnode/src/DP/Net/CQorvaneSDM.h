#pragma once
// DP::Net::CQorvaneSDM: the screen data manager of a session's stream. On the source node it numbers
// what the local node produces and hands it to the stream; everywhere it keeps the upload budget
// (14 for an own stream, 1 per subscriber fed) and raises onStrmData for received data.
// Thread: the senders on the producer's thread (the stream posts to the loop); the rest on the loop.
#include "DP/QorvaneSDM.h"

#include <atomic>
#include <cstdint>

namespace DP::Net {

class SessionImpl;
class Stream;

class CQorvaneSDM : public QorvaneSDM {
public:
    static constexpr int32_t kOwnStreamCost = 14;

    CQorvaneSDM(SessionImpl& session, Stream& stream);
    ~CQorvaneSDM() override;

    void addLocalData(Packets::P2PStrmData* packet, bool assignIndex) override;
    bool sendToSubscriber(Subscriber* subscriber, Packets::P2PStrmData* packet) override;
    void onSubscribe(Subscriber* subscriber, uint32_t fromIndex) override;
    void onStrmData(Packets::P2PStrmData* packet) override;
    void onSubscriberRemoved(Subscriber* subscriber) override;

    // A data packet of the stream with size bytes from data (none when null); null when the
    // stream is not the local node's.
    Packets::P2PStrmData* newDataPacket(uint32_t size, uint16_t kind, const void* data);
    void sendMeta(const void* data, uint32_t size);
    void sendAppData(const void* data, uint32_t size);
    void sendProperty(const void* data, uint32_t size, uint32_t id);
    void sendLatestData(const void* data, uint32_t size);
    // A finished BLOCKS packet (takes over its reference).
    void sendBlocks(Packets::P2PStrmData* packet);

    bool own() const noexcept { return m_own; }
    // Frame ends sent to subscribers, one per subscriber and frame.
    uint32_t sentFrames() const noexcept { return m_sentFrames.load(); }

private:
    void publish(Packets::P2PStrmData* packet);

    SessionImpl& m_session;
    Stream& m_owner;
    uint32_t m_counter = 0;
    const bool m_own;
    std::atomic<uint32_t> m_sentFrames{0};
};

} // namespace DP::Net
