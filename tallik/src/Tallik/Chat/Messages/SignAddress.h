#pragma once
// Tallik::Chat::Messages::SignAddress: which addresses of an e-signature message the screens use. A
// document is fetched only over https from the e-signature host setting (never a literal loopback
// or private address); signing and detail pages open only as http or https.
#include <QString>

namespace Tallik::Chat::Messages {

struct SignAddress {
    // esignHost: the host of the e-signature service's setting (empty: nothing is fetched).
    static bool fetchableDocument(const QString& address, const QString& esignHost);
    static bool openable(const QString& address);
};

} // namespace Tallik::Chat::Messages
