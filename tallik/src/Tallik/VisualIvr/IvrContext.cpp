/*
 * Gives the call-flow controls one access point to the call state held in the context's
 * TKL::Ivr::VisualIvr object. The setters write the call id and latest response there, and the
 * getters return references into it, so a held reference shows later changes. The link helpers
 * work on text alone, except openHttps, which checks the text through httpsUrl before the system
 * gets it.
 */
#include "Tallik/VisualIvr/IvrContext.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/VisualIvr.h"
#include "TallikRest/AccessToken.h"

#include <QUrl>

namespace Tallik::VisualIvr {

using TKL::Ivr::IvrPrompt;
using TKL::Ivr::IvrResponse;

QString IvrContext::webApiUrl(TKD::UiContext& ctx)
{
    return ctx.tkd.apiURL();
}

QString IvrContext::baseAddress(TKD::UiContext& ctx)
{
    return TKL::Ivr::VisualIvr::hostBase(webApiUrl(ctx));
}

const QString& IvrContext::callId(TKD::UiContext& ctx)
{
    return ctx.single<TKL::Ivr::VisualIvr>().callId;
}

const IvrResponse& IvrContext::lastResponse(TKD::UiContext& ctx)
{
    return ctx.single<TKL::Ivr::VisualIvr>().lastResponse;
}

void IvrContext::setCall(TKD::UiContext& ctx, const QString& callId)
{
    ctx.single<TKL::Ivr::VisualIvr>().callId = callId;
}

void IvrContext::setLastResponse(TKD::UiContext& ctx, const IvrResponse& response)
{
    ctx.single<TKL::Ivr::VisualIvr>().lastResponse = response;
}

TKL::TallikWsServerRequest::TokenSource IvrContext::tokens(TKD::UiContext& ctx)
{
    TKD::UiContext* c = &ctx;
    // The token is looked up at each call of the source, not when the source is made. The lambda
    // holds a plain pointer, so the context must outlive it.
    return [c] { return TallikRest::AccessToken::fromAppConfig(*c).token; };
}

QString IvrContext::promptText(const std::optional<IvrPrompt>& prompt)
{
    return prompt ? prompt->preferredText() : QString();
}

bool IvrContext::isWrittenPrompt(const std::optional<IvrPrompt>& prompt)
{
    return prompt && (prompt->prefer == "text_auto" || prompt->prefer == "text");
}

std::optional<QUrl> IvrContext::httpsUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Text without a scheme, such as a bare host name, fails here, since no scheme is added for
    // it.
    if (!url.isValid() || url.scheme().compare("https", Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool IvrContext::isWebUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool IvrContext::openHttps(TKD::UiContext& ctx, const QString& text)
{
    const std::optional<QUrl> url = httpsUrl(text);
    if (!url) {
        ctx.log.warning("Visual IVR: not opening a link that is not https");
        return false;
    }
    // Passes on the parsed URL in encoded form, not the raw text.
    ctx.tkd.openUrl(url->toString(QUrl::FullyEncoded));
    return true;
}

} // namespace Tallik::VisualIvr
