#pragma once
// TKD::Zaz::ZazStripeInvoiceInfo: an invoice; amount in cents.
// A plain value made by the message-metadata reader; makeAppMeta writes the metadata of an invoice
// to send. Any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazStripeInvoiceInfo {
    bool isPaid = false;
    int64_t amount = 0;
    QString description;
    bool textProvided = false; // the sender typed a text of its own beside the invoice
    QString receiptUrl;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazStripeInvoiceInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazStripeInvoiceInfo r;
        r.isPaid = optText(o, "status") == QLatin1String("paid");
        r.amount = optInt(o, "amount");
        testText(o, "currency");
        r.description = optText(o, "description");
        r.textProvided = optBool(o, "text_provided");
        r.receiptUrl = optText(o, "receipt_url");
        return r;
    }

    // {"type":"ex:invoice","amount":...,"currency":"USD","description":...,"text_provided":...}
    static QString makeAppMeta(int64_t amount, const QString& description, bool textProvided)
    {
        Json o = Json::object();
        o["type"] = "ex:invoice";
        o["amount"] = amount;
        o["currency"] = "USD";
        o["description"] = description.toStdString();
        o["text_provided"] = textProvided;
        return QString::fromStdString(o.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
};

} // namespace TKD::Zaz
