#pragma once
// TKL::Ivr::TSRConvertTextToSpeech: asks for the spoken audio of a text; result: the link (QString).
// Made with std::make_shared; its UI thread only.
#include "TKL/Utils/TSRJsonRequest.h"

namespace TKL::Ivr {

class TSRConvertTextToSpeech : public Utils::TSRJsonRequest {
public:
    TSRConvertTextToSpeech(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                           const QString& text);
    QString className() const override { return "TSRConvertTextToSpeech"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override;
};

} // namespace TKL::Ivr
