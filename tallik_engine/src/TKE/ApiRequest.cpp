#include "TKE/ApiRequest.h"

#include "Log/Log.h"
#include "TKE/AppConfig.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/Request.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/EngineThread.h"
#include "Exception.h"
#include "Utils/Format.h"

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

void ApiRequest::finishHeaders(std::string& out)
{
    IdentitySection identity;
    if (AppConfig* config = AppConfig::instance()) config->loadSection(identity);
    if (!identity.access_token.empty() && REST::isApiOrigin(url.get()))
        Utils::appendFormat(out, "Authorization: Bearer %s\r\n", identity.access_token.c_str());
    ASIO::BaseHTTPLoader::finishHeaders(out);
}

void ApiRequest::onStateChanged()
{
    if (!isFinished()) return;
    RefObj::Ptr<ApiRequest> keep(this);
    if (state == Done && responseHeader && responseHeader->status >= 200 && responseHeader->status <= 299) {
        Utils::StrSlice reply(reinterpret_cast<const char*>(readBuffer.data()), static_cast<int32_t>(readBuffer.size()));
        try {
            onResponse(reply);
        } catch (const std::exception& e) {
            std::string shown = REST::maskSecrets(std::string_view(reply.ptr, static_cast<size_t>(reply.len)));
            LOG_PNC("TKE::%s[%p] fail process API response [%s]. Response: %.*s", name, static_cast<void*>(this),
                    e.what(), static_cast<int>(shown.size()), shown.data());
            onFailed();
        }
        return;
    }
    onFailed();
}

} // namespace TKE
