#pragma once
// The processors of the packets the chat server sends on its own initiative: each turns its
// packet into listener events after updating what the session keeps (sub-channels, server time,
// user-data stamps, chat objects). Thread: the client's network loop.
#include <cstdint>

namespace UCP {
class BaseProtocol;
namespace PKT {
class BasePacket;
}
} // namespace UCP

namespace ZAZ {

class ClientImpl;

// Stores the factories of types 7, 10, 23, 33, 36 and 38 and every processor of the session in
// the UCP tables. Idempotent; call before any connection exists.
void registerPacketProcessors();

// Processes one received event packet for the client. The packet must come from the factory of
// its type. protocol carries the answer to a server Ping (null: the answer is not sent).
void processPacket(UCP::BaseProtocol* protocol, ClientImpl& client, UCP::PKT::BasePacket* packet);

} // namespace ZAZ
