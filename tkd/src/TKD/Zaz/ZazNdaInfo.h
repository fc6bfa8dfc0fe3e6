#pragma once
// TKD::Zaz::ZazNdaInfo: a non-disclosure agreement to sign (app metadata "ex:nda"); signers by
// subscription id text.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <map>

namespace TKD::Zaz {

struct ZazNdaSigner {
    QString url;
    bool signed_ = false;
};

struct ZazNdaInfo {
    bool textProvided = false;
    QString status;
    QString templateUrl;
    QString documentUrl;
    QString templateName;
    std::map<QString, ZazNdaSigner> signers;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazNdaInfo fromJson(const Json& o)
    {
        using namespace ZazMetaJson;
        ZazNdaInfo r;
        (void)reqText(o, "template_id");
        r.textProvided = reqBool(o, "text_provided");
        r.status = optText(o, "status");
        r.templateUrl = optText(o, "template_url");
        r.documentUrl = optText(o, "document_url");
        r.templateName = optText(o, "template_name");
        if (r.templateName.isEmpty()) r.templateName = QStringLiteral("Untitled");
        if (const Json* arr = optArray(o, "signers")) {
            for (const Json& e : *arr) {
                const QString id = reqText(e, "subscription_id");
                ZazNdaSigner s;
                s.url = reqText(e, "url");
                s.signed_ = reqBool(e, "signed");
                r.signers[id] = s;
            }
        }
        return r;
    }
};

} // namespace TKD::Zaz
