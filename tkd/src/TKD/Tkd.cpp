/*
 * Carries text and bytes between Qt and the native interface for one context. Outgoing text passes
 * through a few reused scratch strings that init must create first; addresses and the QA flag are
 * fetched once and kept.
 */
#include "TKD/Tkd.h"

#include "Log/Redact.h"
#include "TKD/UiContext.h"
#include "TKD/Utf8Text.h"

#include <QUrl>

#include <cstring>
#include <stdexcept>

namespace TKD {

void Tkd::init(const QString& threadName)
{
    // tmpStr writes into these handles, so init comes before anything that passes text.
    for (tkd_string*& handle : m_scratch) handle = m_ctx.main.createStdString(0).handle;
    m_ctx.log.createStringBuffer();
    m_ctx.log.setThreadName(threadName);
}

tkd_string* Tkd::tmpStr(int k, const QString& text)
{
    // Slots count from 1, the array from 0: k = 5 uses m_scratch[4].
    if (k < 1 || k > 5) throw std::out_of_range("scratch string index");
    tkd_string* handle = m_scratch[static_cast<size_t>(k - 1)];
    // The text lasts until the next use of the same slot, so arguments of one native call need
    // different slots.
    strcpy(handle, text);
    return handle;
}

QString Tkd::tmpStr1Val()
{
    return str(m_ctx.main.stdStringVal(m_scratch[0]));
}

void Tkd::strcpy(tkd_string* handle, const QString& text)
{
    // The size is counted in UTF-8 bytes, not characters: "é" needs 2.
    const QByteArray utf8 = Utf8Text::encode(text);
    char* bytes = m_ctx.main.stdStringSetSize(handle, static_cast<int32_t>(utf8.size()));
    // Empty text skips the copy; the size call has already set length 0.
    if (bytes && !utf8.isEmpty()) std::memcpy(bytes, utf8.constData(), static_cast<size_t>(utf8.size()));
}

QString Tkd::str2(const char* bytes, int64_t length)
{
    if (length <= 0 || !bytes) return QString();
    return QString::fromUtf8(bytes, static_cast<qsizetype>(length));
}

template <class Fn>
QString Tkd::cached(std::optional<QString>& slot, Fn& fn)
{
    // An empty answer is kept too, since the optional then holds a value and fn is not asked
    // again.
    if (!slot) slot = str(fn());
    return *slot;
}

QString Tkd::apiURL()
{
    return cached(m_apiURL, m_ctx.main.apiURL);
}
QString Tkd::webURL()
{
    return cached(m_webURL, m_ctx.main.webURL);
}
QString Tkd::recordingURL()
{
    return cached(m_recordingURL, m_ctx.main.recordingURL);
}
QString Tkd::talkURL()
{
    return cached(m_talkURL, m_ctx.main.talkURL);
}
QString Tkd::giphyKey()
{
    return cached(m_giphyKey, m_ctx.main.giphyKey);
}
QString Tkd::appDir()
{
    return cached(m_appDir, m_ctx.main.appDir);
}

bool Tkd::isQA()
{
    if (!m_isQA) m_isQA = m_ctx.main.isQaBuild() != 0;
    return *m_isQA;
}

void Tkd::openUrl(const QString& url)
{
    // A target beginning with w or W gets https in front; others, the empty one included, pass
    // unchanged.
    const QString target = !url.isEmpty() && (url[0] == u'w' || url[0] == u'W') ? "https://" + url : url;
    m_ctx.log.event("Try open url [" + QString::fromStdString(Log::urlHost(target.toStdString())) + "]");
    m_ctx.main.openUrl(tmpStr1(target));
}

QString Tkd::termsOfServiceURL()
{
    const QString site = m_ctx.setting(kWebSiteSetting).trimmed();
    // A bare host or a site address; only its host and port are taken, the page is always https.
    const QUrl given(site.contains(QLatin1String("://")) ? site : "https://" + site, QUrl::StrictMode);
    // An empty setting is tested on the trimmed text, because given already has a scheme added.
    if (site.isEmpty() || !given.isValid() || given.host().isEmpty()) {
        m_ctx.log.warning(QString("No web host for the terms of service in %1").arg(kWebSiteSetting));
        return {};
    }
    QUrl page;
    page.setScheme("https");
    page.setHost(given.host());
    // Without a port, port() gives -1, which setPort takes as none.
    page.setPort(given.port());
    page.setPath("/terms-of-service");
    return page.toString();
}

void Tkd::openTermOfServiceURL()
{
    const QString address = termsOfServiceURL();
    // Empty means no usable host was found, which is already logged, so nothing is opened.
    if (!address.isEmpty()) openUrl(address);
}

QString Tkd::genUUID()
{
    return str(m_ctx.main.genUUID(tmpStr1(QString())));
}

tkd_buffer* Tkd::copyBuffer(const QByteArray& bytes)
{
    // Empty input still creates a buffer, of size 0, and returns its handle.
    const tkd_stdBuffer buffer = m_ctx.main.createBuffer(static_cast<int32_t>(bytes.size()));
    if (buffer.data && !bytes.isEmpty()) std::memcpy(buffer.data, bytes.constData(), static_cast<size_t>(bytes.size()));
    return buffer.handle;
}

} // namespace TKD
