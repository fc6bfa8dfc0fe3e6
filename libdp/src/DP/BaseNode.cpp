/*
 * Keeps the local picture of another participant: key/value entries fill its fields, and a changed
 * peer connection is passed on to its published streams. Streams enrol in their constructor and
 * withdraw in their destructor, so the list can hold plain pointers. The use count is separate
 * from the object's reference count.
 */
#include "DP/BaseNode.h"

#include "ASIO/IOStream.h"
#include "DP/BaseStream.h"
#include "DP/RDataManager.h"
#include "Log/Log.h"

#include <algorithm>

namespace DP {

BaseNode::BaseNode(uint32_t nodeId, uint32_t key) : m_nodeId(nodeId), m_key(key)
{
    liveCount.fetch_add(1);
    LOG_MA1("Node::Node(%u)", nodeId);
}

BaseNode::~BaseNode()
{
    LOG_MA1("Node::~Node(%u: %s)", m_nodeId, m_name.c_str());
    liveCount.fetch_sub(1);
}

void BaseNode::applyInfo(const Packets::KVPacket& packet)
{
    Packets::KVPacket::Iterator it(packet);
    while (it.next()) applyEntry(it);
    onInfoApplied();
}

void BaseNode::applyEntry(const Packets::KVPacket::Iterator& it)
{
    using K = Packets::KVPacket;
    // An entry of an unexpected type leaves its field unchanged, and unknown names are skipped.
    const uint32_t type = it.type();
    switch (it.name()) {
    case 1:
        if (type == K::KVT_CSTRING) {
            m_name = it.getCStr();
            // "ann:7" gives the short name "ann"; without a colon the short name becomes empty,
            // replacing an earlier one.
            const size_t colon = m_name.find(':');
            m_shortName = colon == std::string::npos ? std::string() : m_name.substr(0, colon);
        }
        break;
    case 2:
        if (type == K::KVT_UINT32) m_flags = it.getUInt32();
        break;
    case 3:
        if (type == K::KVT_UINT32) m_key = it.getUInt32();
        break;
    case 10:
        if (type == K::KVT_UINT32) m_entry10 = it.getUInt32();
        break;
    case 11:
        if (type == K::KVT_HWADDR) m_hwAddr = it.getHWAddr();
        break;
    default: break;
    }
}

void BaseNode::setConnection(ASIO::IOStream* connection)
{
    std::shared_ptr<ASIO::IOStream> fresh = connection ? connection->shared_from_this() : nullptr;
    // The old connection stays alive in this local until the managers, which get raw pointers,
    // have been told.
    std::shared_ptr<ASIO::IOStream> old = std::exchange(m_connection, std::move(fresh));
    for (BaseStream* s : m_myStreams)
        if (s->rdm()) s->rdm()->onDstConnectionChanged(old.get(), m_connection.get());
}

void BaseNode::incUse()
{
    ++m_use;
    LOG_MA2("Node[%u: %s] INC use count to %u", m_nodeId, m_name.c_str(), static_cast<uint32_t>(m_use));
}

void BaseNode::decUse()
{
    --m_use;
    LOG_MA2("Node[%u: %s] DEC use count to %i", m_nodeId, m_name.c_str(), m_use);
    // The count is signed, so a drop below zero is still seen here instead of wrapping to a large
    // number.
    if (m_use <= 0) onUnused();
}

void BaseNode::addMyStream(BaseStream* stream)
{
    m_myStreams.push_front(stream);
}

void BaseNode::removeMyStream(BaseStream* stream)
{
    auto it = std::find(m_myStreams.begin(), m_myStreams.end(), stream);
    if (it == m_myStreams.end()) {
        LOG_PNC("Can't remove 'my stream' %p from node %p", static_cast<void*>(stream), static_cast<void*>(this));
        return;
    }
    m_myStreams.erase(it);
}

} // namespace DP
