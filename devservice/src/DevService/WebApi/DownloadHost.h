#pragma once
// DevService::WebApi::DownloadHost: a minimal HTTPS listener on loopback for installer downloads,
// one request per connection, that can close a body part-way (the dropped-download knob). Runs on
// the server's I/O context under its idle limit; destroy it before the server.
#include "DevService/Http.h"
#include "DevService/Listener.h"
#include "DevService/Server.h"

#include <functional>
#include <optional>
#include <string>

namespace DevService::WebApi {

class DownloadHost {
public:
    // answer: the reply to a request; dropAfter: consulted per reply, the body bytes to send
    // before the connection is cut (nullopt: the whole body).
    using Answer = std::function<void(const HttpRequest&, HttpResponse&)>;
    using DropAfter = std::function<std::optional<size_t>()>;

    DownloadHost(Server& server, Answer answer, DropAfter dropAfter);
    ~DownloadHost();

    uint16_t port() const { return m_listener.port(); }

private:
    Server& m_server;
    Answer m_answer;
    DropAfter m_dropAfter;
    Listener m_listener;
};

// Head of an HTTP/1.1 reply with the given body length (the reason text from the status).
std::string replyHead(const HttpResponse& res, size_t contentLength);

} // namespace DevService::WebApi
