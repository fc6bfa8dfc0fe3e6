/*
 * Posts a text as JSON to "text_to_speech" and takes the link to the audio from the answer; the
 * base class is given everything else at construction.
 */
#include "TKL/Ivr/TSRConvertTextToSpeech.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

TSRConvertTextToSpeech::TSRConvertTextToSpeech(TKD::UiContext& ctx, TokenSource accessTokenSource,
                                               const QString& baseUrl, const QString& text)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl, "text_to_speech", TSRType::post,
                     QByteArray::fromStdString(Json{{"text", text.toStdString()}}.dump()),
                     personaHeaders(std::nullopt, true))
{}

std::any TSRConvertTextToSpeech::parseAnswer(const Json& answer)
{
    // The std::any holds the link itself, and an answer without "publish_uri" throws.
    return IvrJson::requiredText(answer, "publish_uri");
}

} // namespace TKL::Ivr
