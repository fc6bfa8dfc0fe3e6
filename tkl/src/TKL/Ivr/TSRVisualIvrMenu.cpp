/*
 * Reads the current menu with a GET, as it passes no body, and shares the outcome through the
 * window's VisualIvr.
 */
#include "TKL/Ivr/TSRVisualIvrMenu.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/VisualIvr.h"

namespace TKL::Ivr {

TSRVisualIvrMenu::TSRVisualIvrMenu(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                   const QString& callId)
    : TSRVisualIvrRequest(ctx, std::move(accessTokenSource), baseUrl, callId, std::nullopt)
{
    setLoggingEnabled(false);
}

std::optional<TSRError> TSRVisualIvrMenu::parseResponse(const QString& text, const QByteArray& bytes)
{
    IvrResponse response = IvrResponse::empty();
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // so leaves the placeholder.
    const TallikRest::Json answer = TallikRest::Json::parse(text.toStdString(), nullptr, false);
    if (answer.is_object()) {
        // A service failure returns here, leaving lastResponse as it was.
        if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
        try {
            response = IvrResponse::fromJson(answer);
        } catch (const std::exception&) {
            response = IvrResponse::empty();
        }
    }
    // Copied before the move below empties response.
    m_ctx.single<VisualIvr>().lastResponse = response;
    setResult(std::move(response));
    return std::nullopt;
}

} // namespace TKL::Ivr
