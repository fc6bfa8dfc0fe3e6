#include "TKL/DropboxSign/DBSSignRequest.h"

#include "TKL/Dropbox/JsonRequire.h"

namespace TKL::DropboxSign {

using TallikRest::Json;
namespace JsonRequire = Dropbox::JsonRequire;

DBSSignRequest DBSSignRequest::fromJson(const Json& json, const QString& signaturesPage)
{
    DBSSignRequest r;
    r.signatureRequestId = JsonRequire::text(json, "signature_request_id");
    r.title = JsonRequire::text(json, "title");
    r.requesterEmailAddress = JsonRequire::text(json, "requester_email_address");
    r.createdAt = JsonRequire::integer(json, "created_at");
    r.isComplete = JsonRequire::boolean(json, "is_complete");
    r.isDeclined = JsonRequire::boolean(json, "is_declined");
    r.hasError = TallikRest::JsonRead::boolean(json, "has_error").value_or(false);
    r.detailsUrl = TallikRest::JsonRead::text(json, "details_url").value_or(signaturesPage);
    for (const Json& s : JsonRequire::list(json, "signatures")) {
        DBSignReqSigner signer;
        signer.signerName = JsonRequire::text(s, "signer_name");
        signer.status = JsonRequire::text(s, "status_code") == "signed" ? "Signed" : "Unsigned";
        r.signers.push_back(std::move(signer));
    }
    return r;
}

DBSSignTemplate DBSSignTemplate::fromJson(const Json& json)
{
    DBSSignTemplate t;
    t.templateId = JsonRequire::text(json, "template_id");
    t.title = JsonRequire::text(json, "title");
    for (const Json& role : JsonRequire::list(json, "signer_roles")) t.signerRoles << JsonRequire::text(role, "name");
    return t;
}

} // namespace TKL::DropboxSign
