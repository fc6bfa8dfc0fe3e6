#pragma once
// DP::QorvaneSDM: the data manager of screen streams (type 2). Keeps the current state of the
// screen rather than its history: the META, the newest content of each block, the BLOCKS packets
// of the current frame and the side channels (64 ring slots, one latest-only slot, one slot per
// property key). A subscriber that joins late or falls behind gets the newest content of each
// changed block once, merged into packets below 2000 payload bytes. A subscriber whose
// connection still writes at a frame end is paused until its connection has sent everything.
// META records outside the codec's limits and truncated block packets are refused.
// Thread: the session's loop; nextPacket/rewind from the local consumer's thread. Every access to
// the stored state holds the manager's lock.
#include "DP/AbstractSDM.h"
#include "DP/QVBlocks.h"
#include "DP/QVDPList.h"
#include "DP/Subscriber.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace DP {

class QorvaneSDM : public AbstractSDM {
public:
    enum Kind : uint16_t {
        META = 1,
        BLOCK = 2,
        BLOCK_EOF = 3,
        APP_DATA = 4,
        LATEST = 5,
        PROPERTY = 6,
        BLOCKS = 8,
        BLOCKS_EOF = 9,
    };
    static constexpr uint32_t kRing = 64;
    static constexpr uint32_t kStatRing = 25;
    static constexpr uint32_t kMaxTileSize = 80;
    static constexpr uint32_t kMaxTiles = 65535;
    static constexpr uint64_t kMaxPixels = 8192ull * 8192ull;
    static constexpr uint32_t kMaxKeys = 4096;
    static constexpr uint32_t kOldPeerVersion = 0x00010001;

    struct Geometry {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t blockSize = 0;
        uint32_t colorBits = 0; // 0: not in the record
        uint32_t totalBlocks = 0;
    };
    // Reads a META packet's parameter record; false (with the reason) when it is refused.
    static bool readMeta(const Packets::P2PStrmData& packet, Geometry& geometry, const char*& why);

    class QSubscriber : public Subscriber {
    public:
        using Subscriber::Subscriber;
        uint32_t lastEofFrame = 0;
        int32_t skipped = 0;
    };

    struct SizeStat {
        uint32_t ring[kStatRing] = {};
        uint32_t count = 0;
        uint32_t min = 0, max = 0, last = 0;
        void add(uint32_t v);
        uint32_t avg() const;
    };

    explicit QorvaneSDM(BaseStream& stream);
    ~QorvaneSDM() override;

    Subscriber* createSubscriber(ASIO::IOStream* connection, uint32_t peerVersion) override;
    bool sendToSubscriber(Subscriber* subscriber, Packets::P2PStrmData* packet) override;
    // Index gaps are normal here: a catch-up skips block versions that newer ones replaced.
    void onDataLost(uint32_t lastIndex, uint32_t newIndex) override;
    void onSubscriberAllBuffersWriten(Subscriber* subscriber) override;
    void fillSubscribed(Packets::P2PStrmSubscribed* packet) override;
    void onSubscribe(Subscriber* subscriber, uint32_t fromIndex) override;
    void onUnindexedData(Packets::P2PStrmData* packet) override;
    void onStrmData(Packets::P2PStrmData* packet) override;
    void fillStat(Subscriber* subscriber, Packets::P2PStrmStat* stat) override;
    void onStat(Packets::P2PStrmStat* stat) override;
    void onDataAck(Subscriber* subscriber, Packets::P2PStrmDataAck* packet, ASIO::IOStream* connection) override;
    void dump(std::string& text) override;

    // Stores a packet by kind (takes its own reference). False when the packet is malformed.
    bool addData(Packets::P2PStrmData* packet);
    // The next stored packet newer than fromIndex for the local consumer (one reference for the
    // caller), or null.
    Packets::P2PStrmData* nextPacket(uint32_t fromIndex);
    void rewind();

    // State for tests and dumps (under the lock).
    bool hasMeta() const;
    Geometry geometry() const;
    uint32_t blocksPresent() const;
    uint32_t frames() const;

    std::function<uint32_t()> clock;

protected:
    uint32_t now() const;
    bool setMetaPacket(Packets::P2PStrmData* packet);
    bool addBlock(Packets::P2PStrmData* packet);
    bool addBlocks(Packets::P2PStrmData* packet);
    void storeBlock(uint32_t index, uint32_t blockNumber, const uint8_t* bytes, uint32_t size);
    void endOfFrame(uint32_t index, uint32_t receiveTime);
    void purgeBlocksPackets();
    void dropScreen();
    // Sends the stored state from slot q on; stops when the subscriber is not ready.
    void sendFrom(QSubscriber* subscriber, QVDPList::Slot* q);
    // A merged BLOCKS packet of the block slots from s (last: the last slot merged).
    Packets::P2PStrmData* buildMerged(QVDPList::Slot* s, QVDPList::Slot*& last);
    bool sendOne(Subscriber* subscriber, Packets::P2PStrmData* packet);

    mutable std::recursive_mutex m_lock;
    QVDPList::List m_list;
    QVDPList::Slot m_metaSlot;
    Geometry m_geometry;
    std::unique_ptr<QVDPList::Slot[]> m_blocks;
    QVDPList::Slot m_ring[kRing];
    uint32_t m_ringPos = 0;
    QVDPList::Slot m_latest;
    std::map<uint32_t, std::unique_ptr<QVDPList::Slot>> m_keyed;
    std::vector<std::unique_ptr<QVDPList::Slot>> m_blocksPackets;
    uint32_t m_blocksPacketCount = 0;

    bool m_frameEnded = false;
    uint32_t m_lastEofIndex = 0;
    uint32_t m_lastEofTime = 0;
    uint32_t m_frames = 0;
    uint32_t m_created;
    uint32_t m_frameBytes = 0;
    uint32_t m_frameBlocks = 0;
    SizeStat m_bytesStat;
    SizeStat m_blocksStat;
    uint32_t m_pings = 0;
    Packets::P2PStrmData* m_merged = nullptr;
    QVDPList::Slot* m_cursor = nullptr;
};

} // namespace DP
