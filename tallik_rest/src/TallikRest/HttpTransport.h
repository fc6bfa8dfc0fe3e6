#pragma once
// TallikRest::HttpTransport: one HTTP exchange at a time per call, answered on the UI thread.
// The program's is QtHttpTransport; unit tests put a scripted one in its place.
#include "TallikRest/Completion.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class QHttpMultiPart;
class QIODevice;

namespace TallikRest {

using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method; // "GET", "POST", "PUT", "PATCH", "DELETE"
    QString url;
    HeaderList headers;
    QByteArray body;
    // A multipart body instead of body; the transport owns it while the exchange runs.
    std::shared_ptr<QHttpMultiPart> multipart;
    // A body read from this open, random-access device (a file) as it goes out, never held whole,
    // instead of body; the transport holds it while the exchange runs.
    std::shared_ptr<QIODevice> stream;
    // No byte up or down for this long ends the exchange with HttpInactivityError (0: no such
    // limit). Kept by HttpClient::send on the context's scheduler.
    int inactivityMs = 0;
    // An address another user chose (an avatar, a site's icon): https only, and only to public
    // addresses, checked after name resolution on every hop; no cookies.
    bool peerAddress = false;
    // The most body bytes the answer may bring (0: no limit); a larger announced length or more
    // bytes end the exchange with HttpRefusedError, nothing buffered past the limit.
    qint64 maxBodyBytes = 0;
};

struct HttpResponse {
    int status = 0;
    QByteArray reason;
    HeaderList headers;
    QByteArray body;

    // The first header of that name (case-insensitive), or empty.
    QByteArray header(const QByteArray& name) const;
    // The body as text, by the charset its Content-Type names (bytes not valid in it throw
    // std::runtime_error); UTF-8 with bad bytes replaced when it names none.
    QString text() const;
};

// A failed exchange: no answer came (refused, reset, TLS, name lookup).
class HttpConnectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An exchange that moved no byte for its inactivity limit.
class HttpInactivityError : public HttpConnectionError {
public:
    using HttpConnectionError::HttpConnectionError;
};

// An exchange the transport's rules stopped: a peer address that is not public or not https, a
// redirect to a less safe scheme, too many redirects, a body over its limit.
class HttpRefusedError : public HttpConnectionError {
public:
    using HttpConnectionError::HttpConnectionError;
};

class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    // listener runs (on the UI thread) each time bytes go up or come down.
    virtual void onProgress(std::function<void()> listener) = 0;
    // The answer, or an HttpConnectionError.
    virtual Completion<HttpResponse>::Ptr result() = 0;
    // Stops the exchange; its result does not end after this.
    virtual void abort() = 0;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual std::shared_ptr<HttpExchange> send(HttpRequest request) = 0;
};

} // namespace TallikRest
