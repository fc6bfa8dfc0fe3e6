#include "TallikRest/Contacts/ServerRequestContact.h"

#include "TallikRest/Contacts/ServerRequestBlockedContacts.h"

namespace TallikRest::Contacts {

ServerRequestContact::ServerRequestContact(TKD::UiContext& ctx, AccessToken token, const QString& contactId)
    : ApiRequest(ctx, "contacts/" + ApiRequest::segment(contactId), std::move(token))
{}

std::shared_ptr<ServerRequestContact> ServerRequestContact::createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                          const QString& contactId)
{
    return std::make_shared<ServerRequestContact>(ctx, std::move(token), contactId);
}

Completion<bool>::Ptr ServerRequestContact::set()
{
    ServerRequestParams p = params(true);
    p.body["blocked"] = false;
    return call(std::move(p), Performs::patchJson(m_ctx), &retcodeIsZero);
}

} // namespace TallikRest::Contacts
