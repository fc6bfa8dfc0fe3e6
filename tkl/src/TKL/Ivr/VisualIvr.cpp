/*
 * Derives the host root and the call path, and checks call ids: 1 to 20 characters, each from '0'
 * to '9', so digits of other scripts are refused.
 */
#include "TKL/Ivr/VisualIvr.h"


namespace TKL::Ivr {

QString VisualIvr::hostBase(const QString& apiUrl)
{
    for (const char* tail : {"api/v4/", "api/v4"})
        if (apiUrl.endsWith(tail)) return apiUrl.left(apiUrl.size() - int(strlen(tail)));
    return apiUrl;
}

QString VisualIvr::callPath(const QString& callId)
{
    return "ivr/api/calls/" + (isCallId(callId) ? callId : QString());
}

bool VisualIvr::isCallId(const QString& text)
{
    if (text.isEmpty() || text.size() > 20) return false;
    for (const QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace TKL::Ivr
