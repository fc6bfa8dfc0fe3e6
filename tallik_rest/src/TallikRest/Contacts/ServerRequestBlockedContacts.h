#pragma once
// TallikRest::Contacts::ServerRequestBlockedContacts: the list of blocked contacts, and blocking a
// phone number or a service user. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"
#include "TallikRest/Contacts/Contact.h"
#include "TallikRest/Contacts/ServerApiPaginalResponse.h"

#include <memory>
#include <optional>

namespace TallikRest::Contacts {

class ServerRequestBlockedContacts : public ApiRequest {
public:
    ServerRequestBlockedContacts(TKD::UiContext& ctx, AccessToken token);
    static std::shared_ptr<ServerRequestBlockedContacts> createRequest(TKD::UiContext& ctx, AccessToken token);

    // GET "contacts/blocked": the answer's "contacts"; an element that does not parse is logged
    // and left out.
    Completion<ServerApiPaginalResponse<Contact>>::Ptr pull();
    // POST "contacts/blocked" {"phone_number": …}: true for "retcode" 0.
    Completion<bool>::Ptr blockNumber(const QString& phoneNumber);
    // POST "contacts/blocked" {"subscription_id": …}: true for "retcode" 0.
    Completion<bool>::Ptr blockSubscription(const QString& subscriptionId);

    // The blocked list of an answer (a parse error when "contacts" is no list).
    static ServerApiPaginalResponse<Contact> parseBlocked(const Json& answer, const ElementLog& log);

private:
    Completion<bool>::Ptr _block(const std::optional<QString>& phoneNumber,
                                 const std::optional<QString>& subscriptionId);
};

// Whether a block or unblock answer says "retcode" 0; an answer without one fails to parse.
bool retcodeIsZero(const Json& answer);

} // namespace TallikRest::Contacts
