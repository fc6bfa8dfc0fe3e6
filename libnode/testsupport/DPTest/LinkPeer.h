#pragma once
// One data-network session of a link test, listening on loopback with its own node list: `learn`
// tells it of another node as the server would (port 0: nothing to dial).
#include "DP/Net/CnfNodeList.h"
#include "DP/Net/Node.h"
#include "DP/Net/SessionImpl.h"
#include "DPTest/RecordingListener.h"

#include "ASIO/EventLoop.h"
#include "DP/Packets/ControlPackets.h"

#include <memory>
#include <optional>
#include <string>

namespace DPTest {

struct LinkPeer {
    static constexpr uint32_t kNet = 7;

    LinkPeer(ASIO::EventLoop& loop, const char* name, uint32_t did, uint32_t key) : did(did), key(key)
    {
        session = new DP::Net::SessionImpl(nullptr, name, loop);
        session->p2pListenAddress = "127.0.0.1";
        session->p2pBasePort = 0;
        session->client().setIdentity(did, key, kNet);
        session->start(&listener);
        list = std::make_unique<DP::Net::CnfNodeList>(*session);
    }
    RefObj::Ptr<DP::Net::Node> learn(uint32_t otherDid, uint32_t otherKey, uint16_t port,
                                std::optional<uint32_t> flags = std::nullopt)
    {
        bool add = true;
        DP::Net::CnfNode rec = list->find(otherDid, add, 1);
        DP::Packets::NodeInfo info(otherDid, 1);
        info.addCStr(1, std::to_string(otherDid) + ":host");
        if (flags) info.addUInt32(2, *flags);
        info.addUInt32(3, otherKey);
        info.addUInt32(4, kNet);
        info.addUInt32(6, 0x7F000001);
        info.addUInt16(7, port);
        rec.node->applyInfo(info);
        return rec.node;
    }
    void end()
    {
        session->stop();
        list->clear();
        list.reset();
        session->release(true);
    }

    uint32_t did, key;
    DP::Net::SessionImpl* session;
    RecordingListener listener;
    std::unique_ptr<DP::Net::CnfNodeList> list;
};

} // namespace DPTest
