/*
 * Sends a preset as JSON in a PATCH to the widget's "ivr" path. The body is written out in the
 * constructor, and the result is parsed from the answer, not copied from the preset passed in.
 */
#include "TKL/Ivr/TSRSetIvrPreset.h"

namespace TKL::Ivr {

using TallikRest::Json;

TSRSetIvrPreset::TSRSetIvrPreset(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                 const IvrPreset& preset, std::optional<int64_t> personaId, int64_t widgetId)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl, QString("tallik/widgets/%1/ivr").arg(widgetId),
                     TSRType::patch, QByteArray::fromStdString(preset.toJson().dump()), personaHeaders(personaId, true))
{}

std::any TSRSetIvrPreset::parseAnswer(const Json& answer)
{
    return IvrPreset::fromJson(answer);
}

} // namespace TKL::Ivr
