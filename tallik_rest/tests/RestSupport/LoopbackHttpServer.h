#pragma once
// A plain HTTP server on a loopback ephemeral port, run by the Qt loop: records each request's head
// and answers it with the bytes the test's responder gives (the connection then closes, unless
// the responder keeps it open to leave the answer unfinished).
#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <vector>

namespace RestSupport {

class LoopbackHttpServer {
public:
    struct Answer {
        QByteArray bytes;
        bool keepOpen = false;
    };
    using Responder = std::function<Answer(const QByteArray& head)>;

    explicit LoopbackHttpServer(Responder responder) : m_responder(std::move(responder))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    m_pending.erase(s);
                    s->deleteLater();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(port()).arg(path); }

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

    QTcpServer m_server;
    Responder m_responder;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

} // namespace RestSupport
