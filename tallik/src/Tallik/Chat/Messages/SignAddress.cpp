/*
 * Decides from the text of an address alone, without a network call, whether a document may be
 * fetched from it or a page opened.
 */
#include "Tallik/Chat/Messages/SignAddress.h"

#include "TallikRest/TransportAddress.h"

#include <QHostAddress>
#include <QUrl>

namespace Tallik::Chat::Messages {

bool SignAddress::fetchableDocument(const QString& address, const QString& esignHost)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "https" || esignHost.isEmpty()) return false;
    const QString host = url.host().toLower();
    if (host.isEmpty() || host != esignHost.toLower() || host == "localhost" || host.endsWith(".localhost"))
        return false;
    QHostAddress literal;
    // Applies to numeric hosts only: setAddress() fails for a name, which has already had to match
    // the setting.
    if (literal.setAddress(host) && !TallikRest::TransportAddress::isPublic(literal)) return false;
    return url.userInfo().isEmpty();
}

bool SignAddress::openable(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "https" || url.scheme() == "http") && !url.host().isEmpty();
}

} // namespace Tallik::Chat::Messages
