#pragma once
// TKL::Ivr::TSRGetCompanyTeam: reads a group's company directory; result: IvrDiscoverTeam.
// Made with std::make_shared; its UI thread only.
#include "TKL/Utils/TSRJsonRequest.h"
#include "TKL/Ivr/IvrDiscoverTeam.h"

namespace TKL::Ivr {

class TSRGetCompanyTeam : public Utils::TSRJsonRequest {
public:
    TSRGetCompanyTeam(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                      const QString& groupId);
    QString className() const override { return "TSRGetCompanyTeam"; }

protected:
    std::any parseAnswer(const TallikRest::Json& answer) override;
};

} // namespace TKL::Ivr
