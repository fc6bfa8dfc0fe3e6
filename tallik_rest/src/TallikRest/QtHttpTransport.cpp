#include "TallikRest/QtHttpTransport.h"

#include "TallikRest/TransportAddress.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QHttpMultiPart>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>

#include <pthread.h>
#include <utility>

namespace TallikRest {

namespace {

// The system's store, read and parsed once per process however many transports (one a window)
// ask; a caller that comes while it is read waits for that read.
QList<QSslCertificate> systemAuthorities()
{
    static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    return system;
}

constexpr int kMaxRedirects = 10;

// Request headers that carry the caller's credentials: never sent to an origin other than the first.
const QByteArray kCredentialHeaders[] = {"Authorization", "Cookie", "Proxy-Authorization"};

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == "https" ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && portOf(a) == portOf(b);
}

void dropHeader(HeaderList& headers, const QByteArray& name)
{
    std::erase_if(headers, [&name](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// One request and the redirects it follows, by hand: each hop's target is checked, and the
// caller's credentials stay with the first origin.
class Run final : public std::enable_shared_from_this<Run> {
public:
    Run(QNetworkAccessManager* nam, HttpRequest request, QSslConfiguration tls,
        const QtHttpTransport::AddressRule& reachable)
        : m_nam(nam), m_request(std::move(request)), m_tls(std::move(tls)), m_reachable(reachable), m_url(m_request.url)
    {}

    Completion<HttpResponse>::Ptr result = Completion<HttpResponse>::make();
    std::shared_ptr<std::function<void()>> listener = std::make_shared<std::function<void()>>();

    // Peers verified against these authorities only (the system's on-demand store otherwise).
    void trust(const QList<QSslCertificate>& authorities) { m_tls.setCaCertificates(authorities); }
    // Does nothing once aborted: a request that waited for the authorities may have been dropped.
    void start()
    {
        if (!m_ended) hop();
    }

    void abort()
    {
        m_ended = true;
        m_lookups.reset();
        if (QNetworkReply* r = m_reply) {
            m_reply = nullptr;
            r->abort();
        }
    }

private:
    void hop()
    {
        m_addresses.clear();
        m_nextAddress = 0;
        if (!m_request.peerAddress) return issue({});
        if (m_url.scheme() != "https" || m_url.host().isEmpty())
            return refuse("peer address is not https: " + m_url.scheme().toStdString());
        const QHostAddress literal(m_url.host());
        if (!literal.isNull()) return resolved({literal});
        m_lookups = std::make_unique<QObject>();
        auto self = shared_from_this();
        QHostInfo::lookupHost(m_url.host(), m_lookups.get(), [self](const QHostInfo& info) {
            if (self->m_ended) return;
            self->m_lookups.release()->deleteLater(); // the context of this very call
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
                return self->fail(std::make_exception_ptr(HttpConnectionError("name lookup failed: " +
                                                                              info.errorString().toStdString())));
            self->resolved(info.addresses());
        });
    }

    // A peer address goes only where every address of its name is public, and to those checked,
    // in order: the next one when a connection cannot be made.
    void resolved(const QList<QHostAddress>& addresses)
    {
        for (const QHostAddress& a : addresses)
            if (!m_reachable(a)) return refuse("peer address is not public");
        m_addresses = addresses;
        m_nextAddress = 1;
        issue(addresses.first());
    }

    static bool notConnected(QNetworkReply::NetworkError e)
    {
        return e == QNetworkReply::ConnectionRefusedError || e == QNetworkReply::HostNotFoundError ||
               e == QNetworkReply::TimeoutError || e == QNetworkReply::TemporaryNetworkFailureError ||
               e == QNetworkReply::NetworkSessionFailedError || e == QNetworkReply::UnknownNetworkError;
    }

    void issue(const QHostAddress& address)
    {
        if (!m_nam) return fail(std::make_exception_ptr(HttpConnectionError("transport is gone")));
        QUrl target = m_url;
        QNetworkRequest req;
        for (const auto& [k, v] : m_request.headers) req.setRawHeader(k, v);
        req.setSslConfiguration(m_tls);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!address.isNull()) {
            // Connect to the address checked, not to a second lookup's answer; the name stays
            // the one the server and its certificate know.
            target.setHost(address.toString());
            req.setRawHeader("Host", m_url.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toLatin1());
            req.setPeerVerifyName(m_url.host());
            req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
            req.setRawHeader("Connection", "close"); // no pooled connection serves another name
            req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
            req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        }
        req.setUrl(target);

        QNetworkReply* reply = nullptr;
        const QByteArray& method = m_request.method;
        if (m_request.stream) {
            // Read from the device as it goes out: never buffered whole.
            if (!req.hasRawHeader("Content-Length"))
                req.setHeader(QNetworkRequest::ContentLengthHeader, m_request.stream->size());
            req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            reply = m_nam->sendCustomRequest(req, method, m_request.stream.get());
        } else if (m_request.multipart)
            reply = m_nam->sendCustomRequest(req, method, m_request.multipart.get());
        else if (method == "GET")
            reply = m_nam->get(req);
        else if (m_request.body.isEmpty() && method == "DELETE")
            reply = m_nam->deleteResource(req);
        else
            reply = m_nam->sendCustomRequest(req, method, m_request.body);
        watch(reply);
    }

    void watch(QNetworkReply* reply)
    {
        m_reply = reply;
        m_body.clear();
        auto self = shared_from_this();
        auto moved = [self](qint64 bytes, qint64) {
            if (bytes > 0 && *self->listener) (*self->listener)();
        };
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, moved);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, moved);
        // Taken as it comes, so nothing past the limit is held.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [self, reply] {
            self->m_body += reply->readAll();
            if (self->overLimit(self->m_body.size())) self->refuse("body over its limit");
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [self, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && self->overLimit(length.toLongLong())) self->refuse("announced body over its limit");
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [self, reply] {
            reply->deleteLater();
            if (self->m_ended || self->m_reply != reply) return;
            self->m_reply = nullptr;
            self->finished(reply);
        });
    }

    bool overLimit(qint64 bytes) const { return m_request.maxBodyBytes > 0 && bytes > m_request.maxBodyBytes; }

    void finished(QNetworkReply* reply)
    {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() && m_nextAddress < m_addresses.size() && notConnected(reply->error()))
            return issue(m_addresses[m_nextAddress++]);
        if (!status.isValid())
            return fail(std::make_exception_ptr(HttpConnectionError(reply->errorString().toStdString())));
        const int code = status.toInt();
        const QByteArray location = reply->rawHeader("Location");
        if (isRedirect(code) && !location.isEmpty()) return redirect(code, location);
        HttpResponse r;
        r.status = code;
        r.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        for (const auto& pair : reply->rawHeaderPairs()) r.headers.emplace_back(pair.first, pair.second);
        r.body = std::move(m_body) + reply->readAll();
        if (overLimit(r.body.size())) return refuse("body over its limit");
        m_ended = true;
        result->complete(std::move(r));
    }

    void redirect(int code, const QByteArray& location)
    {
        if (++m_hops > kMaxRedirects) return refuse("too many redirects");
        const QUrl next = m_url.resolved(QUrl::fromEncoded(location));
        if (!next.isValid() || (next.scheme() != "http" && next.scheme() != "https") || next.host().isEmpty())
            return refuse("redirect to an unusable address");
        if (m_url.scheme() == "https" && next.scheme() == "http") return refuse("redirect from https to http");
        if (!sameOrigin(m_url, next))
            for (const QByteArray& name : kCredentialHeaders) dropHeader(m_request.headers, name);
        const bool toGet =
            (code == 303 && m_request.method != "HEAD") || ((code == 301 || code == 302) && m_request.method == "POST");
        if (toGet) {
            m_request.method = "GET";
            m_request.body.clear();
            m_request.stream.reset();
            m_request.multipart.reset();
            dropHeader(m_request.headers, "Content-Type");
            dropHeader(m_request.headers, "Content-Length");
        } else if (m_request.multipart) {
            return refuse("redirect of a multipart body");
        } else if (m_request.stream && !m_request.stream->seek(0)) {
            return refuse("redirect of a body that cannot be read again");
        }
        m_url = next;
        hop();
    }

    void refuse(const std::string& why)
    {
        fail(std::make_exception_ptr(HttpRefusedError(why)));
        abort();
    }

    void fail(std::exception_ptr e)
    {
        m_ended = true;
        result->fail(std::move(e));
    }

    QPointer<QNetworkAccessManager> m_nam;
    HttpRequest m_request;
    QSslConfiguration m_tls;
    QtHttpTransport::AddressRule m_reachable;
    QUrl m_url;                      // the address of this hop as the caller sees it
    QList<QHostAddress> m_addresses; // of this hop's peer name, checked
    qsizetype m_nextAddress = 0;
    int m_hops = 0;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;                  // of this hop's answer, so far
    std::unique_ptr<QObject> m_lookups; // context of a pending name lookup; gone, its answer is dropped
    bool m_ended = false;
};

class QtExchange final : public HttpExchange {
public:
    explicit QtExchange(std::shared_ptr<Run> run) : m_run(std::move(run)) {}
    ~QtExchange() override { abort(); }

    Completion<HttpResponse>::Ptr result() override { return m_run->result; }
    void onProgress(std::function<void()> listener) override { *m_run->listener = std::move(listener); }
    void abort() override { m_run->abort(); }

private:
    std::shared_ptr<Run> m_run;
};

} // namespace

QtHttpTransport::QtHttpTransport(const QString& extraCaFile, AddressRule reachable)
    : m_nam(std::make_unique<QNetworkAccessManager>()),
      m_reachable(reachable ? std::move(reachable) : AddressRule(&TransportAddress::isPublic))
{
    if (!extraCaFile.isEmpty()) m_extra = QSslCertificate::fromPath(extraCaFile, QSsl::Pem);
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    if (m_extra.isEmpty()) return;
    // An extra authority replaces Qt's on-demand use of the system's store, so the whole store is
    // read and parsed (a tenth of a second and more): on a thread of its own, while the UI thread
    // goes on; requests sent meanwhile start once it is read.
    m_loader = std::thread([this] {
        ::pthread_setname_np(::pthread_self(), "CA_LOAD");
        QList<QSslCertificate> system = systemAuthorities();
        QMetaObject::invokeMethod(m_nam.get(), [this, system = std::move(system)] {
            m_authorities = system + m_extra;
            m_authoritiesRead = true;
            for (const std::function<void()>& start : std::exchange(m_waiting, {})) start();
        }, Qt::QueuedConnection);
    });
}

QtHttpTransport::~QtHttpTransport()
{
    // The reader posts to the access manager: it ends before the manager goes.
    if (m_loader.joinable()) m_loader.join();
}

std::shared_ptr<HttpExchange> QtHttpTransport::send(HttpRequest request)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    auto run = std::make_shared<Run>(m_nam.get(), std::move(request), std::move(tls), m_reachable);
    if (m_extra.isEmpty()) {
        run->start();
    } else if (m_authoritiesRead) {
        run->trust(m_authorities);
        run->start();
    } else {
        m_waiting.push_back([this, run] {
            run->trust(m_authorities);
            run->start();
        });
    }
    return std::make_shared<QtExchange>(std::move(run));
}

} // namespace TallikRest
