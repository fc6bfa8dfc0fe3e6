/*
 * Lets the presence of a body decide the whole shape of the request: with one it is a POST with a
 * JSON content type, without one a plain GET. The call id is checked at construction, but a bad
 * one is reported only when the exchange is prepared.
 */
#include "TKL/Ivr/TSRVisualIvrRequest.h"

#include "TKL/Ivr/VisualIvr.h"

namespace TKL::Ivr {

namespace {

std::optional<QByteArray> bytesOf(const std::optional<TallikRest::Json>& body)
{
    // No body must stay no bytes, rather than become an empty or "null" text.
    if (!body) return std::nullopt;
    return QByteArray::fromStdString(body->dump());
}

std::optional<TallikServerRequest::Headers> headersOf(const std::optional<TallikRest::Json>& body)
{
    if (!body) return std::nullopt;
    return TallikServerRequest::Headers{{"Content-Type", "application/json"}};
}

} // namespace

TSRVisualIvrRequest::TSRVisualIvrRequest(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                         const QString& callId, std::optional<TallikRest::Json> body)
    : TallikWsServerRequest(ctx, std::move(accessTokenSource), baseUrl, VisualIvr::callPath(callId),
                            body ? TSRType::post : TSRType::get, bytesOf(body), headersOf(body)),
      m_validCallId(VisualIvr::isCallId(callId))
{}

std::optional<TSRError> TSRVisualIvrRequest::prepareExchange(TallikRest::HttpRequest& request)
{
    // For a bad id the path was built without it, so the request must stop here.
    if (!m_validCallId) return TSRError(TSRError::Application, 0, "Invalid call id", "Application exception");
    return TallikWsServerRequest::prepareExchange(request);
}

} // namespace TKL::Ivr
