#pragma once
// Test support for the chat server: hand-written packet bytes, an entry reader and a raw TLS
// client over loopback that reads with a bounded wait.
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "DevServiceTest/TempDir.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

namespace ChatTest {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;
using DevService::Chat::Module;

using DevServiceTest::TempDir;

// --- hand-written packet bytes --------------------------------------------------------------------

inline std::string le32(uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
inline std::string le64(uint64_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 8);
}
inline uint32_t get32(const std::string& b, size_t off)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}
inline uint64_t get64(const std::string& b, size_t off)
{
    uint64_t v = 0;
    std::memcpy(&v, b.data() + off, 8);
    return v;
}

struct Body {
    std::string b;
    Body& zeros(size_t n) { return b.append(n, '\0'), *this; }
    Body& raw(const std::string& s) { return b += s, *this; }
    Body& open(uint32_t id) { return b += le32(id), *this; } // a group opener
    Body& close() { return b += le32(0), *this; }            // the key 0
    Body& u32(uint32_t id, uint32_t v) { return b += le32(id | 3u << 24) + le32(v), *this; }
    Body& s32(uint32_t id, int32_t v) { return b += le32(id | 4u << 24) + le32(static_cast<uint32_t>(v)), *this; }
    Body& u64(uint32_t id, uint64_t v) { return b += le32(id | 5u << 24) + le64(v), *this; }
    Body& chat(uint32_t id, uint64_t first, uint64_t second)
    {
        return b += le32(id | 6u << 24) + le64(first) + le64(second), *this;
    }
    Body& str(uint32_t id, const std::string& s)
    {
        if (s.size() <= 254)
            b += le32(id | 1u << 24) + std::string(1, static_cast<char>(s.size()));
        else
            b += le32(id | 2u << 24) + le32(static_cast<uint32_t>(s.size()));
        return b += s, *this;
    }
};

inline std::string packet(uint32_t type, uint32_t flagsWord, uint32_t rid, const std::string& body)
{
    return le32(static_cast<uint32_t>(16 + body.size())) + le32(flagsWord) + le32(type) + le32(rid) + body;
}

inline uint32_t typeOf(const std::string& p)
{
    return get32(p, 8);
}
inline uint32_t flagsOf(const std::string& p)
{
    return get32(p, 4) & 0xFFFFFF;
}
inline uint32_t ridOf(const std::string& p)
{
    return get32(p, 12);
}

struct Entry {
    uint32_t key = 0;
    std::string value; // the value bytes (string bytes without their length)
    uint32_t id() const { return key & 0xFFFFFF; }
    uint32_t type() const { return key >> 24; }
    uint64_t num() const { return value.size() >= 8 ? get64(value, 0) : get32(value, 0); }
};

inline std::vector<Entry> entries(const std::string& p, size_t offset)
{
    std::vector<Entry> out;
    size_t at = offset;
    while (at + 4 <= p.size()) {
        Entry e;
        e.key = get32(p, at);
        at += 4;
        size_t n = 0;
        switch (e.type()) {
        case 0: n = 0; break;
        case 1:
            n = static_cast<uint8_t>(p.at(at));
            at += 1;
            break;
        case 2:
            n = get32(p, at);
            at += 4;
            break;
        case 3:
        case 4: n = 4; break;
        case 5:
        case 8: n = 8; break;
        case 6: n = 16; break;
        case 7: n = 12; break;
        default: ADD_FAILURE() << "bad entry type " << e.type(); return out;
        }
        e.value = p.substr(at, n);
        at += n;
        out.push_back(e);
    }
    EXPECT_EQ(at, p.size()) << "entries run past the packet";
    return out;
}

inline const Entry* find(const std::vector<Entry>& es, uint32_t id)
{
    for (const Entry& e : es)
        if (e.id() == id && e.type() != 0) return &e;
    return nullptr;
}

inline std::string loginPacket(uint32_t rid, const std::string& login, const std::string& token)
{
    Body b;
    b.raw(le32(0x10013)).raw(le32(0)).u32(77, 0).str(6, login).str(7, token).str(96, "WIN_0.104.0");
    return packet(5, 0, rid, b.b);
}

inline std::string pingPacket(uint32_t pingFlags)
{
    return packet(3, 0, 0, Body().zeros(8).raw(le32(pingFlags)).zeros(20).b);
}

inline std::string messagePacket(uint32_t rid, uint64_t first, uint64_t second, const std::string& text)
{
    Body b;
    b.raw(le64(first) + le64(second)).raw(le32(0xFFFFFFFF)).zeros(60).str(15, text);
    return packet(18, 0, rid, b.b);
}

inline std::string historyPacket(uint32_t rid, uint8_t kind, const std::string& entries)
{
    Body b;
    b.raw(std::string(1, static_cast<char>(kind))).zeros(15).raw(entries);
    return packet(24, 0, rid, b.b);
}

// --- a raw TLS client ---------------------------------------------------------------------------

struct ChatClient {
    // resume: a TLS session of an earlier client to take up again (no certificate checks, no
    // signature: a fraction of a full handshake's cost).
    explicit ChatClient(const DevService::Server& s, SSL_SESSION* resume = nullptr)
        : ctx(asio::ssl::context::tls_client), stream(io, ctx)
    {
        ctx.load_verify_file(s.certs().caCertPath());
        ctx.set_verify_mode(asio::ssl::verify_peer);
        SSL_set1_host(stream.native_handle(), "localhost");
        if (resume) SSL_set_session(stream.native_handle(), resume);
        // The server's session tickets, for a later client to resume with.
        SSL_CTX_set_session_cache_mode(ctx.native_handle(), SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
        SSL_CTX_sess_set_new_cb(ctx.native_handle(), [](SSL* ssl, SSL_SESSION* session) {
            auto* self = static_cast<ChatClient*>(SSL_get_ex_data(ssl, clientIndex()));
            if (self->ticket) SSL_SESSION_free(self->ticket);
            self->ticket = session;
            return 1; // kept
        });
        SSL_set_ex_data(stream.native_handle(), clientIndex(), this); // asio keeps the app data
        tcp::resolver r(io);
        asio::connect(stream.next_layer(), r.resolve("127.0.0.1", std::to_string(s.port())));
        stream.handshake(asio::ssl::stream_base::client);
    }

    static int clientIndex()
    {
        static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
        return index;
    }
    ~ChatClient()
    {
        if (ticket) SSL_SESSION_free(ticket);
    }
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    // Reads until the buffer holds n bytes; false on the end of the stream or after the limit.
    bool fill(size_t n, std::chrono::milliseconds limit = 5s)
    {
        while (in.size() < n) {
            bool done = false;
            boost::system::error_code ec;
            size_t got = 0;
            stream.async_read_some(asio::buffer(chunk), [&](boost::system::error_code e, size_t k) {
                ec = e;
                got = k;
                done = true;
            });
            io.restart();
            io.run_for(limit);
            if (!done) {
                timedOut = true;
                stream.lowest_layer().cancel();
                io.restart();
                io.run();
                return false;
            }
            if (ec) {
                ended = true;
                return false;
            }
            in.append(chunk, got);
        }
        return true;
    }

    std::string upgrade(const std::string& path)
    {
        write("GET " + path +
              " HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nHost: localhost\r\n"
              "Pragma: no-cache\r\nCache-Control: no-cache\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n\r\n");
        size_t end;
        while ((end = in.find("\r\n\r\n")) == std::string::npos)
            if (!fill(in.size() + 1)) return {};
        std::string head = in.substr(0, end + 4);
        in.erase(0, end + 4);
        return head;
    }

    std::optional<std::string> next(std::chrono::milliseconds limit = 5s)
    {
        if (!fill(16, limit)) return std::nullopt;
        const uint32_t len = get32(in, 0);
        if (len < 16 || !fill(len, limit)) return std::nullopt;
        std::string p = in.substr(0, len);
        in.erase(0, len);
        return p;
    }

    // The next packet of this type (others are kept for later calls of take()).
    std::optional<std::string> take(uint32_t type)
    {
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (typeOf(*it) == type) {
                std::string p = *it;
                kept.erase(it);
                return p;
            }
        while (auto p = next()) {
            if (typeOf(*p) == type) return p;
            kept.push_back(*p);
        }
        return std::nullopt;
    }

    void write(const std::string& bytes) { asio::write(stream, asio::buffer(bytes)); }

    // Upgrade and log in; gives the final Ok. The session-ready object that follows is read too.
    std::string login(const std::string& path, const std::string& user, const std::string& token)
    {
        EXPECT_NE(upgrade(path).find(" 101 "), std::string::npos);
        write(loginPacket(1, user, token));
        auto first = next();
        auto last = next();
        auto ready = next();
        EXPECT_TRUE(first && last && ready);
        EXPECT_EQ(ready ? typeOf(*ready) : 0u, 36u) << "session ready after the final Ok";
        return last ? *last : std::string();
    }

    asio::io_context io;
    asio::ssl::context ctx;
    asio::ssl::stream<tcp::socket> stream;
    std::string in;
    std::vector<std::string> kept;
    char chunk[16384];
    bool timedOut = false;
    bool ended = false;
    SSL_SESSION* ticket = nullptr; // the latest session ticket the server sent
};

struct Service {
    explicit Service(const std::string& dir, DevService::Chat::Settings s = {}) : server({dir})
    {
        s.announceDemo = false;
        chat = DevService::Chat::install(server, s);
        server.start();
    }
    ~Service() { server.stop(); }
    std::string token(const std::string& login) const
    {
        for (const auto& d : chat->demoUsers())
            if (d.login == login) return d.token;
        return {};
    }
    uint64_t id(const std::string& login) const
    {
        for (const auto& d : chat->demoUsers())
            if (d.login == login) return d.id;
        return 0;
    }
    DevService::Server server;
    std::shared_ptr<Module> chat;
};

inline uint64_t nowHigh()
{
    return static_cast<uint64_t>(std::time(nullptr));
}

} // namespace ChatTest
