#pragma once
// Requests and responses of devservice's HTTPS routes.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DevService {

struct HttpRequest {
    std::string method;
    std::string target;                         // as sent: path and query
    std::string path;                           // percent-decoded path
    std::string rawPath;                        // path as sent; routes split it before decoding
    std::map<std::string, std::string> query;   // decoded query parameters
    std::map<std::string, std::string> headers; // lower-case names
    std::string body;
    std::string bodyFile;            // set instead of body when the listener spooled it to a file
    std::vector<std::string> params; // the path segments matched by '*' in the route
    // A large JSON body, already parsed off the I/O thread (possibly discarded), for whoever reads
    // the body instead of parsing the text again.
    std::shared_ptr<const nlohmann::json> json;
    // A large JSON body left unparsed because the route's admit check refused the caller.
    bool jsonRefused = false;
    std::string header(const std::string& lowerName) const;
};

struct HttpResponse;
// Gives a held request its answer; call it on the server's I/O thread (later calls do nothing).
using Answer = std::function<void(HttpResponse)>;

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    uint32_t delayMs = 0; // answer after this long
    bool silent = false;  // never answer; the connection stays open until the client closes it
    bool close = false;   // close the connection after the answer
    bool drop = false;    // close the connection without an answer
    bool unframed = false; // no Content-Length or chunks: the body ends when the connection closes
    // Set by a handler that answers later: the session takes no idle limit meanwhile and hands
    // this function the Answer to call once the reply is known.
    std::function<void(Answer)> later;
    void json(int st, std::string text)
    {
        status = st;
        body = std::move(text);
    }
};

using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

// A connection after a 101 reply: the TLS stream and the bytes already read past the head.
struct UpgradedStream {
    using Stream = boost::asio::ssl::stream<boost::asio::ip::tcp::socket>;
    explicit UpgradedStream(Stream&& s) : stream(std::move(s)) {}
    Stream stream;
    std::string leftover;
    HttpRequest request;
};
using UpgradeHandler = std::function<void(std::shared_ptr<UpgradedStream>)>;

// Decodes %XX; '+' becomes a space only in query texts.
std::string percentDecode(const std::string& s, bool plusIsSpace = false);

} // namespace DevService
