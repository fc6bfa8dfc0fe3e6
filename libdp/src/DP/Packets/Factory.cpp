#include "DP/Packets/Factory.h"

#include "DP/Packets/BasePackets.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Packets/StaticPacket.h"

namespace DP::Packets {

BasePacket* makeBasePacket(uint32_t type, uint32_t)
{
    switch (type) {
    case Type::KeepAlive: return StaticPacket::keepAlive();
    case Type::Ready: return StaticPacket::ready();
    case Type::Bye: return StaticPacket::bye();
    case Type::Ping: return new Ping();
    case Type::Pong: return new Pong();
    case Type::StartTLS: return new StartTLS();
    default: return nullptr;
    }
}

BasePacket* makeControlPacket(uint32_t type, uint32_t bodySize)
{
    switch (type) {
    case Type::Hello: return new Hello(incoming, bodySize);
    case Type::CnfJoin: return new CnfJoin(incoming, bodySize);
    case Type::NodeInfo: return new NodeInfo(incoming, bodySize);
    case Type::Welcome: return new Welcome();
    case Type::CnfJoined: return new CnfJoined(incoming, bodySize);
    case Type::CnfLeave: return new CnfLeave();
    case Type::CnfKicked: return new CnfKicked();
    case Type::HelloDeclined: return new HelloDeclined(incoming, bodySize);
    case Type::CnfDeclined: return new CnfDeclined(incoming, bodySize);
    case Type::StrmStart: return new StrmStart(incoming, bodySize);
    case Type::StrmStarted: return new StrmStarted(incoming, bodySize);
    case Type::StrmJoined: return new StrmJoined();
    case Type::StrmStoped: return new StrmStoped();
    case Type::StrmInfo: return new StrmInfo(incoming, bodySize);
    case Type::StrmDeclined: return new StrmDeclined(incoming, bodySize);
    case Type::N2NInfo: return new N2NInfo();
    case Type::ClientIP: return new ClientIP();
    default: return makeBasePacket(type, bodySize);
    }
}

BasePacket* makeP2PPacket(uint32_t type, uint32_t bodySize)
{
    switch (type) {
    case Type::P2PHello: return new P2PHello();
    case Type::P2PWelcome: return new P2PWelcome();
    case Type::P2PStrmData: return new P2PStrmData(incoming, bodySize);
    case Type::P2PStrmSubscribe: return new P2PStrmSubscribe();
    case Type::P2PStrmUnSubscribe: return new P2PStrmUnSubscribe();
    case Type::P2PStrmSubscribed: return new P2PStrmSubscribed();
    case Type::P2PStrmDataAck: return new P2PStrmDataAck();
    case Type::P2PStrmDecline: return new P2PStrmDecline();
    case Type::P2PStrmPing: return new P2PStrmPing();
    case Type::P2PStrmPong: return new P2PStrmPong();
    case Type::P2PStrmStat: return new P2PStrmStat(incoming, bodySize);
    case Type::P2PLimitsInfo: return new P2PLimitsInfo();
    case Type::P2PNodeData: return new P2PNodeData(incoming, bodySize);
    case Type::P2PDCNodeData: return new P2PDCNodeData(incoming, bodySize);
    case Type::P2PStrmRData: return new P2PStrmRData(incoming, bodySize);
    case Type::P2PStrmRDataAck: return new P2PStrmRDataAck();
    default: return makeBasePacket(type, bodySize);
    }
}

} // namespace DP::Packets
