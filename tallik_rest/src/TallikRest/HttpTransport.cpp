#include "TallikRest/HttpTransport.h"

#include <QList>
#include <QStringDecoder>

namespace TallikRest {

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

QString HttpResponse::text() const
{
    QByteArray charset;
    for (QByteArray part : header("Content-Type").split(';')) {
        part = part.trimmed();
        if (part.toLower().startsWith("charset=")) {
            charset = part.mid(8).trimmed().toLower();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1") return QString::fromLatin1(body);
    if (charset == "us-ascii" || charset == "ascii") {
        for (char c : body)
            if (static_cast<unsigned char>(c) > 0x7f) throw std::runtime_error("body is not ASCII");
        return QString::fromLatin1(body);
    }
    // No charset named: UTF-8, bad bytes replaced (downloads are bytes, not text).
    if (charset.isEmpty()) return QString::fromUtf8(body);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(body);
    if (decoder.hasError()) throw std::runtime_error("body is not valid UTF-8");
    return out;
}

} // namespace TallikRest
