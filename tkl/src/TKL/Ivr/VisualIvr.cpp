#include "TKL/Ivr/VisualIvr.h"

#include "TallikRest/ApiRequest.h"

namespace TKL::Ivr {

QString VisualIvr::hostBase(const QString& apiUrl)
{
    for (const char* tail : {"api/v4/", "api/v4"})
        if (apiUrl.endsWith(tail)) return apiUrl.left(apiUrl.size() - int(strlen(tail)));
    return apiUrl;
}

QString VisualIvr::callPath(const QString& callId)
{
    return "ivr/api/calls/" + TallikRest::ApiRequest::segment(callId);
}

} // namespace TKL::Ivr
