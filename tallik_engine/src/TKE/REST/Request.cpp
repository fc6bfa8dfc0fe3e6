/*
 * Runs web requests on one loop and decides when each may be sent. doStart builds the URL, then
 * signed requests wait in sign for a known server time, bearer requests wait in runOrHold for a
 * valid token, and the others go straight to runNow. onStateChanged sorts the finished attempt
 * into success, refusal, retry or token renewal. The token state, the held requests and the server
 * clock are shared by all requests and have no lock, so code that touches them has to run on that
 * loop.
 */
#include "TKE/REST/Request.h"

#include "ASIO/Timer.h"
#include "Exception.h"
#include "JSON/Object.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/REST/TokenRefresher.h"
#include "TKE/Settings.h"
#include "TKE/UIQueue.h"
#include "Utils/Clock.h"
#include "Utils/Format.h"
#include "Utils/functions.h"

#include <openssl/rand.h>

#include <ctime>
#include <deque>
#include <utility>

namespace TKE::REST {

namespace {

enum class TokenState { Held, Valid, Revoked };

// Touched only on the requests' loop.
struct Shared {
    // Held from the start: bearer requests sent before the first restartWaiting queue up instead
    // of going out without a token.
    TokenState token = TokenState::Held;
    std::deque<Request::Ptr> heldRequests;
    // The two values belong together: serverTime is the server's clock at the moment the local
    // monotonic clock showed localTimeAtSync. Zero means that no time is known yet.
    uint32_t serverTime = 0;
    uint32_t localTimeAtSync = 0;
    bool serverTimeRequested = false;
    // Each waiter is kept with its unsigned target, which sign needs again once the time is known.
    std::deque<std::pair<Request::Ptr, std::string>> timeWaiters;
};

Shared& shared()
{
    static Shared s;
    return s;
}

ASIO::EventLoop& requestLoop()
{
    Environment& env = Environment::get();
    if (env.loop) return *env.loop;
    if (EngineThread* engine = EngineThread::instance()) return *engine;
    throwException("TKE::REST no engine thread for web requests");
}

// Callers get no exception: without a loop the step is logged and dropped.
void postToLoop(std::function<void()> step)
{
    ASIO::EventLoop* loop = nullptr;
    try {
        loop = &requestLoop();
    } catch (const std::exception& e) {
        LOG_PNC("%s", e.what());
        return;
    }
    loop->post(std::move(step));
}

std::string nextNonce()
{
    uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        throwException("Can't generate request nonce");
    // Padded to 16 hex digits, so the value 42 becomes "000000000000002a".
    return Utils::format("%016llx", static_cast<unsigned long long>(value));
}

const char* const kUnknownException = "UNKNOWN EXCEPTION";

const char* exceptionText(const std::exception& e)
{
    const char* t = e.what();
    return t && *t ? t : kUnknownException;
}

} // namespace

// ---- environment ----

Environment& Environment::get()
{
    static Environment env;
    return env;
}

std::string Environment::baseURL() const
{
    return apiBaseURL.empty() ? Settings::current().apiBaseURL() : apiBaseURL;
}

std::string Environment::apiClientId() const
{
    return clientId.empty() ? Settings::current().apiClientId : clientId;
}

std::string Environment::apiClientSecret() const
{
    return clientSecret.empty() ? Settings::current().apiClientSecret : clientSecret;
}

uint64_t Environment::nowMs() const
{
    return monotonicMs ? monotonicMs() : Utils::monotonicMs();
}

UIQueue* Environment::uiQueue() const
{
    return mainQueue ? mainQueue : Application::mainQueue();
}

// ---- request ----

Request::Request(const char* n) : ASIO::BaseHTTPLoader(requestLoop(), kReadBuffer), name(n)
{
    ioTimeout = kIOTimeout;
    LOG_MA1("TKE::REST::Request::%s[%p]()", name, static_cast<void*>(this));
}

Request::~Request()
{
    LOG_MA1("TKE::REST::Request::~%s[%p]()", name, static_cast<void*>(this));
}

uint32_t Request::nowSec()
{
    return static_cast<uint32_t>(Environment::get().nowMs() / 1000);
}

void Request::send(const std::string& path, const std::string& query)
{
    // The task's reference keeps the request alive until it starts, even if the caller lets go at
    // once.
    Ptr self(this);
    loop.post([self, path, query] { self->doStart(path, query); });
}

void Request::sendJSON(uint32_t m, const std::string& path, const std::string& json)
{
    method = m;
    body = json;
    contentType = "application/json";
    send(path, std::string());
}

void Request::post(const std::string& path, const std::string& json)
{
    sendJSON(POST, path, json);
}

void Request::put(const std::string& path, const std::string& json)
{
    sendJSON(PUT, path, json);
}

void Request::patch(const std::string& path, const std::string& json)
{
    sendJSON(PATCH, path, json);
}

void Request::doStart(const std::string& path, const std::string& query)
{
    std::string target = Environment::get().baseURL();
    Utils::appendPath(target, Utils::StrSlice(path));
    if (!query.empty()) target.append("?").append(query);
    // Signing is tested first, so a request with both flags skips the token hold. runNow still
    // adds its bearer field.
    if (flags & Signed) {
        sign(target);
        return;
    }
    try {
        setURL(target);
    } catch (const std::exception& e) {
        reportLocalFailure(exceptionText(e));
        return;
    }
    if (flags & Bearer)
        runOrHold(Ptr(this), false);
    else
        runNow();
}

void Request::runNow()
{
    m_bearerField.clear();
    // The token is remembered as sent, because onClientError compares it with the current one to
    // tell an outdated token from a refused one.
    m_sentToken = (flags & Bearer) ? accessToken() : std::string();
    if ((flags & Bearer) && !appendBearerField(m_bearerField, m_sentToken)) {
        LOG_WRN("TKE::REST::%s[%p] access token holds a control character, request not sent", name,
                static_cast<void*>(this));
        reportLocalFailure("Access token can't be sent in a header");
        return;
    }
    try {
        run();
    } catch (const std::exception& e) {
        reportLocalFailure(exceptionText(e));
    }
}

void Request::sign(const std::string& target)
{
    Shared& s = shared();
    uint32_t now = nowSec();
    // The clock is read again when the last sync is older than the limit. The difference is
    // unsigned, so it stays correct when the seconds counter wraps.
    if (s.serverTime == 0 || now - s.localTimeAtSync > Environment::get().serverTimeMaxAgeSec) {
        s.timeWaiters.emplace_back(Ptr(this), target);
        // One time request serves all waiters; those that come while it runs only join the queue.
        if (!s.serverTimeRequested) {
            LOG_DBG("TKE::REST refresh server time ...");
            s.serverTimeRequested = true;
            try {
                auto timeRequest = makeRef<GetServerTime>();
                timeRequest->start();
            } catch (const std::exception& e) {
                // Without this, a failed start would leave serverTimeRequested set, and the
                // waiters and all later signed requests would wait for a reply that never comes.
                onServerTimeFailed(LocalFailure, -1, exceptionText(e));
            }
        } else {
            LOG_DBG("TKE::REST wait for server time response ...");
        }
        return;
    }
    try {
        const Environment& env = Environment::get();
        // If the server said 1000 when the local clock was at 50, then at local 80 the stamp is
        // 1000 + 30 - 1 = 1029.
        uint32_t t = s.serverTime + (now - s.localTimeAtSync) - 1;
        setURL(signedURL(target, env.apiClientId(), env.apiClientSecret(), nextNonce(), t));
    } catch (const std::exception& e) {
        reportLocalFailure(exceptionText(e));
        return;
    }
    runNow();
}

std::string Request::signedURL(const std::string& target, const std::string& clientId, const std::string& secret,
                               const std::string& nonce, uint32_t t)
{
    std::string u = target;
    // An earlier signature is cut off with everything after it, so signing twice does not stack
    // the fields. Parameters of the request itself must therefore stand before psig.
    size_t cut = u.find("&psig=");
    if (cut == std::string::npos) cut = u.find("?psig=");
    if (cut != std::string::npos) u.resize(cut);
    // Looked up after the cut, which may have removed the question mark: "/a?psig=…" is back to
    // "/a" and needs a new one, "/a?x=1&psig=…" goes on with "&".
    u.push_back(u.find('?') != std::string::npos ? '&' : '?');
    // The secret goes into the hash only; nonce, client id and time are also sent in the URL, so
    // the server can compute the same hash.
    std::string preImage = Utils::format("%s%s%u%s", clientId.c_str(), nonce.c_str(), t, secret.c_str());
    u.append("psig=").append(sha256Hex(preImage));
    Utils::appendFormat(u, "&cnonce=%s&client_id=%s&_t=%u", nonce.c_str(), clientId.c_str(), t);
    return u;
}

// Sends, queues or fails a bearer request according to the shared token state. With refresh set,
// it first asks for a new token, and the request then waits in the queue. Once the application no
// longer runs, the request is dropped without an outcome.
void Request::runOrHold(const Ptr& request, bool refresh)
{
    if (!Application::isRunning()) return;
    Shared& s = shared();
    // Only the step from Valid to Held asks for a renewal. If three requests are refused with the
    // same token, the first one asks and the other two just join the queue.
    if (refresh && s.token == TokenState::Valid) {
        s.token = TokenState::Held;
        // The token's owner is looked up where the task runs: the session that owns it is set
        // up and torn down on the UI thread, and may be gone by then.
        auto ask = [] {
            if (TokenRefresher* refresher = Environment::get().refresher)
                refresher->requestAccessTokenRefresh();
            else
                LOG_WRN("TKE::REST no token refresher: bearer requests stay held");
        };
        if (UIQueue* queue = Environment::get().uiQueue())
            queue->post(ask);
        else
            ask();
    }
    if (s.token == TokenState::Valid) {
        request->runNow();
    } else if (s.token == TokenState::Revoked) {
        request->reportFailure(ServiceRefused, 401, "Access token refresh failed", std::string());
    } else {
        s.heldRequests.push_back(request);
    }
}

void Request::postRestartWaiting()
{
    postToLoop([] { restartWaiting(); });
}

void Request::postClearHold()
{
    postToLoop([] { clearHold(); });
}

void Request::postFailHeld(const std::string& description)
{
    postToLoop([description] { failHeld(description); });
}

void Request::restartWaiting()
{
    Shared& s = shared();
    s.token = TokenState::Valid;
    // The queue is emptied before the loop, so a request that is held again goes into a new queue
    // and not into the one being walked.
    auto held = std::exchange(s.heldRequests, {});
    for (auto& r : held) {
        if (!r->isAlive()) continue;
        LOG_DBG("TKE::REST::%s[%p] restart ...", r->name, static_cast<void*>(r.get()));
        // A request refused earlier still carries its finished attempt; reset clears that and
        // keeps URL, method and body.
        r->reset();
        r->runNow();
    }
}

void Request::clearHold()
{
    // From here on new bearer requests wait. Those already in the queue stay there until
    // restartWaiting or failHeld.
    shared().token = TokenState::Held;
}

void Request::failHeld(const std::string& description)
{
    Shared& s = shared();
    // Later bearer requests now fail at once in runOrHold, until restartWaiting or clearHold
    // changes the state.
    s.token = TokenState::Revoked;
    auto held = std::exchange(s.heldRequests, {});
    for (auto& r : held) {
        if (r->isAlive()) r->reportFailure(ServiceRefused, 401, description, std::string());
    }
}

void Request::resetStateForTests()
{
    Shared& s = shared();
    s.token = TokenState::Held;
    s.heldRequests.clear();
    s.serverTime = 0;
    s.localTimeAtSync = 0;
    s.serverTimeRequested = false;
    s.timeWaiters.clear();
}

uint32_t Request::serverNow()
{
    Shared& s = shared();
    // With server time 1000 taken at local 50, local 80 gives 1030. Unlike the stamp in sign, no
    // second is taken off and the age of the sync is not checked.
    if (s.serverTime) return s.serverTime + nowSec() - s.localTimeAtSync;
    LOG_PNC("TKE::REST return local time as server time");
    const Environment& env = Environment::get();
    return env.wallClock ? env.wallClock() : static_cast<uint32_t>(std::time(nullptr));
}

void Request::onServerTime(uint32_t server, uint32_t local)
{
    Shared& s = shared();
    s.serverTime = server;
    s.localTimeAtSync = local;
    // Time and flag are set before the waiters sign again; otherwise they would find no usable
    // time and queue up once more.
    s.serverTimeRequested = false;
    auto waiters = std::exchange(s.timeWaiters, {});
    for (auto& [request, target] : waiters) {
        if (request->isAlive()) request->sign(target);
    }
}

void Request::onServerTimeFailed(FailureType type, int32_t code, const std::string& description)
{
    Shared& s = shared();
    // Cleared, so that the next signed request can ask for the time again.
    s.serverTimeRequested = false;
    auto waiters = std::exchange(s.timeWaiters, {});
    // Every waiter hears of it, a cancelled one too (its delegate may have let go already).
    for (auto& [request, target] : waiters) request->reportFailure(type, code, description, std::string());
}

void Request::abort()
{
    // Cleared before closing, so that a final state brought about by close is ignored in
    // onStateChanged and nothing is reported.
    flags &= ~static_cast<uint32_t>(Alive);
    close();
}

bool isApiOrigin(const Protocols::HTTP::URL* url)
{
    if (!url) return false;
    try {
        // A missing URL, or one of the two that cannot be compared, counts as foreign, which keeps
        // the token out of the request.
        return url->sameOrigin(Protocols::HTTP::URL(Environment::get().baseURL()));
    } catch (const std::exception&) {
        return false;
    }
}

void Request::finishHeaders(std::string& out)
{
    if ((flags & Bearer) && !isApiOrigin(url.get())) {
        LOG_WRN("TKE::REST::%s[%p] access token left out of a request to another host", name, static_cast<void*>(this));
    } else if (flags & Bearer) {
        out += m_bearerField;
    }
    ASIO::BaseHTTPLoader::finishHeaders(out);
}

void Request::onError(uint32_t kind, int32_t code, const std::string& text)
{
    // Stored before the base class handles the error, because onStateChanged reads them when the
    // request reaches its final state.
    errorCode = code;
    errorMessage = text;
    errorType = kind == TransportError ? TransportFailure : LocalFailure;
    ASIO::BaseHTTPLoader::onError(kind, code, text);
}

void Request::reset()
{
    // The base class reset drops what describes the request, so it is set aside and put back; a
    // retry then repeats the same call.
    std::string keptURL = url ? url->getText() : std::string();
    uint32_t keptMethod = method;
    std::string keptBody = std::move(body);
    std::string keptType = std::move(contentType);
    ASIO::BaseHTTPLoader::reset();
    if (!keptURL.empty()) setURL(keptURL);
    method = keptMethod;
    body = std::move(keptBody);
    contentType = std::move(keptType);
}

void Request::onStateChanged()
{
    if (!isFinished()) return;
    if (!(flags & Alive)) {
        LOG_DBG("TKE::REST::%s[%p] ignore final state for not alive request", name, static_cast<void*>(this));
        return;
    }
    // Keeps the request alive to the end of this method, even if a handler releases the last other
    // reference.
    Ptr keep(this);
    if (state == Done && responseHeader && responseHeader->status) {
        Utils::StrSlice reply(reinterpret_cast<const char*>(readBuffer.data()),
                              static_cast<int32_t>(readBuffer.size()));
        if (Log::enabled(Log::IO1)) {
            std::string shown = maskSecrets(std::string_view(reply.ptr, static_cast<size_t>(reply.len)));
            LOG_IO1("TKE::REST:%s[%p] response: %.*s", name, static_cast<void*>(this), static_cast<int>(shown.size()),
                    shown.data());
        }
        uint32_t status = responseHeader->status;
        std::string reason = responseHeader->statusText;
        // A 2xx goes to onResponse and a 4xx to onClientError, neither with a plain retry. Other
        // statuses, such as 503, use up the retries first.
        if (status >= 200 && status <= 299) {
            try {
                onResponse(reply);
            } catch (const std::exception& e) {
                // A reply that cannot be read is a local failure and is not retried: onResponse
                // may already have acted on part of it.
                reportLocalFailure(exceptionText(e));
            } catch (...) {
                reportLocalFailure(kUnknownException);
            }
        } else if (status >= 400 && status <= 499) {
            try {
                onClientError(reply);
            } catch (...) {
                // Reached when the body of a refused bearer request is not the expected JSON; the
                // bare HTTP status then decides.
                retryOrFail(StatusFailure, static_cast<int32_t>(status), reason);
            }
        } else {
            retryOrFail(StatusFailure, static_cast<int32_t>(status), reason);
        }
        return;
    }
    retryOrFail(errorType, errorCode, errorMessage);
}

// Handles a 4xx. For a bearer request the "error" text in the body decides, not the status:
// "invalid_token" leads to a new run or a renewal. Anything else, say a 404, is reported as
// ServiceRefused with the status as its code.
void Request::onClientError(Utils::StrSlice reply)
{
    int32_t status = static_cast<int32_t>(httpStatus());
    std::string reason = responseHeader ? responseHeader->statusText : std::string();
    if (flags & Bearer) {
        JSON::Object root;
        parseBody(root, reply);
        std::string error;
        readString(root, "error", error);
        if (error == "invalid_token") {
            // A renewal has replaced the token this request was sent with: it runs again with
            // the new one and asks for no renewal of its own (that one would make the new token,
            // which other requests carry now, invalid in turn).
            if (m_sentToken != accessToken()) {
                LOG_DBG("TKE::REST:%s[%p] auth token renewed since the request was sent, run again", name,
                        static_cast<void*>(this));
                Ptr self(this);
                // Posted, because reply still points into this attempt's buffer and the caller is
                // still handling its final state.
                postToLoop([self] {
                    if (!self->isAlive()) return;
                    self->reset();
                    runOrHold(self, false);
                });
                return;
            }
            LOG_FLT("TKE::REST:%s[%p] invalid auth token, try refresh token", name, static_cast<void*>(this));
            runOrHold(Ptr(this), true);
            return;
        }
    }
    reportFailure(ServiceRefused, status, reason, std::string());
}

void Request::retryOrFail(FailureType type, int32_t code, const std::string& description)
{
    // With retriesLeft at 3, a request that keeps failing is sent four times in all, and only the
    // last failure is reported.
    if (retriesLeft <= 0) {
        reportFailure(type, code, description, std::string());
        return;
    }
    LOG_FLT("TKE:: REST request %s [%p] failed, retray in 5 seconds (remain %i), error type: %i, code: %i, message: %s",
            name, static_cast<void*>(this), retriesLeft, type, code, description.c_str());
    --retriesLeft;
    Ptr self(this);
    auto step = [self] {
        // A cancel during the delay takes effect here, as the timer itself is not stopped.
        if (self->isAlive()) {
            LOG_DBG("TKE::REST::Request::%s[%p] restart ...", self->name, static_cast<void*>(self.get()));
            self->reset();
            self->runNow();
        } else {
            LOG_DBG("TKE::REST::Request::%s[%p] don't restart not alive request", self->name,
                    static_cast<void*>(self.get()));
        }
    };
    Environment& env = Environment::get();
    if (env.schedule)
        env.schedule(loop, env.retryDelayMs, step);
    else
        ASIO::Timer::schedule(loop.ioContext(), env.retryDelayMs, step);
}

void Request::reportFailure(FailureType type, int32_t code, const std::string& description, const std::string& message)
{
    LOG_FLT("TKE:: REST request %s [%p] failed, error type: %i, code: %i, description: %s, message: %s", name,
            static_cast<void*>(this), static_cast<int>(type), code, description.c_str(), message.c_str());
    // Virtual: a client request passes this to its delegate, the time request to the signed
    // requests waiting for it.
    onFailed(type, code, description, message);
}

void Request::reportLocalFailure(const std::string& description)
{
    reportFailure(LocalFailure, -1, description, std::string());
}

// ---- server clock ----

GetServerTime::GetServerTime() : Request("GetServerTime")
{
    retriesLeft = 3;
}

void GetServerTime::start()
{
    send("/time", std::string());
}

void GetServerTime::onResponse(Utils::StrSlice reply)
{
    // Taken before parsing, so that the local time lies as close as possible to the arrival of the
    // server's.
    uint64_t nowMs = Environment::get().nowMs();
    JSON::Object root;
    parseBody(root, reply);
    uint32_t t = 0;
    readUInt(root, "_t", t);
    // A missing "_t" leaves 0, which the shared clock reads as unknown, so it counts as a failed
    // attempt despite the 2xx status.
    if (t != 0)
        onServerTime(t, static_cast<uint32_t>(nowMs / 1000));
    else
        retryOrFail(StatusFailure, 200, "Fail get server time");
}

void GetServerTime::onFailed(int32_t type, int32_t code, const std::string& description, const std::string&)
{
    // Comes once the retries are used up, and fails all requests that wait to be signed.
    onServerTimeFailed(static_cast<FailureType>(type), code, description);
}

} // namespace TKE::REST
