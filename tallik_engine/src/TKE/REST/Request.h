#pragma once
// TKE::REST::Request: one web-API exchange on the engine thread's event loop. Adds to the HTTP
// loader the URL below the web-API base, the request signature "psig" (waiting for a fresh server
// clock) or the bearer token (waiting while the token is refreshed), retries of transport and
// HTTP status failures, and the dispatch of the final state by HTTP status. onFailed gets a
// FailureType. A bearer request whose access token can't stand in a header fails locally and is
// never sent.
// Thread: send/post/put/patch and the posting helpers from any thread; everything else on the
// request's loop.
#include "ASIO/BaseHTTPLoader.h"
#include "RefObj.h"
#include "TKE/REST/ReplyStatus.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <functional>
#include <string>

namespace TKE {
class UIQueue;
}

namespace TKE::REST {

class TokenRefresher;

// Process-wide parameters of the framework. Set before the first request (tests inject clocks,
// a timer and short delays); null members take the program's defaults.
struct Environment {
    // Loop of the requests; null: the engine thread.
    ASIO::EventLoop* loop = nullptr;
    // Monotonic milliseconds; null: Utils::monotonicMs.
    std::function<uint64_t()> monotonicMs;
    // Wall clock in Unix seconds; null: time().
    std::function<uint32_t()> wallClock;
    // One-shot delayed step on a loop; null: ASIO::Timer::schedule.
    std::function<void(ASIO::EventLoop& loop, uint32_t ms, std::function<void()> step)> schedule;
    // UI queue of the token refresh; null: the application's main queue.
    UIQueue* mainQueue = nullptr;
    TokenRefresher* refresher = nullptr;
    uint32_t retryDelayMs = 5000;
    // Server time older than this is fetched again before signing.
    uint32_t serverTimeMaxAgeSec = 1800;
    // API credentials and base URL; empty: TKE::Settings::current().
    std::string apiBaseURL;
    std::string clientId;
    std::string clientSecret;

    static Environment& get();
    std::string baseURL() const;
    std::string apiClientId() const;
    std::string apiClientSecret() const;
    uint64_t nowMs() const;
    // mainQueue, else the application's main UI queue (may be null).
    UIQueue* uiQueue() const;
};

// True when url goes to the web API's own origin (scheme, host and port of the base URL): the only
// place the access token may be sent, also after a redirect.
bool isApiOrigin(const Protocols::HTTP::URL* url);


class Request : public ASIO::BaseHTTPLoader {
public:
    using Ptr = RefObj::Ptr<Request>;
    enum Flag : uint32_t { Alive = 1, Signed = 2, Bearer = 4, OwnReplyCheck = 8 };
    static constexpr uint32_t kReadBuffer = 4096;
    static constexpr uint32_t kIOTimeout = 20;

    explicit Request(const char* name);
    ~Request() override;

    // Posts the start step with the path below the base URL and a query ("a=1&b=2", may be empty).
    void send(const std::string& path, const std::string& query);
    // Method, JSON body and content type "application/json", then send(path, "").
    void post(const std::string& path, const std::string& json);
    void put(const std::string& path, const std::string& json);
    void patch(const std::string& path, const std::string& json);

    // Token gate from any thread: restartWaiting marks the token valid and runs the held
    // requests in order; clearHold holds bearer requests from now on; failHeld ends the held
    // ones with (4, 401, description) and refuses bearer requests until restartWaiting.
    static void postRestartWaiting();
    static void postClearHold();
    static void postFailHeld(const std::string& description);
    // The estimated server time in Unix seconds (the wall clock while unknown).
    static uint32_t serverNow();
    // url without an earlier signature, then "psig", "cnonce", "client_id" and "_t" for the nonce
    // and the (server) time t.
    static std::string signedURL(const std::string& url, const std::string& clientId, const std::string& secret,
                                 const std::string& nonce, uint32_t t);
    // Forgets the server clock and the token gate (tests, on the requests' loop).
    static void resetStateForTests();

    // The final failure: logged, then onFailed.
    void reportFailure(FailureType type, int32_t code, const std::string& description, const std::string& message);
    // reportFailure(LocalFailure, -1, description, "").
    void reportLocalFailure(const std::string& description);
    // Loop: clears alive and closes the connection.
    void abort();
    bool isAlive() const noexcept { return flags & Alive; }
    uint32_t httpStatus() const noexcept { return responseHeader ? responseHeader->status : 0; }

    // Loader slots.
    void finishHeaders(std::string& out) override;
    void onStateChanged() override;
    void onError(uint32_t kind, int32_t code, const std::string& text) override;
    bool isSuccess() override { return true; }
    // The loader's reset keeping the URL, the method, the body and the content type.
    void reset() override;

    virtual void onResponse(Utils::StrSlice body) = 0;
    virtual void onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message) = 0;
    virtual void onClientError(Utils::StrSlice body);
    virtual void retryOrFail(FailureType type, int32_t code, const std::string& description);

    const char* const name;
    uint32_t flags = Alive;
    int32_t errorCode = 0;
    std::string errorMessage;
    FailureType errorType = TransportFailure;
    int32_t retriesLeft = 0;

protected:
    void doStart(const std::string& path, const std::string& query);
    // Signs url and runs, or queues for the server time.
    void sign(const std::string& url);
    static void runOrHold(const Ptr& request, bool refresh);
    // Runs the loader; a refusal, or an access token that can't be sent, ends the request with
    // LocalFailure.
    void runNow();
    static void restartWaiting();
    static void clearHold();
    static void failHeld(const std::string& description);
    // The server clock arrived / failed (GetServerTime): the waiters still alive go on / fail.
    static void onServerTime(uint32_t server, uint32_t local);
    static void onServerTimeFailed(FailureType type, int32_t code, const std::string& description);
    static uint32_t nowSec();

private:
    // Method, JSON body and content type "application/json", then send(path, "").
    void sendJSON(uint32_t method, const std::string& path, const std::string& json);

    // The Authorization line of a bearer request, taken from the configuration when it runs.
    std::string m_bearerField;
    std::string m_sentToken; // the access token of the last bearer run

    friend class GetServerTime;
};

// GET "/time" with 3 retries: sets the server clock for the signed requests.
class GetServerTime : public Request {
public:
    GetServerTime();
    void start();
    void onResponse(Utils::StrSlice body) override;
    void onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message) override;
};

} // namespace TKE::REST
