/*
 * Gets the company directory of one group and hands the answer to IvrDiscoverTeam for reading.
 */
#include "TKL/Ivr/TSRGetCompanyTeam.h"

#include "TallikRest/HttpUtils.h"

namespace TKL::Ivr {

using TallikRest::Json;

// The group id is encoded as one path segment, so a slash in it cannot change the path.
TSRGetCompanyTeam::TSRGetCompanyTeam(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                     const QString& groupId)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl,
                     "tallik/groups/" + TallikRest::HttpUtils::encodePathSegment(groupId) + "/company_directory",
                     TSRType::get)
{}

std::any TSRGetCompanyTeam::parseAnswer(const Json& answer)
{
    return IvrDiscoverTeam::fromJson(answer);
}

} // namespace TKL::Ivr
