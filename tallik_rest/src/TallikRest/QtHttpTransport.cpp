#include "TallikRest/QtHttpTransport.h"

#include <QHttpMultiPart>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>

namespace TallikRest {

namespace {

class QtExchange final : public HttpExchange {
public:
    QtExchange(QNetworkReply* reply, std::shared_ptr<QHttpMultiPart> multipart, std::shared_ptr<QIODevice> stream)
        : m_reply(reply), m_multipart(std::move(multipart)), m_stream(std::move(stream)),
          m_result(Completion<HttpResponse>::make()), m_listener(std::make_shared<std::function<void()>>())
    {
        auto result = m_result;
        auto listener = m_listener;
        auto moved = [listener](qint64 bytes, qint64) {
            if (bytes > 0 && *listener) (*listener)();
        };
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, moved);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, moved);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, result] {
            reply->deleteLater();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid()) {
                if (reply->error() != QNetworkReply::OperationCanceledError)
                    result->fail(HttpConnectionError(reply->errorString().toStdString()));
                return;
            }
            HttpResponse r;
            r.status = status.toInt();
            r.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
            for (const auto& pair : reply->rawHeaderPairs()) r.headers.emplace_back(pair.first, pair.second);
            r.body = reply->readAll();
            result->complete(std::move(r));
        });
    }
    ~QtExchange() override { abort(); }

    Completion<HttpResponse>::Ptr result() override { return m_result; }
    void onProgress(std::function<void()> listener) override { *m_listener = std::move(listener); }
    void abort() override
    {
        if (m_reply) {
            QNetworkReply* r = m_reply;
            m_reply = nullptr;
            r->abort();
        }
    }

private:
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<QHttpMultiPart> m_multipart; // kept while the upload runs
    std::shared_ptr<QIODevice> m_stream;          // likewise
    Completion<HttpResponse>::Ptr m_result;
    std::shared_ptr<std::function<void()>> m_listener; // shared with the reply's connections
};

} // namespace

QtHttpTransport::QtHttpTransport(const QString& extraCaFile) : m_nam(std::make_unique<QNetworkAccessManager>())
{
    if (!extraCaFile.isEmpty()) m_extra = QSslCertificate::fromPath(extraCaFile, QSsl::Pem);
    m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpTransport::~QtHttpTransport() = default;

std::shared_ptr<HttpExchange> QtHttpTransport::send(HttpRequest request)
{
    QNetworkRequest req{QUrl(request.url)};
    for (const auto& [k, v] : request.headers) req.setRawHeader(k, v);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_extra.isEmpty()) {
        QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
        cas += m_extra;
        tls.setCaCertificates(cas);
    }
    req.setSslConfiguration(tls);
    QNetworkReply* reply = nullptr;
    if (request.stream) {
        // Read from the device as it goes out: never buffered whole.
        if (!req.hasRawHeader("Content-Length"))
            req.setHeader(QNetworkRequest::ContentLengthHeader, request.stream->size());
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply = m_nam->sendCustomRequest(req, request.method, request.stream.get());
    } else if (request.multipart)
        reply = m_nam->sendCustomRequest(req, request.method, request.multipart.get());
    else if (request.method == "GET")
        reply = m_nam->get(req);
    else if (request.body.isEmpty() && request.method == "DELETE")
        reply = m_nam->deleteResource(req);
    else
        reply = m_nam->sendCustomRequest(req, request.method, request.body);
    return std::make_shared<QtExchange>(reply, std::move(request.multipart), std::move(request.stream));
}

} // namespace TallikRest
