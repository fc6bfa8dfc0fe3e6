#pragma once
// Test servers on loopback: nginx started with its own prefix and configuration (run as the
// current user, stopped by its process id), a test CA made with the openssl CLI, and a scripted
// origin whose answers the test writes, for cases nginx never produces.
#include "ASIO/EventLoop.h"
#include "TestSupport/Pump.h"
#include "TestSupport/ReadFile.h"
#include "TestSupport/TempDir.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/streambuf.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace TestHTTP {

// A free loopback port picked by the kernel.
uint16_t freePort();

using TestSupport::pumpUntil;

using TestSupport::readFile;

struct TempDir : TestSupport::TempDir {
    TempDir() : TestSupport::TempDir("tk-http") {}
};

// A CA and a server certificate for localhost and 127.0.0.1, made at test time.
struct TestCA {
    explicit TestCA(const TempDir& dir);
    std::string caFile, certFile, keyFile;
    bool ok = false;
};

class Nginx {
public:
    // extraHttp is added inside the http block (the server blocks are built here).
    Nginx(const TempDir& dir, const TestCA* ca);
    ~Nginx();
    bool running() const { return m_pid > 0 && m_ready; }
    std::string url(const std::string& path) const;
    std::string httpsUrl(const std::string& path) const;

    uint16_t port = 0;
    uint16_t tlsPort = 0;
    std::string root;

private:
    void start(const TempDir& dir, const TestCA* ca);

    pid_t m_pid = -1;
    bool m_ready = false;
};

// A raw loopback origin: it takes one connection at a time and hands it to the conversation,
// which reads request heads and writes bytes as the test scripts them; the connection is closed
// when the conversation returns. The destructor ends a conversation blocked on a read.
class RawOrigin {
public:
    class Peer {
    public:
        // The next request head through its blank line; empty once the client closed.
        std::string readHead();
        void write(const std::string& bytes);

        unsigned connection = 0; // counted from 0

    private:
        friend class RawOrigin;
        Peer(RawOrigin& origin, boost::asio::ip::tcp::socket& socket) : m_origin(origin), m_socket(socket) {}
        RawOrigin& m_origin;
        boost::asio::ip::tcp::socket& m_socket;
        boost::asio::streambuf m_in;
    };
    using Conversation = std::function<void(Peer&)>;

    explicit RawOrigin(Conversation conversation);
    ~RawOrigin();
    std::string url(const std::string& path) const;
    // Every request head read, in order.
    std::vector<std::string> requests();

    uint16_t port = 0;

private:
    void serve();

    Conversation m_conversation;
    boost::asio::io_context m_ctx;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_requests;
    int m_activeSocket = -1;
    std::thread m_thread;
};

// One connection, one request, one scripted answer. The script gets the request number (from 0)
// and the head; it returns the bytes to send, after which the connection is closed.
class ScriptedOrigin : public RawOrigin {
public:
    using Script = std::function<std::string(unsigned index, const std::string& head)>;
    explicit ScriptedOrigin(Script script);
};

} // namespace TestHTTP
