/*
 * Names the packet types as compile-time constants, which lets them serve as template arguments,
 * as in SharedPacket, as well as constructor arguments. The code travels in the frame, so both
 * ends must agree on it and renumbering one breaks communication with peers that use the old
 * value.
 */
#pragma once
// DP packet type codes (the u32 at frame offset 4).
#include <cstdint>

namespace DP::Packets::Type {

// Base packets.
inline constexpr uint32_t KeepAlive = 0x0001;
inline constexpr uint32_t Ready = 0x0009;
inline constexpr uint32_t Bye = 0x000A;
inline constexpr uint32_t Ping = 0x000B;
inline constexpr uint32_t Pong = 0x000C;
inline constexpr uint32_t Connect = 0x0A02;
inline constexpr uint32_t StartTLS = 0x0A03;

// Control packets of the client-server link.
inline constexpr uint32_t Hello = 0x0002;
inline constexpr uint32_t CnfJoin = 0x0003;
inline constexpr uint32_t NodeInfo = 0x0004;
inline constexpr uint32_t Welcome = 0x0005;
inline constexpr uint32_t CnfJoined = 0x0006;
inline constexpr uint32_t CnfLeave = 0x0007;
inline constexpr uint32_t CnfKicked = 0x0008;
// Continues the low range after Pong (0x000C): base and control packets share one number space, so
// a new code has to be checked against both groups.
inline constexpr uint32_t HelloDeclined = 0x000D;
inline constexpr uint32_t CnfDeclined = 0x000E;
inline constexpr uint32_t StrmStart = 0x0101;
inline constexpr uint32_t StrmStarted = 0x0102;
inline constexpr uint32_t StrmJoined = 0x0103;
inline constexpr uint32_t StrmStoped = 0x0104;
inline constexpr uint32_t StrmInfo = 0x0105;
inline constexpr uint32_t StrmDeclined = 0x0106;
inline constexpr uint32_t N2NInfo = 0x0801;
// Sits directly below Connect (0x0A02) and StartTLS (0x0A03) of the base group.
inline constexpr uint32_t ClientIP = 0x0A01;

// Peer-to-peer packets.
inline constexpr uint32_t P2PHello = 0x1001;
inline constexpr uint32_t P2PWelcome = 0x1002;
inline constexpr uint32_t P2PStrmData = 0x1003;
inline constexpr uint32_t P2PStrmSubscribe = 0x1004;
inline constexpr uint32_t P2PStrmUnSubscribe = 0x1005;
inline constexpr uint32_t P2PStrmSubscribed = 0x1006;
inline constexpr uint32_t P2PStrmDataAck = 0x1007;
inline constexpr uint32_t P2PStrmDecline = 0x1008;
inline constexpr uint32_t P2PStrmPing = 0x1009;
inline constexpr uint32_t P2PStrmPong = 0x100A;
inline constexpr uint32_t P2PStrmStat = 0x100B;
inline constexpr uint32_t P2PLimitsInfo = 0x100C;
inline constexpr uint32_t P2PNodeData = 0x100D;
inline constexpr uint32_t P2PDCNodeData = 0x100E;
inline constexpr uint32_t P2PStrmRData = 0x100F;
// The peer-to-peer codes run without a gap from 0x1001; 0x1010 is the hexadecimal successor of
// 0x100F.
inline constexpr uint32_t P2PStrmRDataAck = 0x1010;

// The protocol version both ends of a link announce.
inline constexpr uint32_t kProtocolVersion = 0x00010002;

} // namespace DP::Packets::Type
