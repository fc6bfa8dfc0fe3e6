#include "DP/Conference.h"

#include "DP/Node.h"
#include "DP/SessionImpl.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"
#include "Utils/Format.h"

namespace DP {

Conference::Conference(SessionImpl& session, uint32_t id, std::string name, uint32_t mySeedPriority)
    : m_session(session), m_id(id), m_name(std::move(name)), m_mySeedPriority(mySeedPriority), m_nodes(session)
{
    liveCount.fetch_add(1);
    LOG_MA1("DP::Conference::Conference(%u: %s)", m_id, m_name.c_str());
}

Conference::~Conference()
{
    m_nodes.clear();
    liveCount.fetch_sub(1);
    LOG_MA1("DP::Conference::~Conference(%u: %s)", m_id, m_name.c_str());
}

bool Conference::onNodeInfo(const Packets::NodeInfo& packet)
{
    const uint32_t nodeId = packet.nodeId();
    uint32_t seedPriority = 0;
    Packets::KVPacket::Iterator it(packet);
    while (it.next())
        if (it.name() == 12 && it.type() == Packets::KVPacket::KVT_UINT32) seedPriority = it.getUInt32();
    bool added = true;
    CnfNode rec = m_nodes.find(nodeId, added, seedPriority);
    rec.node->applyInfo(packet);
    if (added)
        m_session.events().onAddNewNode(nodeId, m_id);
    else
        m_session.events().onGetNodeInfo(nodeId, m_id);
    return added;
}

bool Conference::onNodeLeave(uint32_t nodeId)
{
    CnfNode rec = m_nodes.remove(nodeId);
    if (!rec.node) {
        LOG_WRN("DP::Conference::onNodeLeave() - node %u not found in conference %u: %s", nodeId, m_id,
                m_name.c_str());
        return false;
    }
    rec.node->decUse();
    // FIXME: the node's link is unsubscribed from the conference's streams once they exist.
    m_session.events().onNodeLeave(nodeId, m_id);
    return true;
}

void Conference::close()
{
    m_nodes.clear();
}

bool Conference::sendData2Node(Node& node, const uint8_t* data, uint32_t size)
{
    auto* p = new Packets::P2PNodeData(m_id, m_session.client().getMyNodeId(), node.nodeId(), data, size);
    p->sendFlags |= Utils::IBuffer::NoDelay;
    if (ASIO::IOStream* c = node.connection()) {
        LOG_DG2("DP::Conference::sendData2Node() - Send directly to node");
        c->sendBuffer(p);
        return true;
    }
    RefObj::Ptr<Node> proxy = m_nodes.findSysProxy(0);
    if (!proxy || !proxy->connection()) {
        LOG_FLT("DP::Conference[%u]::sendData2Node(%u) - not have connection with node and system proxy", m_id,
                node.nodeId());
        p->release();
        return false;
    }
    LOG_DG2("DP::Conference::sendData2Node() - Send via SystemProxy ...");
    proxy->connection()->sendBuffer(p);
    return true;
}

bool Conference::sendDCNodeData(const char* target, const uint8_t* data, uint32_t size)
{
    RefObj::Ptr<Node> proxy = m_nodes.findSysProxy(0);
    if (!proxy || !proxy->connection()) {
        LOG_FLT("Conference[%u]::sendDCNodeData(%s) - not have connection with node and system proxy", m_id, target);
        return false;
    }
    std::string sender = m_session.client().nodeName();
    sender = sender.substr(0, sender.find(':'));
    auto* p = new Packets::P2PDCNodeData(m_id, sender, target, data, size);
    p->sendFlags |= Utils::IBuffer::NoDelay;
    proxy->connection()->sendBuffer(p);
    return true;
}

bool Conference::startStream(uint32_t type, const std::string& name)
{
    return m_session.client().send2Server(new Packets::StrmStart(m_id, type, name));
}

void Conference::dump(std::string& text)
{
    Utils::appendFormat(text, "Conference #%u '%s'. My seeder priority: %u\r\n", m_id, m_name.c_str(),
                        m_mySeedPriority);
    text += "Nodes:\r\n";
    m_nodes.dump(text);
    text += "\r\nStreams:\r\n";
}

} // namespace DP
