#pragma once
// DevService::Storage::Listener: one HTTPS origin of the storage on loopback, one request per
// connection. Hands each request (its body refused above a size before it is read) to its answer
// function and sends the Reply: a text, or a stored file streamed from disk in chunks, possibly cut
// part-way; a silent reply keeps the connection open unanswered. Accepts and closes quiet
// connections as the server's own port does (its accept back-off and idle limit). Runs on the
// server's I/O context; destroy it before the server.
#include "DevService/Listener.h"
#include "DevService/Server.h"
#include "DevService/Storage/Reply.h"

#include <cstdint>
#include <functional>
#include <string>

namespace DevService::Storage {

class Listener {
public:
    using Answer = std::function<void(const HttpRequest&, Reply&)>;

    // name labels the log lines. With a spool folder, a request's body is written to a file there
    // as it arrives (HttpRequest::bodyFile, removed once the connection ends) instead of memory.
    // An answer may set Reply::later to answer once its work is done (call the Answer on the I/O
    // thread). port 0: a free one.
    Listener(Server& server, const std::string& host, std::string name, uint64_t maxBody, uint32_t sendChunk,
             Answer answer, std::string spoolDir = {}, uint16_t port = 0);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    uint16_t port() const { return m_listener.port(); }
    // Accepts that failed (for tests).
    uint64_t acceptErrors() const { return m_listener.errors(); }

private:
    Server& m_server;
    uint64_t m_maxBody;
    uint32_t m_sendChunk;
    Answer m_answer;
    std::string m_spoolDir;
    DevService::Listener m_listener;
};

} // namespace DevService::Storage
