#pragma once
// Tallik::VisualIvr::IvrContext: what the visual call-flow screens share with the call screen:
// the window's IVR call id and latest response (TKL::Ivr::VisualIvr), the service's base address,
// the access token, the prompt text rule, and the opening of links that came with the flow's data
// (https only). Static helpers; the UI thread.
#include "TKL/Ivr/IvrPrompt.h"
#include "TKL/Ivr/IvrResponse.h"
#include "TKL/TallikWsServerRequest.h"

#include <QString>

#include <optional>

class QUrl;

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class IvrContext {
public:
    // The web-API base URL without "api/v4/".
    static QString baseAddress(TKD::UiContext& ctx);
    static QString webApiUrl(TKD::UiContext& ctx);
    static const QString& callId(TKD::UiContext& ctx);
    static const TKL::Ivr::IvrResponse& lastResponse(TKD::UiContext& ctx);
    // The call screen's part: the id and the newest poll answer.
    static void setCall(TKD::UiContext& ctx, const QString& callId);
    static void setLastResponse(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response);
    static TKL::TallikWsServerRequest::TokenSource tokens(TKD::UiContext& ctx);

    // "text_auto": the automatic text, "text": the typed one, "url": "Voice prompt",
    // "url_record": "Recorded voice prompt", other kinds and none: empty.
    static QString promptText(const std::optional<TKL::Ivr::IvrPrompt>& prompt);
    // Only the written kinds ("text_auto", "text") are shown in the menus.
    static bool isWrittenPrompt(const std::optional<TKL::Ivr::IvrPrompt>& prompt);

    // text as an https URL with a host (parsed strictly), else none.
    static std::optional<QUrl> httpsUrl(const QString& text);
    // Whether text is an http or https URL with a host (pictures may come over either).
    static bool isWebUrl(const QString& text);
    // Opens text with the system when it is an https URL; false (and a log line) otherwise.
    static bool openHttps(TKD::UiContext& ctx, const QString& text);
};

} // namespace Tallik::VisualIvr
