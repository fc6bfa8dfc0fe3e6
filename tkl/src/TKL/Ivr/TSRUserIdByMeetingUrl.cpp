/*
 * Looks up a subscription by its meeting link and gives the numeric id found in the answer.
 */
#include "TKL/Ivr/TSRUserIdByMeetingUrl.h"

#include "TKL/Ivr/IvrJson.h"
#include "TallikRest/HttpUtils.h"

namespace TKL::Ivr {

using TallikRest::Json;

// The link is encoded as one path segment; its own slashes would otherwise split the path.
TSRUserIdByMeetingUrl::TSRUserIdByMeetingUrl(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                             const QString& meetingUrl)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl,
                     "meeting_url/" + TallikRest::HttpUtils::encodePathSegment(meetingUrl) + "/subscription",
                     TSRType::get)
{}

std::any TSRUserIdByMeetingUrl::parseAnswer(const Json& answer)
{
    const QString id = IvrJson::requiredText(IvrJson::requiredObject(answer, "subscription"), "id");
    bool ok = false;
    const qlonglong v = id.toLongLong(&ok, 10);
    if (!ok) throw TallikRest::JsonTypeError("the subscription id is not a number");
    // std::any matches exact types, so the cast lets callers read the result as int64_t.
    return int64_t(v);
}

} // namespace TKL::Ivr
