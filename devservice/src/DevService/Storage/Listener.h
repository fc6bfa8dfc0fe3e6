#pragma once
// DevService::Storage::Listener: one HTTPS origin of the storage on loopback, one request per
// connection. Hands each request (its body refused above a size before it is read) to its answer
// function and sends the Reply: a text, or a stored file streamed from disk in chunks, possibly cut
// part-way; a silent reply keeps the connection open unanswered. Runs on the server's I/O context;
// destroy it before the server.
#include "DevService/Storage/Reply.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace DevService::Storage {

class Listener {
public:
    using Answer = std::function<void(const HttpRequest&, Reply&)>;

    Listener(boost::asio::io_context& io, boost::asio::ssl::context& tls, const std::string& host,
             uint64_t maxBody, uint32_t sendChunk, Answer answer);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    uint16_t port() const { return m_port; }

private:
    void accept();

    boost::asio::ssl::context& m_tls;
    boost::asio::ip::tcp::acceptor m_acceptor;
    uint64_t m_maxBody;
    uint32_t m_sendChunk;
    Answer m_answer;
    uint16_t m_port = 0;
};

} // namespace DevService::Storage
