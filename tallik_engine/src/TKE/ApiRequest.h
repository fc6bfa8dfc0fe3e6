#pragma once
// TKE::ApiRequest: a plain GET on the web API with the bearer token: no signature, no server
// clock, no token hold, no retries. Only a 2xx reply is a success; an access token that can't
// stand in a header fails the request before anything is sent. Thread: start from any thread;
// the outcome operations on the request's loop (the engine thread).
#include "ASIO/BaseHTTPLoader.h"
#include "Utils/StrSlice.h"

#include <string>

namespace TKE {

class ApiRequest : public ASIO::BaseHTTPLoader {
public:
    explicit ApiRequest(const char* name);
    ~ApiRequest() override;

    // GET of the web-API base URL followed directly by path (no separator added).
    void start(const std::string& path);

    void sendRequest() override;
    void finishHeaders(std::string& out) override;
    void onStateChanged() override;
    virtual void onResponse(Utils::StrSlice body) = 0;
    virtual void onFailed() = 0;

    const char* const name;
    uint32_t timeoutSec = 30;

private:
    // The Authorization line of the request being sent (empty without a token or off the API origin).
    std::string m_bearerField;
};

} // namespace TKE
