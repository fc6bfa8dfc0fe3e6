/*
 * Sends one GET through the base HTTP loader and reduces its end to success or failure. start()
 * sets the URL and runs the loader, sendRequest() prepares the Authorization field,
 * finishHeaders() adds it to the header text, and onStateChanged() calls onResponse() or
 * onFailed() once the request is finished.
 */
#include "TKE/ApiRequest.h"

#include "Log/Log.h"
#include "TKE/REST/Request.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/EngineThread.h"
#include "Exception.h"

namespace TKE {

namespace {

ASIO::EventLoop& apiLoop()
{
    REST::Environment& env = REST::Environment::get();
    if (env.loop) return *env.loop;
    if (EngineThread* engine = EngineThread::instance()) return *engine;
    throwException("TKE::ApiRequest no engine thread for web requests");
}

} // namespace

ApiRequest::ApiRequest(const char* n) : ASIO::BaseHTTPLoader(apiLoop(), 4096), name(n)
{
    LOG_MA1("TKE::%s[%p]::ApiRequest()", name, static_cast<void*>(this));
}

ApiRequest::~ApiRequest()
{
    LOG_MA1("TKE::%s[%p]::~ApiRequest()", name, static_cast<void*>(this));
}

void ApiRequest::start(const std::string& path)
{
    setURL(REST::Environment::get().baseURL() + path);
    ioTimeout = timeoutSec;
    run();
}

void ApiRequest::sendRequest()
{
    std::string token = REST::accessToken();
    // Cleared first, so a token from an earlier run can't go out again; a URL off the API origin
    // is requested without one.
    m_bearerField.clear();
    if (!token.empty() && REST::isApiOrigin(url.get()) && !REST::appendBearerField(m_bearerField, token)) {
        LOG_WRN("TKE::%s[%p] access token holds a control character, request not sent", name, static_cast<void*>(this));
        fail(ProtocolError, -1, "Access token can't be sent in a header");
        return;
    }
    ASIO::BaseHTTPLoader::sendRequest();
}

void ApiRequest::finishHeaders(std::string& out)
{
    out += m_bearerField;
    ASIO::BaseHTTPLoader::finishHeaders(out);
}

void ApiRequest::onStateChanged()
{
    if (!isFinished()) return;
    // A handler may drop the last outside reference; this one keeps the object, and the buffer
    // that reply points into, alive until the function returns.
    RefObj::Ptr<ApiRequest> keep(this);
    if (state == Done && responseHeader && responseHeader->status >= 200 && responseHeader->status <= 299) {
        Utils::StrSlice reply(reinterpret_cast<const char*>(readBuffer.data()),
                              static_cast<int32_t>(readBuffer.size()));
        try {
            onResponse(reply);
        } catch (const std::exception& e) {
            std::string shown = REST::maskSecrets(std::string_view(reply.ptr, static_cast<size_t>(reply.len)));
            LOG_PNC("TKE::%s[%p] fail process API response [%s]. Response: %.*s", name, static_cast<void*>(this),
                    e.what(), static_cast<int>(shown.size()), shown.data());
            // A throwing handler counts as failure, so onFailed() can follow an onResponse() that
            // did part of its work.
            onFailed();
        }
        return;
    }
    onFailed();
}

} // namespace TKE
