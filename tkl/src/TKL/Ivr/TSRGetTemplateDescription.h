#pragma once
// TKL::Ivr::TSRGetTemplateDescription: reads a configuration template's name and description; result:
// Pair<QString, QString>.
// Made with std::make_shared; its UI thread only.
#include "TKL/Utils/TSRJsonRequest.h"
#include "TKL/Pair.h"

namespace TKL::Ivr {

class TSRGetTemplateDescription : public Utils::TSRJsonRequest {
public:
    TSRGetTemplateDescription(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                              int64_t templateId);
    QString className() const override { return "TSRGetTemplateDescription"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override;
};

} // namespace TKL::Ivr
