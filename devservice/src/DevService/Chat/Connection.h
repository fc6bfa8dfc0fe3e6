#pragma once
// DevService::Chat::Connection: one chat session's byte stream after the upgrade. UCP packets are
// cut from the stream by their length field (no WebSocket frames) and handed whole to the
// module; packets to the client go out in order through one write queue, optionally late, and
// what is queued when a write begins (all one handler sent) goes as that one write. A client that
// lets the queue grow past its limit, or sends nothing for the idle limit, is dropped.
// Thread: the server's I/O thread only.
#include "DevService/Http.h"
#include "DevService/IdleTimer.h"

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace DevService::Chat {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // A whole packet (header included), or an empty text once the connection has ended.
    using PacketHandler = std::function<void(Connection&, const std::string& packet)>;
    using ClosedHandler = std::function<void(Connection&)>;

    Connection(std::shared_ptr<UpgradedStream> up, uint64_t id, uint32_t maxPacket, size_t maxQueueBytes);
    ~Connection();

    void start(PacketHandler onPacket, ClosedHandler onClosed);
    // Queues bytes for the client; with a delay they are queued once it has passed. Delayed
    // bytes never overtake bytes handed over before them.
    void send(std::string bytes, uint32_t delayMs = 0);
    // Drops the connection once nothing has come from the client for limit, counted from now
    // (0: never).
    void setIdleLimit(std::chrono::milliseconds limit);
    // Sends what is queued, then closes the TLS session.
    void close();
    // Drops the connection at once, without a TLS close.
    void abort();

    uint64_t id() const { return m_id; }
    bool open() const { return !m_closed; }

    // Session data kept by the module. userId is the identity a request acts as: the logged-in
    // user (ownId), or a persona while a request on its channel runs.
    uint64_t userId = 0;
    uint64_t ownId = 0;
    std::string login;
    bool established = false;
    bool refused = false; // login refused: only a Bye is expected
    // Further identities of the session by channel (1-255): requests on a channel act as its user.
    std::map<uint32_t, uint64_t> personas;
    // Profiles pushed to the session: (channel, user).
    std::set<std::pair<uint32_t, uint64_t>> subscriptions;
    // Users the session resolved, who are told of its profile's changes too: (channel, user).
    std::set<std::pair<uint32_t, uint64_t>> resolved;
    // The session's last search of numbers on sale and where in the numbers on sale its next
    // offer starts: the same search again offers the numbers after those it offered.
    struct Offered {
        std::string search;
        size_t after = 0;
    } offered;
    // The channel on which the session serves user: 0 for its own user, else a persona's channel.
    std::optional<uint32_t> channelOf(uint64_t user) const
    {
        if (user == ownId) return 0u;
        for (const auto& [channel, persona] : personas)
            if (persona == user) return channel;
        return std::nullopt;
    }

private:
    void readMore();
    void parse();
    void writeNext();
    void finish();
    void armDelay();

    std::shared_ptr<UpgradedStream> m_up;
    uint64_t m_id;
    uint32_t m_maxPacket;
    size_t m_maxQueueBytes;
    size_t m_queuedBytes = 0; // queued and delayed
    IdleTimer m_idle;
    PacketHandler m_onPacket;
    ClosedHandler m_onClosed;
    std::string m_inbox;
    char m_chunk[16384];
    std::deque<std::string> m_queue;
    std::string m_out; // the write in flight: what was queued when it began
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> m_delayed;
    std::unique_ptr<boost::asio::steady_timer> m_delayTimer;
    bool m_delayArmed = false;
    bool m_writing = false;
    bool m_writePosted = false;
    bool m_closeAfterWrite = false;
    bool m_closed = false;
    bool m_reading = false;
};

} // namespace DevService::Chat
