#pragma once
// DP::Net::NetworkManager: how the network asks its user for the local address to announce and for new
// connections (server and peers). Set on a session by every getSession, cleared on release.
// Thread: the session's loop.
#include <cstdint>
#include <memory>
#include <string>

namespace ASIO {
class EventLoop;
class IOStream;
} // namespace ASIO

namespace Protocols {
class IProtocol;
} // namespace Protocols

namespace DP::Net {

class NetworkManager {
public:
    // Who a connection goes to.
    enum Kind : uint32_t { Server = 1, SystemProxy = 2, Peer = 3 };

    virtual ~NetworkManager() = default;
    // The IPv4 address (host order) to announce for a connected stream.
    virtual uint32_t getLocalIp(ASIO::IOStream* stream) = 0;
    // A new connection, already connecting, carrying protocol. For the server both texts are
    // empty; for a peer they are its certificate fingerprint and its second text.
    virtual std::shared_ptr<ASIO::IOStream> createConnection(const std::string& host, uint32_t port,
                                                             const std::string& fingerprint,
                                                             const std::string& secondText, uint32_t options, Kind kind,
                                                             ASIO::EventLoop& loop, Protocols::IProtocol* protocol) = 0;
};

} // namespace DP::Net
