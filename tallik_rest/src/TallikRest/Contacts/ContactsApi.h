#pragma once
// TallikRest::Contacts::ContactsApi: the blocked-contacts requests the block list makes. No
// operation fails towards its caller: a failure is logged and becomes false or an empty list.
// Reached as RestApi::get(ctx).contacts; holds no state. Thread: its UI thread.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Contacts/Contact.h"

#include <functional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TallikRest::Contacts {

class ContactsApi {
public:
    using OnError = std::function<void()>;

    explicit ContactsApi(TKD::UiContext& ctx) : m_ctx(ctx) {}
    // The window's one instance, RestApi's contacts member.
    static ContactsApi& shared(TKD::UiContext& ctx);

    // The blocked contacts in the server's order; a failure calls onError first and gives an empty list.
    Completion<std::vector<Contact>>::Ptr getBlockedContacts(const AccessToken& token, OnError onError = {});
    // true once blocked; a failure calls onError first and gives false.
    Completion<bool>::Ptr blockNumber(const AccessToken& token, OnError onError, const QString& phoneNumber);
    Completion<bool>::Ptr blockSubscription(const AccessToken& token, const QString& subscriptionId, OnError onError);
    // Unblocks the contact: true once done, false after a failure.
    Completion<bool>::Ptr updateContact(const AccessToken& token, const QString& contactId);

private:
    // c's value, or after a failure the line "ContactsApi::<operation> Request failed with error: …",
    // onError and false.
    Completion<bool>::Ptr orFalse(const Completion<bool>::Ptr& c, const char* operation, OnError onError = {});

    TKD::UiContext& m_ctx;
};

} // namespace TallikRest::Contacts
