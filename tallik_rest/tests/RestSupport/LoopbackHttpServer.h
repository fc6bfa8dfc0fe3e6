#pragma once
// An HTTP server (plain, or TLS with a certificate and key in PEM files) on a loopback ephemeral
// port, run by the Qt loop: records each request's head
// and answers it with the bytes the test's responder gives (the connection then closes, unless
// the responder keeps it open to leave the answer unfinished).
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace RestSupport {

class LoopbackHttpServer {
public:
    struct Answer {
        QByteArray bytes;
        bool keepOpen = false;
    };
    using Responder = std::function<Answer(const QByteArray& head)>;

    explicit LoopbackHttpServer(Responder responder, const QString& certFile = {}, const QString& keyFile = {})
        : m_responder(std::move(responder))
    {
        if (certFile.isEmpty()) {
            m_server = std::make_unique<QTcpServer>();
        } else {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificateChain(QSslCertificate::fromPath(certFile));
            QFile key(keyFile);
            if (key.open(QIODevice::ReadOnly)) {
                const QByteArray pem = key.readAll();
                QSslKey ec(pem, QSsl::Ec);
                config.setPrivateKey(ec.isNull() ? QSslKey(pem, QSsl::Rsa) : ec);
            }
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(config);
            m_server = std::move(tls);
            m_scheme = "https";
        }
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
            while (QTcpSocket* s = m_server->nextPendingConnection()) {
                ++connections;
                QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    m_pending.erase(s);
                    s->deleteLater();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
                if (s->bytesAvailable() > 0) read(s);
            }
        });
    }

    quint16 port() const { return m_server->serverPort(); }
    QString url(const QString& path, const QString& host = "127.0.0.1") const
    {
        return QString("%1://%2:%3%4").arg(m_scheme, host).arg(port()).arg(path);
    }

    // The value of header name in head (case-insensitive), or empty.
    static QByteArray header(const QByteArray& head, const QByteArray& name)
    {
        for (const QByteArray& line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    std::vector<QByteArray> heads;
    int connections = 0;

private:
    void read(QTcpSocket* s)
    {
        QByteArray& pending = m_pending[s];
        pending += s->readAll();
        const int end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = pending.left(end + 2);
        m_pending.erase(s);
        heads.push_back(head);
        const Answer a = m_responder(head);
        s->write(a.bytes);
        if (!a.keepOpen) s->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> m_server;
    QString m_scheme = "http";
    Responder m_responder;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

} // namespace RestSupport
