#include "TallikRest/UserGeneratedContent/UserGeneratedContentApi.h"

#include "TallikRest/ApiRequest.h"
#include "TallikRest/RestApi.h"

namespace TallikRest::UserGeneratedContent {

UserGeneratedContentApi& UserGeneratedContentApi::shared(TKD::UiContext& ctx)
{
    return RestApi::get(ctx).ugc;
}

namespace {

QString contentPath(const QString& subscriptionId)
{
    return "/subscriptions/" + ApiRequest::segment(subscriptionId) + "/external_configurations/user_generated_content";
}

// The object under key, none when absent or null; a parse error for another type.
const Json* optionalObject(const Json& map, const char* key)
{
    const Json* v = JsonRead::member(map, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_object()) throw JsonTypeError(std::string("\"") + key + "\" is not an object");
    return v;
}

} // namespace

std::optional<Json> UserGeneratedContentApi::parseContent(const Json& answer)
{
    const Json* external = optionalObject(answer, "external_configuration");
    if (!external) return std::nullopt;
    const Json* configuration = optionalObject(*external, "configuration");
    if (!configuration) return std::nullopt;
    return *configuration;
}

Completion<std::optional<Json>>::Ptr UserGeneratedContentApi::pullUserGeneratedContent(const AccessToken& token,
                                                                                       int64_t personaId,
                                                                                       const QString& subscriptionId)
{
    auto r = ApiRequest::createRequest(m_ctx, contentPath(subscriptionId), token, personaId);
    return r->call(r->params(), Performs::get(m_ctx), &parseContent);
}

Completion<std::optional<Json>>::Ptr UserGeneratedContentApi::pushUserGeneratedContent(
    const AccessToken& token, const Json& content, Encoder encoder, int64_t personaId, const QString& subscriptionId)
{
    auto r = ApiRequest::createRequest(m_ctx, contentPath(subscriptionId), token, personaId);
    ServerRequestParams p = r->params(true);
    p.body = Json::object();
    p.body["configuration"] = content;
    return r->call(std::move(p), Performs::putEncoded(m_ctx, std::move(encoder)), &parseContent);
}

} // namespace TallikRest::UserGeneratedContent
