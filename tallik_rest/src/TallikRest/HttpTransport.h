#pragma once
// TallikRest::HttpTransport: one HTTP exchange at a time per call, answered on the UI thread.
// The program's is QtHttpTransport; unit tests put a scripted one in its place.
#include "TallikRest/Completion.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class QHttpMultiPart;

namespace TallikRest {

using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method; // "GET", "POST", "PUT", "PATCH", "DELETE"
    QString url;
    HeaderList headers;
    QByteArray body;
    // A multipart body instead of body; the transport owns it while the exchange runs.
    std::shared_ptr<QHttpMultiPart> multipart;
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

class HttpExchange {
public:
    virtual ~HttpExchange() = default;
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
