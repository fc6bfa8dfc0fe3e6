#pragma once
// DP::BaseStream: one published data flow of a conference on this node. Owns the stream's data
// manager and reliable-data manager, the subscribers this node feeds, the delay measurement to
// its own seeder with the level and delay it reports, and the stream's node map (who feeds whom).
// Everything but the node map runs on the session's loop; the node map is guarded by the stream
// lock so that other threads may read it.
#include "DP/StrmNodeMap.h"
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>

namespace ASIO {
class IOStream;
}

namespace DP {

class AbstractSDM;
class BaseNode;
class RDataManager;
class Subscriber;

namespace Packets {
class BasePacket;
class P2PStrmData;
class P2PStrmDataAck;
class P2PStrmDecline;
class P2PStrmPong;
class P2PStrmStat;
class P2PStrmSubscribed;
class StrmInfo;
class StrmJoined;
struct SNMEntry;
} // namespace Packets

class BaseStream : public RefObj {
public:
    static constexpr int32_t kNoLevel = -1000000;
    static constexpr uint32_t kNoDelay = 1000000;
    static constexpr uint32_t kReportIntervalMs = 30000;

    // Delay statistics over the last 5 P2PStrmStat samples from the seeder (ms).
    struct DelayStat {
        static constexpr uint32_t kRing = 5;
        uint32_t ring[kRing] = {};
        uint32_t count = 0;
        uint32_t sum = 0;
        uint32_t avg = 0;
        uint32_t min = 0;
        uint32_t max = 0;
        uint32_t last = 0;
    };

    BaseStream(uint32_t conferenceId, uint32_t streamId, uint32_t type, std::string name, BaseNode* n0);
    ~BaseStream() override;

    virtual AbstractSDM* createSDM(uint32_t type);
    virtual RDataManager* createRDM(uint32_t type) = 0;
    // Takes over the packet's reference.
    virtual void send2Server(Packets::BasePacket* packet) = 0;
    virtual void send2Seeder(Packets::BasePacket* packet) = 0;
    virtual void onSNMEntry(const Packets::SNMEntry& entry);
    virtual void onSubscriberRemoved(Subscriber* subscriber);
    // Creates both managers; throws when the stream type has none.
    virtual void init();
    virtual void onBadStat(int32_t value, int32_t delay) { (void)value, (void)delay; }
    virtual void onGoodStat(int32_t value, int32_t delay) { (void)value, (void)delay; }

    // Entry points of the peer links. The defaults: data is the seeder's, a subscription request
    // subscribes, confirmations and declines are the concrete stream's business.
    virtual void onStreamData(Packets::P2PStrmData* packet, uint32_t peerDid, ASIO::IOStream* connection);
    virtual void onStrmSubscribe(ASIO::IOStream* connection, uint32_t fromIndex, uint32_t peerVersion);
    virtual void onSubscribed(Packets::P2PStrmSubscribed* packet, uint32_t peerDid, ASIO::IOStream* connection);
    virtual void onStrmDecline(ASIO::IOStream* connection, uint32_t reason);

    bool subscribe(ASIO::IOStream* connection, uint32_t fromIndex, uint32_t peerVersion);
    void unSubscribe(ASIO::IOStream* connection, bool notifyProtocol);
    void unSubscribeAll();
    void onSubscriberAllBuffersWriten(ASIO::IOStream* connection);
    void onDataAck(ASIO::IOStream* connection, Packets::P2PStrmDataAck* packet);
    void onPong(Packets::P2PStrmPong* pong, ASIO::IOStream* connection);
    void onStat(Packets::P2PStrmStat* stat, ASIO::IOStream* connection);

    void onSeederData(Packets::P2PStrmData* packet);
    void onSubscribed(Packets::P2PStrmSubscribed* packet, BaseNode* seederNode);
    void onSeederConnectionUpdated(BaseNode* seederNode, bool force);
    // One reference per subscriber, a plain send on each connection.
    void sendToAllSubscribers(Packets::BasePacket* packet);
    // Through the data manager's flow control.
    void forwardToSubscribers(Packets::P2PStrmData* packet);
    void reportJoined();
    void sendStrmJoined(uint32_t sn);
    void applyStrmInfo(const Packets::StrmInfo& packet);
    void onStrmJoinedNotice(const Packets::StrmJoined& packet);

    // Node map (under the stream lock).
    void update(uint32_t node, uint32_t partner, int32_t level, uint32_t delay);
    uint32_t partnerOf(uint32_t node) const;
    int32_t levelOf(uint32_t node) const;
    uint32_t delayOf(uint32_t node) const;

    uint32_t conferenceId() const noexcept { return m_conferenceId; }
    uint32_t streamId() const noexcept { return m_streamId; }
    uint32_t type() const noexcept { return m_type; }
    const std::string& name() const noexcept { return m_name; }
    BaseNode* n0() const noexcept { return m_n0; }
    uint32_t n0Id() const noexcept { return m_n0Id; }
    AbstractSDM* sdm() const noexcept { return m_sdm; }
    RDataManager* rdm() const noexcept { return m_rdm; }
    const std::map<ASIO::IOStream*, std::unique_ptr<Subscriber>>& subscribers() const noexcept { return m_subscribers; }
    Subscriber* subscriberOf(ASIO::IOStream* connection) const;
    int32_t level() const noexcept { return m_level; }
    uint32_t seederDelay() const noexcept { return m_seederDelay; }
    uint32_t ownDelay() const noexcept { return m_ownDelay; }
    uint32_t seederNodeId() const noexcept { return m_sn; }
    uint64_t seederConnectionId() const noexcept { return m_seederConnectionId; }
    uint32_t lastIndex() const noexcept { return m_lastIndex; }
    const DelayStat& delayStat() const noexcept { return m_stat; }

    // The millisecond clock of stat reports and pongs.
    std::function<uint32_t()> clock;
    uint32_t now() const;

    static inline std::atomic<int32_t> liveCount{0};

protected:
    Packets::P2PStrmSubscribed* buildSubscribed();
    void clearStat();

    uint32_t m_conferenceId;
    uint32_t m_streamId;
    uint32_t m_type;
    std::string m_name;
    BaseNode* m_n0;
    uint32_t m_n0Id;
    AbstractSDM* m_sdm = nullptr;
    RDataManager* m_rdm = nullptr;
    std::map<ASIO::IOStream*, std::unique_ptr<Subscriber>> m_subscribers;

    uint32_t m_sn = 0;
    uint64_t m_seederConnectionId = 0;
    int32_t m_level = kNoLevel;
    uint32_t m_seederDelay = kNoDelay;
    uint32_t m_ownDelay = kNoDelay;
    uint32_t m_lastReport = 0;
    DelayStat m_stat;
    uint32_t m_lastReportedAvg = 0;
    uint32_t m_lastIndex = 0;

    mutable std::shared_mutex m_lock;
    StrmNodeMap m_nodeMap;
};

} // namespace DP
