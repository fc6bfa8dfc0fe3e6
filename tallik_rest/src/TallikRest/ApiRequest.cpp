/*
 * Binds a path to the context's API base and keeps the token and persona for its headers. They are
 * sent by way of params, whose result the caller completes and hands to call.
 */
#include "TallikRest/ApiRequest.h"

#include "TKD/UiContext.h"
#include "TallikRest/HttpUtils.h"

namespace TallikRest {

ApiRequest::ApiRequest(TKD::UiContext& ctx, const QString& path, AccessToken token, std::optional<int64_t> personaId)
    : ServerRequest(ctx, std::make_shared<Interruptable>(), ctx.tkd.apiURL(), path),
      m_token(std::move(token)),
      m_personaId(personaId)
{}

std::shared_ptr<ApiRequest> ApiRequest::createRequest(TKD::UiContext& ctx, const QString& path, AccessToken token,
                                                      std::optional<int64_t> personaId)
{
    return std::make_shared<ApiRequest>(ctx, path, std::move(token), personaId);
}

QString ApiRequest::segment(const QString& text)
{
    // Percent-encoding normally leaves dots alone, so these two need their own case; a dot inside
    // longer text, as in "a.b", does not climb the path.
    if (text == ".") return QStringLiteral("%2E");
    if (text == "..") return QStringLiteral("%2E%2E");
    return HttpUtils::encodePathSegment(text);
}

ServerRequestParams ApiRequest::params(bool jsonBody) const
{
    ServerRequestParams p;
    p._setAccessToken(m_token);
    if (jsonBody) p.setHeader("Content-Type", "application/json");
    // Presence is tested, not the value, so a persona id of 0 still sends the header.
    if (m_personaId) p.setHeader("X-Persona-Id", QString::number(*m_personaId));
    return p;
}

} // namespace TallikRest
