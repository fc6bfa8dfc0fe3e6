/*
 * Reads signing metadata into a value and answers from its signer list who has signed and who
 * still has a link to open. canSign builds on signUrl, so both go by the same entry.
 */
#include "TKD/Zaz/ZazDropBoxSignInfo.h"

namespace TKD::Zaz {

ZazDropBoxSignInfo ZazDropBoxSignInfo::fromJson(const Json& o)
{
    using namespace ZazMetaJson;
    ZazDropBoxSignInfo r;
    r.documentUrl = maybeText(o, "document_url");
    r.documentName = maybeText(o, "document_name");
    r.status = maybeText(o, "status");
    if (const Json* arr = optArray(o, "signers")) {
        // A faulty signer is not skipped: its error ends the loop and no record is returned.
        for (const Json& e : *arr) {
            ZazDBSSigner s;
            s.subscriptionId = reqUInt(e, "subscription_id");
            s.signed_ = reqBool(e, "signed");
            s.url = reqText(e, "url");
            r.signers.push_back(std::move(s));
        }
    }
    r.textProvided = optBool(o, "text_provided");
    return r;
}

bool ZazDropBoxSignInfo::allSigned() const
{
    // Without this line an empty list would pass the loop and count as signed.
    if (signers.empty()) return false;
    for (const ZazDBSSigner& s : signers)
        if (!s.signed_) return false;
    return true;
}

QString ZazDropBoxSignInfo::signersStatLabel() const
{
    const qsizetype n = qsizetype(signers.size());
    qsizetype k = 0;
    for (const ZazDBSSigner& s : signers) k += s.signed_ ? 1 : 0;
    // The zero case must come first, since without signers k == n holds too. One of three signed
    // gives "(1/3) Signed".
    if (n == 0 || k == 0) return QStringLiteral("Not yet signed");
    if (k == n) return QStringLiteral("Fully signed");
    return QStringLiteral("(%1/%2) Signed").arg(k).arg(n);
}

bool ZazDropBoxSignInfo::canSign(uint64_t subscriptionId) const
{
    return !isCompleted() && signUrl(subscriptionId).has_value();
}

std::optional<QString> ZazDropBoxSignInfo::signUrl(uint64_t subscriptionId) const
{
    // Signed entries are passed over, so an id listed twice with the first entry signed gets the
    // second entry's link.
    for (const ZazDBSSigner& s : signers)
        if (s.subscriptionId == subscriptionId && !s.signed_) return s.url;
    return std::nullopt;
}

} // namespace TKD::Zaz
