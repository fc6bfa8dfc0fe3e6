#pragma once
// DP::Net::Client ("RUrevi"): the session's side of the DP server connection: the identity the server
// gives the local node, the current server connection and its state events.
// Thread: srvConnection and the ids are read on any thread under the mutex; every change runs on
// the session's loop.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace ASIO {
class IOStream;
} // namespace ASIO

namespace DP {
namespace Packets {
class BasePacket;
}
} // namespace DP

namespace DP::Net {

class LibNodeDbg;
class P2PListener;
class SessionImpl;


class Client {
public:
    explicit Client(SessionImpl& session);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();
    LibNodeDbg* dbgPlugin() const noexcept { return m_dbgPlugin.get(); }

    uint32_t getMyNodeId() const;
    uint32_t getMyNodeKey() const;
    uint32_t netId() const;
    std::string nodeName() const;
    std::shared_ptr<ASIO::IOStream> srvConnection() const;
    bool hasSrvConnection() const { return srvConnection() != nullptr; }
    uint16_t p2pPort() const noexcept { return m_p2pPort; }

    // Caller's thread: each queues its work to the loop.
    // 0 queued, 1 a server connection exists already. Raises the connecting state at once.
    uint8_t connectToServer(std::string host, uint32_t port, const char* nodeName, uint32_t options);
    // 0 queued, 2 no server connection.
    uint8_t join2Conference(const std::string& name);
    void cnfLeave(uint32_t cnfId);
    void startStream(uint32_t cnfId, uint32_t type, const std::string& name);
    // Queues StrmStoped for the stream to the server.
    void stopStream(uint32_t cnfId, uint32_t strmId);
    // Both handles must be alive (bad_weak_ptr otherwise); the swap happens on the loop.
    void replaceServerConnection(ASIO::IOStream* oldConnection, std::weak_ptr<ASIO::IOStream> newConnection);

    // Loop: the server's welcome gave the local node its identity.
    void setIdentity(uint32_t nodeId, uint32_t nodeKey, uint32_t netId);
    // Loop: a new server connection object replaces the current one (state 2 is raised).
    void setSrvConnection(std::shared_ptr<ASIO::IOStream> connection);
    // Loop: the handshake on connection finished.
    void onConnectionReady(ASIO::IOStream* connection);
    // Loop: connection ended; ignored unless it is the current one.
    void onConnectionLost(ASIO::IOStream* connection);
    // Loop: ends the current server connection and reports it lost.
    void disconnect();

    // Loop: hands the packet (and its reference) to the server connection while the session runs
    // and the connection is up; else drops it and answers false.
    bool send2Server(Packets::BasePacket* packet);

    // Loop: session start and stop.
    void onStart();
    void onStop();

private:
    void doConnectToServer(const std::string& host, uint32_t port, uint32_t options);
    void doJoin2Conference(const std::string& name);
    void doCnfLeave(uint32_t cnfId);
    void doStartStream(uint32_t cnfId, uint32_t type, const std::string& name);
    // Keeps the current connection unless it is oldConnection; no state event.
    void iosReplaceServerConnection(ASIO::IOStream* oldConnection, std::shared_ptr<ASIO::IOStream> newConnection);
    bool srvConnected(const std::shared_ptr<ASIO::IOStream>& c) const;

    SessionImpl& m_session;
    mutable std::mutex m_mutex;
    std::string m_nodeName = "STDNODE";
    uint32_t m_nodeId = 0;
    uint32_t m_netId = 0;
    uint32_t m_nodeKey = 0;
    uint16_t m_p2pPort = 0;
    std::shared_ptr<ASIO::IOStream> m_srvConnection;
    std::shared_ptr<P2PListener> m_p2pListener;
    std::unique_ptr<LibNodeDbg> m_dbgPlugin;
};

} // namespace DP::Net
