/*
 * Runs the requests of the block list and turns their failures into plain results. Each operation
 * creates a fresh request and returns a completion that ends with a value even when the request
 * failed. The list has its own handler, and the operations with a bool result share orFalse.
 */
#include "TallikRest/Contacts/ContactsApi.h"

#include "TKD/UiContext.h"
#include "TallikRest/Chain.h"
#include "TallikRest/Contacts/ServerRequestBlockedContacts.h"
#include "TallikRest/Contacts/ServerRequestContact.h"
#include "TallikRest/RestApi.h"

namespace TallikRest::Contacts {

ContactsApi& ContactsApi::shared(TKD::UiContext& ctx)
{
    return RestApi::get(ctx).contacts;
}

namespace {

QString failedLine(const char* operation, std::exception_ptr error)
{
    // Both arguments go into one arg() call, so a "%1" inside the error text is not replaced in
    // turn.
    return QString("ContactsApi::%1 Request failed with error: %2").arg(operation, errorText(error));
}

} // namespace

Completion<std::vector<Contact>>::Ptr ContactsApi::getBlockedContacts(const AccessToken& token, OnError onError)
{
    auto out = Completion<std::vector<Contact>>::make();
    // The callback holds the context and not this object; the context must still exist when the
    // request ends.
    TKD::UiContext& ctx = m_ctx;
    ServerRequestBlockedContacts::createRequest(ctx, token)
        ->pull()
        ->then([&ctx, out, onError](const ServerApiPaginalResponse<Contact>* list, std::exception_ptr error) {
            if (list) return out->complete(list->items());
            ctx.log.error(failedLine("getBlockedContacts", error));
            // Runs before out ends, so onError has finished by the time the waiters see the empty
            // list.
            if (onError) onError();
            out->complete({});
        });
    return out;
}

Completion<bool>::Ptr ContactsApi::blockNumber(const AccessToken& token, OnError onError, const QString& phoneNumber)
{
    return orFalse(ServerRequestBlockedContacts::createRequest(m_ctx, token)->blockNumber(phoneNumber), "blockNumber",
                   std::move(onError));
}

Completion<bool>::Ptr ContactsApi::blockSubscription(const AccessToken& token, const QString& subscriptionId,
                                                     OnError onError)
{
    return orFalse(ServerRequestBlockedContacts::createRequest(m_ctx, token)->blockSubscription(subscriptionId),
                   "blockSubscription", std::move(onError));
}

Completion<bool>::Ptr ContactsApi::updateContact(const AccessToken& token, const QString& contactId)
{
    // No onError is given, so a failure shows only in the log and as false.
    return orFalse(ServerRequestContact::createRequest(m_ctx, token, contactId)->set(), "updateContact");
}

Completion<bool>::Ptr ContactsApi::orFalse(const Completion<bool>::Ptr& c, const char* operation, OnError onError)
{
    TKD::UiContext& ctx = m_ctx;
    // Only a failed c gets here. A false that c itself gives, from a "retcode" other than 0,
    // passes through without a log line or onError. operation is kept as a bare pointer until
    // then, so it must stay valid; the callers pass string literals.
    return orElse<bool>(c, [&ctx, operation, onError = std::move(onError)](std::exception_ptr error) {
        ctx.log.error(failedLine(operation, error));
        if (onError) onError();
        return false;
    });
}

} // namespace TallikRest::Contacts
