#pragma once
// TallikRest::QtHttpTransport: HTTP over one QNetworkAccessManager on the UI thread. TLS 1.2 at
// least, peers verified against the system's authorities plus those of an extra PEM file.
#include "TallikRest/HttpTransport.h"

#include <QList>
#include <QSslCertificate>

#include <memory>

class QNetworkAccessManager;

namespace TallikRest {

class QtHttpTransport final : public HttpTransport {
public:
    // extraCaFile: a PEM file of further trusted authorities, or empty.
    explicit QtHttpTransport(const QString& extraCaFile = {});
    ~QtHttpTransport() override;

    std::shared_ptr<HttpExchange> send(HttpRequest request) override;

    const QList<QSslCertificate>& extraAuthorities() const { return m_extra; }

private:
    std::unique_ptr<QNetworkAccessManager> m_nam;
    QList<QSslCertificate> m_extra;
};

} // namespace TallikRest
