#pragma once
// TallikRest::Contacts::ServerRequestContact: changes one contact; set() clears its blocked flag.
// Thread: its UI thread.
#include "TallikRest/ApiRequest.h"

#include <memory>

namespace TallikRest::Contacts {

class ServerRequestContact : public ApiRequest {
public:
    // The contact id is one path segment after "contacts/", percent-encoded.
    ServerRequestContact(TKD::UiContext& ctx, AccessToken token, const QString& contactId);
    static std::shared_ptr<ServerRequestContact> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                               const QString& contactId);

    // PATCH {"blocked": false}: true for "retcode" 0.
    Completion<bool>::Ptr set();
};

} // namespace TallikRest::Contacts
