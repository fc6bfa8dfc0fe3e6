// Feeds arbitrary texts to the service-link matcher and the URL check of message links: the first
// line is the web host (a fixed one when empty), the rest the address. A user link's dial number is
// digits; a meeting link's code holds no "/" and ends the address; a checked address is http or
// https (or mailto for e-mail items) with a host; the log form of any address is a scheme and a
// host, never a path, query or user part. Nothing may crash or hang.
#include "FuzzLog.h"
#include "LinkFuzzInput.h"
#include "Tallik/Chat/Links/ServiceLinkMatcher.h"
#include "Tallik/Utils/UrlCheck.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const auto [webHost, address] = Fuzz::hostAndText(data, size);

    using namespace Tallik::Chat::Links;
    using Tallik::Utils::UrlCheck;
    const ServiceLinkMatcher matcher(webHost);
    const QString dial = matcher.dialNumber(address);
    for (QChar c : dial)
        if (c < '0' || c > '9') std::abort();
    if (!dial.isEmpty() != matcher.isUserLink(address)) std::abort();
    const QString code = matcher.meetingCode(address);
    if (!code.isEmpty() && (code.contains('/') || !address.endsWith(code))) std::abort();
    (void)ServiceLinkMatcher::lastPathPart(address);

    for (UrlCheck::Kind kind : {UrlCheck::Kind::web, UrlCheck::Kind::mail}) {
        const auto checked = UrlCheck::checked(address, kind);
        if (!checked) continue;
        const QUrl url(*checked);
        const QString scheme = url.scheme();
        if (scheme == "mailto" ? kind != UrlCheck::Kind::mail : (scheme != "http" && scheme != "https")) std::abort();
        if (scheme != "mailto" && url.host().isEmpty()) std::abort();
    }
    const QString logged = UrlCheck::forLog(address);
    const qsizetype sep = logged.indexOf("://");
    const QString rest = sep < 0 ? logged.mid(logged.indexOf(':') + 1) : logged.mid(sep + 3);
    if (rest.contains('/') || rest.contains('?') || rest.contains('#') || rest.contains('@')) std::abort();
    return 0;
}
