#include "TallikRest/QtHttpTransport.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>

namespace TallikRest {

namespace {

class QtExchange final : public HttpExchange {
public:
    QtExchange(QNetworkReply* reply, std::shared_ptr<QHttpMultiPart> multipart)
        : m_reply(reply), m_multipart(std::move(multipart)), m_result(Completion<HttpResponse>::make())
    {
        auto result = m_result;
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
    Completion<HttpResponse>::Ptr m_result;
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
    if (request.multipart)
        reply = m_nam->sendCustomRequest(req, request.method, request.multipart.get());
    else if (request.method == "GET")
        reply = m_nam->get(req);
    else if (request.body.isEmpty() && request.method == "DELETE")
        reply = m_nam->deleteResource(req);
    else
        reply = m_nam->sendCustomRequest(req, request.method, request.body);
    return std::make_shared<QtExchange>(reply, std::move(request.multipart));
}

} // namespace TallikRest
