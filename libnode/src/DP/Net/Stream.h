#pragma once
// DP::Net::Stream: one stream of a joined conference on the local node. On a receiving node it keeps
// the current seeder (confirmed) and the selected one (Subscribe sent or about to be), follows the
// path finder's choices, answers other nodes' subscriptions within the upload budget and takes
// data only from the confirmed seeder link. On the source node it never subscribes and receives
// reliable data instead of sending it. Thread: the session's loop; publish from any thread.
#include "DP/BaseStream.h"
#include "DP/Net/CnfNode.h"

#include "ASIO/Timer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace DP::Net {

class SessionImpl;

class Stream : public BaseStream {
public:
    Stream(SessionImpl& session, uint32_t conferenceId, uint32_t streamId, uint32_t type, std::string name,
           BaseNode* n0);
    ~Stream() override;

    AbstractSDM* createSDM(uint32_t type) override;
    RDataManager* createRDM(uint32_t type) override;
    void send2Server(Packets::BasePacket* packet) override;
    void send2Seeder(Packets::BasePacket* packet) override;
    void onSubscriberRemoved(Subscriber* subscriber) override;
    void onBadStat(int32_t value, int32_t delay) override;
    void onGoodStat(int32_t value, int32_t delay) override;
    void onStreamData(Packets::P2PStrmData* packet, uint32_t peerDid, ASIO::IOStream* connection) override;
    void onStrmSubscribe(ASIO::IOStream* connection, uint32_t fromIndex, uint32_t peerVersion) override;
    using BaseStream::onSubscribed;
    void onSubscribed(Packets::P2PStrmSubscribed* packet, uint32_t peerDid, ASIO::IOStream* connection) override;
    void onStrmDecline(ASIO::IOStream* connection, uint32_t reason) override;

    bool isMine();
    bool isClosed() const noexcept { return m_closed; }
    bool hadSubscribers() const noexcept { return m_isHadSubscribers; }
    uint32_t ageMs() const;
    // The node is the current seeder on the link the subscription was confirmed over.
    bool isCurrentSeeder(const Node* node) const;
    const CnfNode& currentSeeder() const noexcept { return m_current; }
    const CnfNode& selectedSeeder() const noexcept { return m_selected; }
    uint32_t foreignPackets() const noexcept { return m_foreign; }

    // Sends Decline to every subscriber, ends every subscription, raises onStrmStoped. Idempotent.
    void close();
    // Locally produced data: stored and sent to the subscribers on the loop.
    void publish(Packets::P2PStrmData* packet);

    // Server notices.
    void onStrmInfo(const Packets::StrmInfo& packet);
    void onStrmJoined(const Packets::StrmJoined& packet);

    // The seeder state machine, driven by the path finder and the stream's timers.
    bool selectSeeder(const CnfNode& candidate);
    void updateSeeder(bool preferred);
    void doUpdateSeeder();

    // (node, level) of every node-map entry, in node id order (a copy taken under the lock).
    std::vector<std::pair<uint32_t, int32_t>> mapLevels() const;

    void dump(std::string& text);

private:
    void recordDecline(uint32_t nodeId, uint32_t reason);
    void resetHadSubscribersWithDelay();
    // The had-subscribers timer fired.
    void iosTimerExpired();
    void fixUp();
    // A system proxy among the nodes, when linked, becomes the reliable-data sender's way out.
    void tellSenderOfProxy(const std::vector<uint32_t>& nodeIds);
    static uint64_t serialOf(ASIO::IOStream* connection);

    SessionImpl& m_session;
    CnfNode m_current;
    uint64_t m_currentConnection = 0;
    CnfNode m_selected;
    uint64_t m_selectedConnection = 0;
    bool m_isHadSubscribers = false;
    bool m_closed = false;
    const uint32_t m_createdAt;
    ASIO::Timer::Ptr m_hadSubscribersTimer;
    ASIO::Timer::Ptr m_updateSeederTimer;
    ASIO::Timer::Ptr m_declineTimer;
    uint32_t m_foreign = 0;
};

} // namespace DP::Net
