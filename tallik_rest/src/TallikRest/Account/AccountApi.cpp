/*
 * Builds one ApiRequest per operation, sends it with the verb that operation needs and hands call
 * a parser that turns the JSON answer into a typed result. A parser that throws fails the
 * completion just as a failed request does, so both leave by the same path. Where the operation
 * goes through logged or orElse, that failure is written to the log and replaced by a neutral
 * value. The ACL operations and pullSubscriptionById return call's completion unchanged, so their
 * callers must handle the failure.
 */
#include "TallikRest/Account/AccountApi.h"

#include "TKD/UiContext.h"
#include "TallikRest/Account/Name.h"
#include "TallikRest/ApiRequest.h"
#include "TallikRest/Chain.h"
#include "TallikRest/Contacts/ContactMessenger.h"
#include "TallikRest/RestApi.h"

namespace TallikRest::Account {

AccountApi& AccountApi::shared(TKD::UiContext& ctx)
{
    return RestApi::get(ctx).account;
}

namespace {

using Contacts::AccountSubscription;

// The id is encoded before it is joined in: an id of ".." gives
// tallik/widgets/%2E%2E/acl_configuration and not a path one level up.
QString aclPath(const QString& widgetId)
{
    return "tallik/widgets/" + ApiRequest::segment(widgetId) + "/acl_configuration";
}

// The object under key; a parse error when it is missing or no object.
const Json& object(const Json& answer, const char* key)
{
    // A missing key and a value of another type, null included, end in the same error. The result
    // refers into answer, so it is to be used while answer lives; the parsers below read it at
    // once.
    const Json* v = JsonRead::member(answer, key);
    if (!v || !v->is_object()) throw JsonTypeError(std::string("\"") + key + "\" is not an object");
    return *v;
}

WidgetAclConfiguration parseAcl(const Json& answer)
{
    return WidgetAclConfiguration::fromJson(object(answer, "acl_configuration"));
}

AccountSubscription parseSubscription(const Json& answer)
{
    return AccountSubscription::fromJson(object(answer, "subscription"));
}

} // namespace

template <class T>
typename Completion<T>::Ptr AccountApi::logged(const typename Completion<T>::Ptr& c, const char* operation, T fallback)
{
    // The handler may run after this method has returned, so it captures the context and not this
    // object. operation is kept as a bare pointer, which holds because the callers pass string
    // literals.
    TKD::UiContext& ctx = m_ctx;
    return orElse<T>(c, [&ctx, operation, fallback = std::move(fallback)](std::exception_ptr error) {
        ctx.log.error(QString("AccountApi::%1 FAILED %2").arg(operation, errorText(error)));
        return fallback;
    });
}

Completion<std::vector<IdentityVerificaiton>>::Ptr AccountApi::getVerifications(const AccessToken& token)
{
    auto r = ApiRequest::createRequest(m_ctx, "verifications", token);
    // An answer without the list also gives an empty vector, so only the log line tells a failure
    // from a user with no verifications.
    return logged<std::vector<IdentityVerificaiton>>(r->call(r->params(), Performs::get(m_ctx),
                                                             &IdentityVerificaiton::listFromJson),
                                                     "getVerifications", {});
}

Completion<std::optional<bool>>::Ptr AccountApi::deleteVerification(const AccessToken& token, int64_t id)
{
    auto r = ApiRequest::createRequest(m_ctx, "verifications/" + QString::number(id), token);
    // The answer's content is not looked at: an answer that arrives counts as deleted. The result
    // is therefore true or none, never false.
    auto c = r->call(r->params(), Performs::del(m_ctx), [](const Json&) { return std::optional<bool>(true); });
    return logged<std::optional<bool>>(c, "deleteVerification", std::nullopt);
}

Completion<std::optional<QString>>::Ptr AccountApi::startStripeVerificationLink(const AccessToken& token)
{
    auto r = ApiRequest::createRequest(m_ctx, "tallik/stripe/verification_session", token);
    // An answer without the address completes with none and no log line, while a failure gives
    // none after logging one.
    auto c = r->call(r->params(), Performs::postWithQuery(m_ctx),
                     [](const Json& answer) { return JsonRead::text(answer, "verification_session_url"); });
    return logged<std::optional<QString>>(c, "startStripeVerificationLink", std::nullopt);
}

Completion<bool>::Ptr AccountApi::resetVerification(const AccessToken& token)
{
    // The path is the one startStripeVerificationLink posts to; the verb alone makes this a
    // removal.
    auto r = ApiRequest::createRequest(m_ctx, "tallik/stripe/verification_session", token);
    auto c = r->call(r->params(), Performs::del(m_ctx), [](const Json&) { return true; });
    return logged<bool>(c, "resetVerification", false);
}

Completion<bool>::Ptr AccountApi::checkNameVerified(const AccessToken& token, const QString& name)
{
    auto r = ApiRequest::createRequest(m_ctx, "/verifications/check_name", token);
    ServerRequestParams p = r->params(true);
    p.params["name"] = name.toStdString();
    // The match is exact, and a missing "result" compares unequal to the text. False can thus mean
    // another result, no result or a failure, and only the failure is logged.
    auto c = r->call(std::move(p), Performs::getWithQuery(m_ctx),
                     [](const Json& answer) { return JsonRead::text(answer, "result") == QStringLiteral("verified"); });
    return logged<bool>(c, "checkNameVerified", false);
}

Completion<WidgetAclConfiguration>::Ptr AccountApi::pullACLConfiguration(const AccessToken& token,
                                                                         const QString& widgetId)
{
    auto r = ApiRequest::createRequest(m_ctx, aclPath(widgetId), token);
    return r->call(r->params(), Performs::get(m_ctx), &parseAcl);
}

Completion<WidgetAclConfiguration>::Ptr AccountApi::updateACLConfiguration(const AccessToken& token,
                                                                           const WidgetAclConfiguration& configuration,
                                                                           const QString& widgetId)
{
    auto r = ApiRequest::createRequest(m_ctx, aclPath(widgetId), token);
    // params(true) announces a JSON body in the Content-Type header; the body itself is set on the
    // next line.
    ServerRequestParams p = r->params(true);
    p.body = configuration.toJson();
    // The result is parsed from the answer and is not the configuration passed in, so it can carry
    // the generated prompt text that toJson leaves out.
    return r->call(std::move(p), Performs::patchJson(m_ctx), &parseAcl);
}

Json AccountApi::profileBody(const std::optional<QString>& avatarUrl, const ProfileChange& change)
{
    // Starting from an empty object makes a change with nothing set give {} and not null. Below, a
    // field that is none leaves its key out, while a given but empty string is still sent as "".
    Json body = Json::object();
    if (avatarUrl) body["avatar_url"] = avatarUrl->toStdString();
    // Both name keys are written together: "Ada King Noel" sends "Ada" and "King Noel", and "Ada"
    // alone sends an empty last_name.
    if (change.name) {
        const Name name = Name::split(*change.name);
        body["first_name"] = name.first.toStdString();
        body["last_name"] = name.last.toStdString();
    }
    if (change.bio) body["bio"] = change.bio->toStdString();
    if (change.socialIds) body["messengers"] = Contacts::ContactMessenger::listOf(*change.socialIds);
    // The nested braces make an object with one member, so true gives {"deny_search_by_name":
    // "on"}. The switch travels as text, not as a JSON boolean.
    if (change.denySearchByName)
        body["customizations"] = {{"deny_search_by_name", *change.denySearchByName ? "on" : "off"}};
    return body;
}

Completion<std::optional<AccountSubscription>>::Ptr AccountApi::updateProfileInfo(
    const AccessToken& token, const std::optional<QString>& avatarUrl, const QString& subscriptionId,
    ProfileChange change)
{
    // The persona goes into a request header and is not part of profileBody.
    auto r = ApiRequest::createRequest(m_ctx, "tallik/subscriptions/" + ApiRequest::segment(subscriptionId), token,
                                       change.personaId);
    ServerRequestParams p = r->params(true);
    p.body = profileBody(avatarUrl, change);
    // The subscription is wrapped in an optional so that none is free to stand for a failure.
    auto c = r->call(std::move(p), Performs::patchJson(m_ctx),
                     [](const Json& answer) { return std::optional<AccountSubscription>(parseSubscription(answer)); });
    TKD::UiContext& ctx = m_ctx;
    // onError is moved out of change only here, after the request and the body have read their
    // fields. On a failure the log line comes first, then onError if one was given, and the none
    // result is returned last.
    return orElse<std::optional<AccountSubscription>>(c, [&ctx,
                                                          onError =
                                                              std::move(change.onError)](std::exception_ptr error) {
        ctx.log.error("AccountApi::updateProfileInfo failed with error: " + errorText(error));
        if (onError) onError(error);
        return std::optional<AccountSubscription>();
    });
}

Completion<AccountSubscription>::Ptr AccountApi::pullSubscriptionById(const AccessToken& token,
                                                                      std::optional<int64_t> personaId,
                                                                      const QString& subscriptionId)
{
    auto r = ApiRequest::createRequest(m_ctx, "tallik/subscriptions/" + ApiRequest::segment(subscriptionId), token,
                                       personaId);
    // The token is captured by value because the caller's reference may be gone when the answer
    // arrives. apply runs inside the parser, so an exception from it fails the completion too.
    return r->call(r->params(), Performs::get(m_ctx),
                   [token](const Json& answer) { return parseSubscription(answer).apply(token); });
}

} // namespace TallikRest::Account
