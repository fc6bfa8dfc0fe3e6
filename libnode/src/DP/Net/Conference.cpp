#include "DP/Net/Conference.h"

#include "DP/Net/Node.h"
#include "DP/Net/SessionImpl.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"

namespace DP::Net {

Conference::Conference(SessionImpl& session, uint32_t id, std::string name, uint32_t mySeedPriority)
    : m_session(session),
      m_id(id),
      m_name(std::move(name)),
      m_mySeedPriority(mySeedPriority),
      m_nodes(session),
      m_streams(session)
{
    liveCount.fetch_add(1);
    LOG_MA1("DP::Conference::Conference(%u: %s)", m_id, Log::textSize(m_name).c_str());
}

Conference::~Conference()
{
    m_streams.clear();
    m_nodes.clear();
    liveCount.fetch_sub(1);
    LOG_MA1("DP::Conference::~Conference(%u: %s)", m_id, Log::textSize(m_name).c_str());
}

bool Conference::onNodeInfo(const Packets::NodeInfo& packet)
{
    const uint32_t nodeId = packet.nodeId();
    const uint32_t seedPriority = packet.getUInt32(12, 0);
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
                Log::textSize(m_name).c_str());
        return false;
    }
    rec.node->decUse();
    if (ASIO::IOStream* c = rec.node->connection()) m_streams.unsubscribeAll(c);
    m_session.events().onNodeLeave(nodeId, m_id);
    return true;
}

void Conference::close()
{
    m_streams.clear();
    m_nodes.clear();
}

RefObj::Ptr<Stream> Conference::onStrmStarted(uint32_t streamId, uint32_t type, const std::string& name,
                                              uint32_t firstNode)
{
    bool add = false;
    CnfNode rec = m_nodes.find(firstNode, add);
    RefObj::Ptr<Node> n0 = rec.node;
    if (!n0) {
        LOG_PNC("DP Conference %u stream %u started but N0 %u not found (create fake node)", m_id, streamId, firstNode);
        n0 = RefObj::Ptr<Node>::adopt(new Node(m_session, firstNode));
    }
    RefObj::Ptr<Stream> s = m_streams.create(m_id, streamId, type, name, n0.get());
    if (s->isMine()) s->sendStrmJoined(m_session.client().getMyNodeId());
    m_session.events().onStrmStarted(m_id, streamId);
    return s;
}

bool Conference::sendData2Node(Node& node, const uint8_t* data, uint32_t size)
{
    auto* p = new Packets::P2PNodeData(m_id, m_session.client().getMyNodeId(), node.nodeId(), data, size);
    p->sendFlags |= Utils::IBuffer::BUF_NODELAY;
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
    p->sendFlags |= Utils::IBuffer::BUF_NODELAY;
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
    m_streams.dump(text);
}

} // namespace DP::Net
