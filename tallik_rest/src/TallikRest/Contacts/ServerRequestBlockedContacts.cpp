/*
 * Fetches the blocked contacts and blocks a number or a user, all on one path. pull() hands the
 * answer to parseBlocked, which reads contact by contact, so that one bad entry does not lose the
 * list. The two block operations go through _block and take their result from retcodeIsZero.
 */
#include "TallikRest/Contacts/ServerRequestBlockedContacts.h"

#include "TKD/UiContext.h"

namespace TallikRest::Contacts {

bool retcodeIsZero(const Json& answer)
{
    const Json* retcode = JsonRead::member(answer, "retcode");
    // Without a code the outcome is unknown, so {} throws, whereas {"retcode": 3} is a clear
    // refusal and gives false.
    if (!retcode || retcode->is_null()) throw JsonTypeError("\"retcode\" is missing");
    return JsonRead::integer(answer, "retcode") == 0;
}

ServerRequestBlockedContacts::ServerRequestBlockedContacts(TKD::UiContext& ctx, AccessToken token)
    : ApiRequest(ctx, "contacts/blocked", std::move(token))
{}

std::shared_ptr<ServerRequestBlockedContacts> ServerRequestBlockedContacts::createRequest(TKD::UiContext& ctx,
                                                                                          AccessToken token)
{
    return std::make_shared<ServerRequestBlockedContacts>(ctx, std::move(token));
}

ServerApiPaginalResponse<Contact> ServerRequestBlockedContacts::parseBlocked(const Json& answer, const ElementLog& log)
{
    const Json* list = JsonRead::member(answer, "contacts");
    // An absent "contacts" means nobody is blocked, and readElements treats null the same way; an
    // object or a text makes it throw.
    if (!list) return {};
    return ServerApiPaginalResponse<Contact>(readElements<Contact>(*list, "Failed to parse contact: ", log,
                                                                   [&log](const Json& element) {
                                                                       // The same log goes down to the contact, so a bad
                                                                       // phone number inside a good contact is reported
                                                                       // too. Capturing it by reference works because
                                                                       // readElements calls the parser before it returns.
                                                                       return Contact::fromJson(element, log);
                                                                   }));
}

Completion<ServerApiPaginalResponse<Contact>>::Ptr ServerRequestBlockedContacts::pull()
{
    // A local reference lets the callback capture the context alone and not this request.
    TKD::UiContext& ctx = m_ctx;
    return call(params(), Performs::getWithQuery(ctx), [&ctx](const Json& answer) {
        return parseBlocked(answer, [&ctx](const QString& line) { ctx.log.error(line); });
    });
}

Completion<bool>::Ptr ServerRequestBlockedContacts::blockNumber(const QString& phoneNumber)
{
    return _block(phoneNumber, std::nullopt);
}

Completion<bool>::Ptr ServerRequestBlockedContacts::blockSubscription(const QString& subscriptionId)
{
    return _block(std::nullopt, subscriptionId);
}

Completion<bool>::Ptr ServerRequestBlockedContacts::_block(const std::optional<QString>& phoneNumber,
                                                           const std::optional<QString>& subscriptionId)
{
    ServerRequestParams p = params(true);
    // The public callers set exactly one of the two arguments; the unset one adds no key to the
    // body, not even a null.
    if (subscriptionId) p.body["subscription_id"] = subscriptionId->toStdString();
    if (phoneNumber) p.body["phone_number"] = phoneNumber->toStdString();
    // The body is complete before this point, because p is moved into the call.
    return call(std::move(p), Performs::postJson(m_ctx), &retcodeIsZero);
}

} // namespace TallikRest::Contacts
