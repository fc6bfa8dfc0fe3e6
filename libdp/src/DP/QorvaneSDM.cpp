#include "DP/QorvaneSDM.h"

#include "ASIO/IOStream.h"
#include "DP/BaseStream.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/QVDMStat.h"
#include "Log/Log.h"
#include "Utils/Clock.h"
#include "Utils/Format.h"

#include <cstring>

namespace DP {

using Packets::P2PStrmData;
using QVDPList::Slot;
using S = QVDMStat;

namespace {

uint32_t trailer32(const P2PStrmData& p)
{
    uint32_t v;
    std::memcpy(&v, p.data() + p.size() - 4, 4);
    return v;
}

uint32_t ceilDiv(uint32_t a, uint32_t b)
{
    return a / b + (a % b ? 1 : 0);
}

} // namespace

void QorvaneSDM::SizeStat::add(uint32_t v)
{
    ring[count % kStatRing] = v;
    ++count;
    last = v;
    if (count == 1) {
        min = max = v;
        return;
    }
    if (v < min) min = v;
    if (v > max) max = v;
}

uint32_t QorvaneSDM::SizeStat::avg() const
{
    const uint32_t n = count < kStatRing ? count : kStatRing;
    if (!n) return 0;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += ring[i];
    return static_cast<uint32_t>(sum / n);
}

bool QorvaneSDM::readMeta(const P2PStrmData& p, Geometry& g, const char*& why)
{
    g = Geometry{};
    // u32 n at +24, the record from +28, then 12 trailing bytes. The walk goes by the frame's
    // length: an entry needs 16 bytes of the frame from its start.
    if (p.size() >= 28) {
        const uint32_t end = p.size() >= 40 ? p.size() - 12 : 28;
        const uint8_t* d = p.data();
        // The geometry is read until width, height and block size were all seen; past that point
        // the walk only looks for the colour depth.
        uint32_t seen = 0;
        for (uint32_t at = 28; at + 4 <= end;) {
            const uint8_t tag = d[at];
            const uint32_t words = d[at + 1] + 1u;
            uint16_t value;
            std::memcpy(&value, d + at + 2, 2);
            if (tag >= 1 && tag <= 3 && seen != 7) {
                uint32_t* field[] = {&g.width, &g.height, &g.blockSize};
                *field[tag - 1] = value;
                seen |= 1u << (tag - 1);
            } else if (tag == 5) {
                g.colorBits = value;
            }
            at += words * 2 + 2;
        }
    }
    why = nullptr;
    if (g.width < 1 || g.height < 1 || g.blockSize < 1)
        why = "width, height and block size must be 1 or more";
    else if (g.blockSize > kMaxTileSize)
        why = "block size above 80";
    else if (g.colorBits != 0 && (g.colorBits < 5 || g.colorBits > 8))
        why = "colour depth outside 5-8";
    else if (uint64_t(g.width) * g.height > kMaxPixels)
        why = "picture too large";
    else if (uint64_t(ceilDiv(g.width, g.blockSize)) * ceilDiv(g.height, g.blockSize) > kMaxTiles)
        why = "more than 65535 blocks";
    if (why) return false;
    g.totalBlocks = ceilDiv(g.width, g.blockSize) * ceilDiv(g.height, g.blockSize);
    return true;
}

QorvaneSDM::QorvaneSDM(BaseStream& stream) : AbstractSDM(stream)
{
    m_list.cursor = &m_cursor;
    m_created = now();
}

QorvaneSDM::~QorvaneSDM()
{
    m_list.cursor = nullptr;
    if (m_merged) m_merged->release();
}

uint32_t QorvaneSDM::now() const
{
    return clock ? clock() : static_cast<uint32_t>(Utils::monotonicMs());
}

Subscriber* QorvaneSDM::createSubscriber(ASIO::IOStream* connection, uint32_t peerVersion)
{
    return new QSubscriber(connection, peerVersion);
}

bool QorvaneSDM::addData(P2PStrmData* p)
{
    p->addRef();
    const uint32_t cnf = m_stream.conferenceId(), strm = m_stream.streamId();
    switch (p->kind()) {
    case META: return setMetaPacket(p);
    case BLOCK: return addBlock(p);
    case BLOCK_EOF: p->receiveTime = now(); return addBlock(p);
    case APP_DATA: {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        Slot& s = m_ring[m_ringPos];
        s.setPacket(p);
        m_list.touch(&s);
        m_ringPos = (m_ringPos + 1) % kRing;
        return true;
    }
    case LATEST: {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_list.remove(&m_latest);
        m_latest.setPacket(p);
        m_list.append(&m_latest);
        return true;
    }
    case PROPERTY: {
        if (p->payloadSize() < 4) {
            LOG_PNC("QorvaneSDM[%u:%u]::addData() - property packet of %u bytes has no key", cnf, strm, p->size());
            p->release();
            return false;
        }
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        const uint32_t key = trailer32(*p);
        auto it = m_keyed.find(key);
        if (it == m_keyed.end()) {
            if (m_keyed.size() >= kMaxKeys) {
                LOG_PNC("QorvaneSDM[%u:%u]::addData() - %u property keys kept, refuse key %u", cnf, strm, kMaxKeys,
                        key);
                p->release();
                return false;
            }
            it = m_keyed.emplace(key, std::make_unique<Slot>()).first;
        }
        it->second->setPacket(p);
        m_list.touch(it->second.get());
        return true;
    }
    case BLOCKS: return addBlocks(p);
    case BLOCKS_EOF: p->receiveTime = now(); return addBlocks(p);
    default:
        LOG_PNC("QorvaneSDM::addData() - unknown data type 0x%08X", p->u32At(16));
        p->release();
        return true;
    }
}

void QorvaneSDM::dropScreen()
{
    m_list.remove(&m_metaSlot);
    m_metaSlot.clear();
    if (m_blocks)
        for (uint32_t i = 0; i < m_geometry.totalBlocks; ++i) m_list.remove(&m_blocks[i]);
    m_blocks.reset();
    for (uint32_t i = 0; i < m_blocksPacketCount; ++i) {
        m_list.remove(m_blocksPackets[i].get());
        m_blocksPackets[i]->clear();
    }
    m_blocksPacketCount = 0;
    m_frameEnded = false;
    m_geometry = Geometry{};
}

bool QorvaneSDM::setMetaPacket(P2PStrmData* p)
{
    const uint32_t cnf = m_stream.conferenceId(), strm = m_stream.streamId();
    Geometry g;
    const char* why = nullptr;
    if (!readMeta(*p, g, why)) {
        LOG_PNC("QorvaneSDM[%u:%u]::setMetaPacket() - refuse META (W: %u, H: %u, S: %u, C: %u): %s", cnf, strm, g.width,
                g.height, g.blockSize, g.colorBits, why);
        p->release();
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    dropScreen();
    m_geometry = g;
    LOG_DBG("QorvaneSDM[%u:%u]::setMetaPacket() - WIDTH: %u", cnf, strm, g.width);
    LOG_DBG("QorvaneSDM[%u:%u]::setMetaPacket() - HEIGHT: %u", cnf, strm, g.height);
    LOG_DBG("QorvaneSDM[%u:%u]::setMetaPacket() - TotalBlocks: %u (bs: %u)", cnf, strm, g.totalBlocks, g.blockSize);
    m_blocks.reset(new Slot[g.totalBlocks]);
    m_metaSlot.setPacket(p);
    m_list.append(&m_metaSlot);
    return true;
}

void QorvaneSDM::purgeBlocksPackets()
{
    for (uint32_t i = 0; i < m_blocksPacketCount; ++i) {
        m_list.remove(m_blocksPackets[i].get());
        m_blocksPackets[i]->clear();
    }
    m_blocksPacketCount = 0;
}

bool QorvaneSDM::addBlock(P2PStrmData* p)
{
    const uint32_t cnf = m_stream.conferenceId(), strm = m_stream.streamId();
    if (p->payloadSize() < 4) {
        LOG_PNC("QorvaneSDM[%u:%u]::addData() - block packet of %u bytes has no block number", cnf, strm, p->size());
        p->release();
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_blocks) {
        p->release();
        LOG_PNC("QorvaneSDM[%u:%u]::addData() - first data packet must be META.", cnf, strm);
        return true;
    }
    const uint32_t b = trailer32(*p) & 0xFFFF;
    if (b >= m_geometry.totalBlocks) {
        LOG_PNC("QorvaneSDM::onStrmData() - block out of range %u (max: %u)", b, m_geometry.totalBlocks);
        p->release();
        return true;
    }
    if (m_frameEnded) {
        purgeBlocksPackets();
        m_frameEnded = false;
    }
    const uint32_t bytes = p->size() - 28;
    S::add(S::counters.rxOldBlock);
    S::add(S::counters.rxBlocksCount);
    S::add(S::counters.rxBlocksSize, bytes);
    storeBlock(p->index(), b, p->payload(), bytes);
    if (p->kind() == BLOCK_EOF) endOfFrame(p->index(), p->receiveTime);
    p->release();
    return true;
}

bool QorvaneSDM::addBlocks(P2PStrmData* p)
{
    const uint32_t cnf = m_stream.conferenceId(), strm = m_stream.streamId();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_blocks) {
        p->release();
        LOG_PNC("QorvaneSDM[%u:%u]::addBlocks() - first data packet must be META.", cnf, strm);
        return true;
    }
    const uint32_t count = p->blockCount();
    const uint32_t index = p->index();
    if (count == 0 || count > index) {
        LOG_PNC("QorvaneSDM[%u:%u]::addBlocks() - %u blocks cannot end at index %u", cnf, strm, count, index);
        p->release();
        return false;
    }
    if (m_frameEnded) {
        purgeBlocksPackets();
        m_frameEnded = false;
    }
    // A frame that never ends must not pile up packets: its blocks live in their own slots anyway.
    if (m_blocksPacketCount >= m_geometry.totalBlocks + kRing) purgeBlocksPackets();
    if (m_blocksPacketCount == m_blocksPackets.size()) m_blocksPackets.push_back(std::make_unique<Slot>());
    Slot* slot = m_blocksPackets[m_blocksPacketCount++].get();
    slot->setPacket(p);
    m_list.append(slot);
    S::add(S::counters.rxNewBlocks);
    S::add(S::counters.rxBlocksCount, count);
    if (p->size() >= 4 * count + 24) S::add(S::counters.rxBlocksSize, p->size() - 4 * count - 24);
    QVBlocks::Reader r;
    uint32_t k = 0;
    for (bool on = r.begin(*p); on && k < count; on = r.next(), ++k)
        storeBlock(index - count + 1 + k, r.blockNumber(), r.bytes(), r.size());
    if (p->kind() == BLOCKS_EOF) endOfFrame(index, p->receiveTime);
    return true;
}

void QorvaneSDM::storeBlock(uint32_t index, uint32_t b, const uint8_t* bytes, uint32_t size)
{
    if (b >= m_geometry.totalBlocks) {
        LOG_PNC("QorvaneSDM[%u:%u]::onStrmData() - block out of range %u (max: %u)", m_stream.conferenceId(),
                m_stream.streamId(), b, m_geometry.totalBlocks);
        return;
    }
    if (size > 0xFFFF) {
        LOG_PNC("QorvaneSDM[%u:%u]::onStrmData() - block %u of %u bytes is too large", m_stream.conferenceId(),
                m_stream.streamId(), b, size);
        return;
    }
    m_frameBytes += size;
    ++m_frameBlocks;
    Slot& slot = m_blocks[b];
    if (slot.kind == Slot::Block && slot.screenBlock) {
        if (slot.screenBlock->index > index) {
            LOG_WRN("Incomming screen block #%u to old %u vs %u", b, index, slot.screenBlock->index);
            return;
        }
        m_list.remove(&slot);
    }
    slot.block(b)->assign(bytes, size, index);
    m_list.append(&slot);
}

void QorvaneSDM::endOfFrame(uint32_t index, uint32_t receiveTime)
{
    S::add(S::counters.rxEndOfFrame);
    ++m_frames;
    m_lastEofIndex = index;
    m_lastEofTime = receiveTime;
    m_frameEnded = true;
    m_bytesStat.add(m_frameBytes);
    m_blocksStat.add(m_frameBlocks);
    m_frameBytes = m_frameBlocks = 0;
}

void QorvaneSDM::onStrmData(P2PStrmData* p)
{
    switch (p->kind()) {
    case BLOCK_EOF:
    case LATEST:
    case PROPERTY:
    case 7:
    case BLOCKS_EOF: p->sendFlags |= Utils::IBuffer::BUF_NODELAY; break;
    default: break;
    }
    // Nothing malformed travels further down the tree.
    if (addData(p)) m_stream.forwardToSubscribers(p);
}

void QorvaneSDM::onUnindexedData(P2PStrmData* p)
{
    m_stream.forwardToSubscribers(p);
}

P2PStrmData* QorvaneSDM::buildMerged(Slot* s, Slot*& last)
{
    if (m_merged) m_merged->release();
    m_merged = nullptr;
    QVBlocks b;
    last = nullptr;
    for (; s && s->kind == Slot::Block; s = s->next) {
        const uint32_t size = s->screenBlock->size();
        if (b.payloadSize() > 0 && b.payloadSize() + size + 4 >= QVBlocks::kPayloadTarget) break;
        b.add(static_cast<uint16_t>(s->screenBlock->blockNumber), static_cast<uint16_t>(size), s->screenBlock->data());
        last = s;
    }
    P2PStrmData* p = b.finish(false);
    p->setIds(m_stream.conferenceId(), m_stream.streamId());
    const uint32_t index = last ? last->index() : 0;
    const bool eof = m_frameEnded && m_lastEofIndex == index;
    p->setKind(eof ? BLOCKS_EOF : BLOCKS);
    p->setIndex(index);
    if (eof) {
        p->receiveTime = m_lastEofTime;
        p->sendFlags |= Utils::IBuffer::BUF_NODELAY;
    }
    S::add(S::counters.txMerged);
    m_merged = p;
    return p;
}

void QorvaneSDM::sendFrom(QSubscriber* sub, Slot* q)
{
    for (Slot* s = q; s;) {
        if (s->index() <= sub->lastIndexSent) {
            s = s->next;
            continue;
        }
        if (s->kind == Slot::Packet) {
            if (!sendToSubscriber(sub, s->packet)) return;
            s = s->next;
            continue;
        }
        Slot* last = nullptr;
        P2PStrmData* m = buildMerged(s, last);
        if (!last || !sendToSubscriber(sub, m)) return;
        s = last->next;
    }
}

bool QorvaneSDM::sendOne(Subscriber* sub, P2PStrmData* p)
{
    p->addRef();
    if (p->index() != 0) sub->lastIndexSent = p->index();
    sub->connection->sendBuffer(p);
    return true;
}

bool QorvaneSDM::sendToSubscriber(Subscriber* subscriber, P2PStrmData* p)
{
    auto* sub = static_cast<QSubscriber*>(subscriber);
    if (!sub->ready) return false;
    const uint16_t kind = p->kind();
    const bool blocks = kind == BLOCKS || kind == BLOCKS_EOF;
    const uint32_t count = p->blockCount();
    if (sub->peerVersion > kOldPeerVersion || !blocks) {
        sendOne(sub, p);
        if (blocks) {
            S::add(S::counters.txNewBlocks);
            S::add(S::counters.txBlocksCount, count);
            if (p->size() >= 4 * count + 24) S::add(S::counters.txBlocksSize, p->size() - 4 * count - 24);
        }
    } else {
        // An older peer takes one block a packet, the block number as trailing u32.
        QVBlocks::Reader r;
        uint32_t k = 0;
        for (bool on = r.begin(*p); on && k < count; on = r.next()) {
            ++k;
            const bool last = k == count;
            const uint16_t splitKind = last && kind == BLOCKS_EOF ? BLOCK_EOF : BLOCK;
            auto* one = new P2PStrmData(p->conferenceId(), p->streamId(), splitKind, p->index() - count + k, nullptr,
                                        r.size() + 4u);
            if (r.size()) std::memcpy(one->data() + P2PStrmData::kPayload, r.bytes(), r.size());
            const uint32_t number = r.blockNumber();
            std::memcpy(one->data() + P2PStrmData::kPayload + r.size(), &number, 4);
            if (splitKind == BLOCK_EOF) one->sendFlags |= Utils::IBuffer::BUF_NODELAY;
            sendOne(sub, one);
            one->release();
            S::add(S::counters.txOldBlock);
            S::add(S::counters.txBlocksCount);
            S::add(S::counters.txBlocksSize, r.size());
        }
        S::add(S::counters.txSplit);
    }
    if (kind == BLOCK_EOF || kind == BLOCKS_EOF) {
        if (sub->lastEofFrame != 0 && m_frames - sub->lastEofFrame > 1) {
            const uint32_t skipped = m_frames - sub->lastEofFrame - 1;
            sub->skipped += static_cast<int32_t>(skipped);
            S::add(S::counters.txDroppedFrames, skipped);
        }
        sub->lastEofFrame = m_frames;
        sub->ready = sub->connection->isSendQueueEmpty();
        sub->connection->sendBuffer(new Packets::P2PStrmPing(m_stream.conferenceId(), m_stream.streamId(),
                                                             p->receiveTime));
        ++m_pings;
        S::add(S::counters.txEndOfFrame);
    }
    return true;
}

void QorvaneSDM::onDataLost(uint32_t, uint32_t) {}

void QorvaneSDM::onSubscriberAllBuffersWriten(Subscriber* subscriber)
{
    auto* sub = static_cast<QSubscriber*>(subscriber);
    if (sub->ready) return;
    sub->ready = true;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Slot* s = m_list.last();
    Slot* from = nullptr;
    while (s && s->index() > sub->lastIndexSent) {
        from = s;
        s = s->prev;
    }
    if (from) sendFrom(sub, from);
}

void QorvaneSDM::fillSubscribed(Packets::P2PStrmSubscribed* packet)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_list.first()) packet->setFirstIndex(m_list.first()->index());
}

void QorvaneSDM::onSubscribe(Subscriber* subscriber, uint32_t fromIndex)
{
    auto* sub = static_cast<QSubscriber*>(subscriber);
    sub->lastIndexSent = fromIndex;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    sendFrom(sub, m_list.first());
}

void QorvaneSDM::fillStat(Subscriber* subscriber, Packets::P2PStrmStat* stat)
{
    auto* sub = static_cast<QSubscriber*>(subscriber);
    stat->addUInt32(Packets::P2PStrmStat::kSkippedFrames, static_cast<uint32_t>(sub->skipped));
    sub->skipped = 0;
}

void QorvaneSDM::onStat(Packets::P2PStrmStat* stat)
{
    // Both figures come from the peer: computed wide and clamped, never overflowing.
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(v < -0x7FFFFFFF ? -0x7FFFFFFF : (v > 0x7FFFFFFF ? 0x7FFFFFFF : v));
    };
    const int64_t skipped = static_cast<int32_t>(stat->getUInt32(Packets::P2PStrmStat::kSkippedFrames, 0));
    const int64_t c = 50 - static_cast<int64_t>(stat->delay());
    const int64_t d = c - 200 * skipped;
    if (d > 0)
        m_stream.onGoodStat(clamp(d), clamp(c));
    else
        m_stream.onBadStat(clamp(-d), clamp(c));
}

void QorvaneSDM::onDataAck(Subscriber*, Packets::P2PStrmDataAck* packet, ASIO::IOStream*)
{
    LOG_IO2("QorvaneSDM::onDataAck() - receive data ACK %u", packet->index());
}

P2PStrmData* QorvaneSDM::nextPacket(uint32_t fromIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Slot* s = m_cursor ? m_cursor : m_list.first();
    while (s && s->index() <= fromIndex) s = s->next;
    if (!s) {
        m_cursor = nullptr;
        return nullptr;
    }
    if (s->kind == Slot::Packet) {
        m_cursor = s->next;
        s->packet->addRef();
        return s->packet;
    }
    Slot* last = nullptr;
    P2PStrmData* m = buildMerged(s, last);
    m_cursor = last ? last->next : nullptr;
    m->addRef();
    return m;
}

void QorvaneSDM::rewind()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_cursor = m_list.first();
}

bool QorvaneSDM::hasMeta() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_blocks != nullptr;
}

QorvaneSDM::Geometry QorvaneSDM::geometry() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_geometry;
}

uint32_t QorvaneSDM::blocksPresent() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    uint32_t n = 0;
    if (m_blocks)
        for (uint32_t i = 0; i < m_geometry.totalBlocks; ++i) n += m_blocks[i].kind == Slot::Block;
    return n;
}

uint32_t QorvaneSDM::frames() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_frames;
}

void QorvaneSDM::dump(std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_blocks) {
        text += "  No Meta assigned\r\n";
        return;
    }
    Utils::appendFormat(text, "  Meta packet IDX: %u (W: %i, H: %i)\r\n", m_metaSlot.index(),
                        static_cast<int>(m_geometry.width), static_cast<int>(m_geometry.height));
    uint32_t present = 0;
    for (uint32_t i = 0; i < m_geometry.totalBlocks; ++i) present += m_blocks[i].kind == Slot::Block;
    Utils::appendFormat(text, "  Have %i of %i blocks in last frame\r\n", static_cast<int>(present),
                        static_cast<int>(m_geometry.totalBlocks));
    if (m_frameEnded) Utils::appendFormat(text, "  Current EOF Block IDX: %i\r\n", static_cast<int>(m_lastEofIndex));
    Utils::appendFormat(text, "  Screen size statistic: Min: %u, Avg: %u, Max: %u;  Last: %u bytes\r\n",
                        m_bytesStat.min, m_bytesStat.avg(), m_bytesStat.max, m_bytesStat.last);
    Utils::appendFormat(text, "  Screen size statistic: Min: %u, Avg: %u, Max: %u;  Last: %u blocks\r\n",
                        m_blocksStat.min, m_blocksStat.avg(), m_blocksStat.max, m_blocksStat.last);
    Utils::appendFormat(text, "  Received %u frames in %u msec\r\n", m_frames, now() - m_created);
}

} // namespace DP
