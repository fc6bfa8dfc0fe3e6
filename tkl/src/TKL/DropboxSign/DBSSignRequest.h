#pragma once
// A signature request and a template of the e-signature service, read strictly from the API's lists.
#include "TallikRest/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace TKL::DropboxSign {

struct DBSignReqSigner {
    QString signerName;
    QString status; // "Signed" or "Unsigned"
};

struct DBSSignRequest {
    QString signatureRequestId;
    QString title;
    QString requesterEmailAddress;
    int64_t createdAt = 0; // seconds since the epoch
    bool isComplete = false;
    bool isDeclined = false;
    bool hasError = false;
    QString detailsUrl;
    std::vector<DBSignReqSigner> signers;

    // Throws TallikRest::JsonTypeError; a missing or null "details_url" gives signaturesPage.
    static DBSSignRequest fromJson(const TallikRest::Json& json, const QString& signaturesPage);
};

struct DBSSignTemplate {
    QString templateId;
    QString title;
    QStringList signerRoles;

    static DBSSignTemplate fromJson(const TallikRest::Json& json);
};

} // namespace TKL::DropboxSign
