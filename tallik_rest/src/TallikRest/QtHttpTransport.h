#pragma once
// TallikRest::QtHttpTransport: HTTP over one QNetworkAccessManager on the UI thread. TLS 1.2 at
// least, peers verified against the system's authorities plus those of an extra PEM file (with an
// extra file, the system's are read once per process, on the thread "CA_LOAD" each transport makes, and
// requests sent before that ends start when it does).
#include "TallikRest/HttpTransport.h"

#include <QHostAddress>
#include <QList>
#include <QSslCertificate>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QNetworkAccessManager;

namespace TallikRest {

class QtHttpTransport final : public HttpTransport {
public:
    // Whether a peer address may be reached (TransportAddress::isPublic unless a test says).
    using AddressRule = std::function<bool(const QHostAddress&)>;

    // extraCaFile: a PEM file of further trusted authorities, or empty.
    explicit QtHttpTransport(const QString& extraCaFile = {}, AddressRule reachable = {});
    ~QtHttpTransport() override;

    std::shared_ptr<HttpExchange> send(HttpRequest request) override;

    const QList<QSslCertificate>& extraAuthorities() const { return m_extra; }

private:
    std::unique_ptr<QNetworkAccessManager> m_nam;
    QList<QSslCertificate> m_extra;
    QList<QSslCertificate> m_authorities; // the system's and the extra ones, once read
    bool m_authoritiesRead = false;
    std::vector<std::function<void()>> m_waiting; // starts of the requests sent before they were read
    AddressRule m_reachable;
    std::thread m_loader; // reads the system's authorities; joined before the manager goes
};

} // namespace TallikRest
