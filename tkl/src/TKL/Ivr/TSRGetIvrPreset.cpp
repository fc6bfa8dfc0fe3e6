/*
 * Sends a GET for the "ivr" resource of one widget, with no body and with headers made from the
 * optional persona id, and turns the JSON answer into an IvrPreset.
 */
#include "TKL/Ivr/TSRGetIvrPreset.h"

namespace TKL::Ivr {

using TallikRest::Json;

TSRGetIvrPreset::TSRGetIvrPreset(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                 int64_t widgetId, std::optional<int64_t> personaId)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl, QString("tallik/widgets/%1/ivr").arg(widgetId),
                     TSRType::get, std::nullopt, personaHeaders(personaId, false))
{}

std::any TSRGetIvrPreset::parseAnswer(const Json& answer)
{
    return IvrPreset::fromJson(answer);
}

} // namespace TKL::Ivr
