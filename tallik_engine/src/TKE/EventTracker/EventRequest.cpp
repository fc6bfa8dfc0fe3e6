/*
 * Judges the outcome of a post and only logs it. A 2xx reply still counts as failed when its body
 * can't be parsed or carries a retcode other than 0; load failures arrive separately in
 * onLoadFailed().
 */
#include "TKE/EventTracker/EventRequest.h"

#include "JSON/Object.h"
#include "Log/Log.h"
#include "TKE/DiagJson.h"

#include <exception>

namespace TKE::EventTracker {

namespace {

void logFailure(uint32_t status, int32_t retcode, const std::string& message)
{
    LOG_FLT("EventRequest failed with statuscode = %d, retcode = %d and message: %s", static_cast<int32_t>(status),
            retcode, message.c_str());
}

} // namespace

EventRequest::EventRequest(ASIO::EventLoop& loop) : ASIO::HTTPLoader(loop, nullptr, 4096)
{
    LOG_DBG("EventRequest[%p]::EventRequest()", static_cast<void*>(this));
}

EventRequest::~EventRequest()
{
    LOG_DBG("EventRequest[%p]::~EventRequest()", static_cast<void*>(this));
}

void EventRequest::onStateChanged()
{
    // State changes before the end of the load, and replies outside 200 to 299, stop here.
    if (!DiagJson::endedWith2xx(*this)) return;
    uint32_t status = responseHeader->status;
    int32_t retcode = -1;
    try {
        // The parser's exception is caught here, so a malformed reply becomes a log entry with
        // retcode -1 and doesn't reach the event loop.
        retcode = retcodeOf(DiagJson::bodyOf(*this));
    } catch (const std::exception& e) {
        logFailure(status, -1, e.what());
        return;
    }
    if (retcode != 0) logFailure(status, retcode, std::string());
}

int32_t EventRequest::retcodeOf(Utils::StrSlice body)
{
    JSON::Object root;
    DiagJson::parse(body, root);
    return root.getInt("retcode", 0);
}

void EventRequest::onLoadFailed(const std::string& text)
{
    // A load can fail before any response head has come; the status is then logged as 0.
    logFailure(responseHeader ? responseHeader->status : 0, -1, text);
}

} // namespace TKE::EventTracker
