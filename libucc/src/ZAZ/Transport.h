#pragma once
// ZAZ::Transport: the one connection of a chat session: builds it (URL, TLS, HTTP proxy,
// time-outs), sends packets, keeps the requests waiting for responses, closes politely and turns
// connection errors and losses into state changes and error events. A member of ZAZ::ClientImpl.
// Thread: the client's network loop only, except the request counter (atomic).
#include "RefObj.h"
#include "ZAZ/BaseRequest.h"
#include "ZAZ/ClientConnectInfo.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ASIO {
class ClientConnection;
}
namespace UCP::PKT {
class BasePacket;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ {

class ClientImpl;
class RosterContactInfo;

class Transport {
public:
    // I/O time-out of a new connection (also the resolve and connect time-out), seconds.
    static constexpr uint32_t kConnectTimeoutSec = 20;

    explicit Transport(ClientImpl* client);
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;
    ~Transport();

    void connect(const ClientConnectInfo& info);
    void close();
    // Takes over one reference of the packet.
    void send(UCP::PKT::BasePacket* packet);
    void addPending(BaseRequest* request);
    void onResponse(UCP::PKT::BasePacket* packet);
    void onError(uint32_t code, uint32_t detail, const std::string& text);
    void onDisconnected();
    void startLogin();
    void onLoginComplete(RosterContactInfo* contact);
    void sendPing();
    void setIOTimeout(uint32_t seconds);
    // Drops the connection and ends the pending requests without telling their owners: for the
    // client core's destructor, where a request must not report into a core that is half gone
    // (its chat manager is destroyed first); the listener still hears each request is done.
    void reset();

    // The next request id (atomic; ids start at 1).
    uint32_t nextRequestId() noexcept { return m_requestCounter.fetch_add(1) + 1; }
    const ClientConnectInfo& settings() const noexcept { return m_settings; }
    // The text with the secrets of the settings (tokens) replaced by asterisks, for log lines.
    std::string maskSecrets(std::string text) const;
    bool connected() const noexcept { return m_connection != nullptr; }
    const std::shared_ptr<ASIO::ClientConnection>& connection() const noexcept { return m_connection; }
    size_t pendingCount() const noexcept { return m_pending.size(); }

    uint32_t connectTimeoutSec = kConnectTimeoutSec;
    // I/O time-out once the connection is up (until the login names one), seconds.
    uint32_t sessionTimeoutSec = 240;
    // Development only: plain-text URLs (not HTTPS or WSS) are refused unless this is set.
    std::atomic<bool> allowPlainText{false};

private:
    // Ends every pending request; the listener hears each one is done. With tellOwners each
    // request first hears "Command aborted".
    void endPending(bool tellOwners);
    // Takes the protocol out of the connection and closes it.
    void dropConnection();

    ClientImpl* m_client;
    std::shared_ptr<ASIO::ClientConnection> m_connection;
    std::atomic<uint32_t> m_requestCounter{0};
    std::map<uint32_t, RefObj::Ptr<BaseRequest>> m_pending;
    ClientConnectInfo m_settings;
};

} // namespace ZAZ
