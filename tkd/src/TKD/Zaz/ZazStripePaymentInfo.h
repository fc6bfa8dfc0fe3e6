#pragma once
// TKD::Zaz::ZazStripePaymentInfo: a payment request; amount in cents.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazStripePaymentInfo {
    uint64_t from = 0; // the payer
    int64_t amount = 0;
    QString description;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazStripePaymentInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazStripePaymentInfo r;
        r.from = optUInt(o, "from");
        testInt(o, "to");
        r.amount = optInt(o, "amount");
        testText(o, "currency");
        r.description = optText(o, "description");
        testText(o, "receipt_url");
        return r;
    }
};

} // namespace TKD::Zaz
