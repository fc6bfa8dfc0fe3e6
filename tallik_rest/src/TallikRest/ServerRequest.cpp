/*
 * Carries one web-API call from its parameters to a decoded JSON answer. execute starts run, which
 * has the interruptable drive exchange and send, and then hands the outcome to validate or failed.
 * A token error goes to onInvalidToken, which either settles the caller's completion or starts run
 * again on the same Execution. All requests of one window share a counter and a refresh waiter;
 * while that waiter is set, exchange holds requests back until the token hooks settle it.
 */
#include "TallikRest/ServerRequest.h"

#include "TKD/UiContext.h"
#include "TallikRest/Chain.h"
#include "TallikRest/HttpUtils.h"
#include "TallikRest/Interruptable.h"
#include "TallikRest/LogMask.h"
#include "TallikRest/RestApi.h"

#include <QStringList>

#include <algorithm>

namespace TallikRest {

namespace {

// The execution counter and the refresh waiter of one window.
struct ServerRequestState {
    explicit ServerRequestState(TKD::UiContext&) {}
    // Counts runs, not calls of execute: an execution logged as 5 that runs again after a refresh
    // gets a new number, 6 or higher.
    int counter = 1;
    // Set exactly while a refresh is awaited; the hooks that settle it also take it out.
    Completion<AccessToken>::Ptr waiter;
};

ServerRequestState& state(TKD::UiContext& ctx)
{
    return ctx.single<ServerRequestState>();
}

} // namespace

// Shared by the callbacks of one execution and kept across its reruns, so out stays the same
// completion while exchange and timer are set anew by each send.
struct ServerRequest::Execution {
    QString url;
    ServerRequestParams params;
    Perform perform;
    int timeoutMs = kTimeoutMs;
    bool refreshed = false; // one refresh-and-retry per execution
    Completion<Json>::Ptr out;
    // Null when nothing is in flight; the result callback relies on this to recognise an exchange
    // that the time limit has already ended.
    std::shared_ptr<HttpExchange> exchange;
    // 0 means that no timer is running.
    TKD::Scheduler::Id timer = 0;
};

// A null interruptable is replaced by a fresh one, so m_interruptable can be dereferenced without
// a check everywhere else.
ServerRequest::ServerRequest(TKD::UiContext& ctx, std::shared_ptr<Interruptable> interruptable, QString baseUrl,
                             const QString& path)
    : m_ctx(ctx),
      m_interruptable(interruptable ? std::move(interruptable) : std::make_shared<Interruptable>()),
      m_baseUrl(std::move(baseUrl)),
      m_url(HttpUtils::appendPathToUrl(m_baseUrl, path))
{}

Completion<Json>::Ptr ServerRequest::execute(const QString& url, ServerRequestParams params, Perform perform,
                                             int timeoutMs)
{
    auto e = std::make_shared<Execution>();
    e->url = url;
    e->params = std::move(params);
    e->perform = std::move(perform);
    e->timeoutMs = timeoutMs;
    e->out = Completion<Json>::make();
    auto out = e->out;
    run(e);
    return out;
}

void ServerRequest::run(const std::shared_ptr<Execution>& e)
{
    const int n = state(m_ctx).counter++;
    // Keeps the request alive until the callbacks have run. The request must be owned by a
    // std::shared_ptr, otherwise shared_from_this throws.
    auto self = shared_from_this();
    m_interruptable->exec([self, e, n](Interruptable&) { return self->exchange(e, n); })
        ->then([self, e, n](const std::optional<HttpResponse>* response, std::exception_ptr error) {
            // Two kinds of nothing differ here: a null pointer is a failure with its error, while
            // a pointer to an empty optional means that perform gave no exchange.
            if (!response) return self->failed(e, n, error);
            if (!*response) {
                return e->out->fail(
                    ServerApiInternalException(QString("Failed to execute request [%1]: response is NULL").arg(n)));
            }
            self->validate(e, n, **response);
        });
}

Completion<std::optional<HttpResponse>>::Ptr ServerRequest::exchange(const std::shared_ptr<Execution>& e, int n)
{
    // Logged before the base check and the token wait, so a refused request leaves its line too,
    // and a waiting one is logged with the headers it had before the new token.
    logRequest(n, "url: " + LogMask::url(e->url) + ", " + e->params.print());
    if (m_baseUrl.isEmpty()) throw ServerApiIllegalArgumentException();
    auto out = Completion<std::optional<HttpResponse>>::make();
    if (auto waiter = state(m_ctx).waiter) {
        auto self = shared_from_this();
        waiter->then([self, e, out](const AccessToken* token, std::exception_ptr error) {
            if (!token) return out->fail(error);
            // The token held so far is the one being renewed; the request must go out with the new
            // one.
            e->params._setAccessToken(*token);
            self->send(e, out);
        });
        return out;
    }
    send(e, out);
    return out;
}

// Settles out on each path: a throw fails it, a missing exchange completes it with nothing, and
// otherwise the timer or the result, whichever comes first, decides. The time limit starts here,
// so a request that waited 20 seconds for a token still has its full 30000 ms by default.
void ServerRequest::send(const std::shared_ptr<Execution>& e, const Completion<std::optional<HttpResponse>>::Ptr& out)
{
    // send may run inside a token waiter's callback, where a throw would not reach out by itself.
    try {
        // Abandoned while it waited for a token: it is not sent.
        m_interruptable->checkInterruption();
        e->exchange = e->perform ? e->perform(e->url, e->params, *m_interruptable) : nullptr;
    } catch (...) {
        return out->fail(std::current_exception());
    }
    if (!e->exchange) return out->complete(std::nullopt);
    auto self = shared_from_this();
    // self: the interruptable that waits on out lives in this request.
    e->timer = m_ctx.scheduler().after(e->timeoutMs, [self, e, out] {
        e->timer = 0;
        // The move empties e->exchange before abort runs, so a result that abort brings about
        // finds no exchange and is ignored, and the caller gets the time-out.
        if (auto ex = std::move(e->exchange)) ex->abort();
        out->fail(ServerApiNetworkException());
    });
    // Attached after the timer is set, so that a result delivered at once still finds the timer to
    // cancel.
    e->exchange->result()->then([self, e, out](const HttpResponse* response, std::exception_ptr error) {
        if (!e->exchange) return; // timed out
        e->exchange.reset();
        if (e->timer) self->m_ctx.scheduler().cancel(e->timer);
        e->timer = 0;
        // The HTTP client's own failure (a connection that failed) goes on as it is.
        if (!response) return out->fail(error);
        out->complete(*response);
    });
}

// Rethrows only to choose the log line; the caller gets the same exception unchanged. error must
// not be null.
void ServerRequest::failed(const std::shared_ptr<Execution>& e, int n, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const InterruptedException&) {
        m_ctx.log.error(QString("Request interrupted [%1]").arg(n));
    } catch (...) {
        m_ctx.log.error(QString("Failed to execute request [%1]: %2").arg(n).arg(errorText(error)));
    }
    e->out->fail(error);
}

// The body alone decides; the HTTP status is not looked at here. Token errors are tested before
// "retcode", so {"error": "invalid_grant", "retcode": 5} leads to onInvalidToken, while
// {"retcode": 5} fails with ServerApiServerException(5). A std::exception thrown on the way, such
// as for a body that is not JSON, becomes a ServerApiParseResponseException.
void ServerRequest::validate(const std::shared_ptr<Execution>& e, int n, const HttpResponse& response)
{
    try {
        const QString body = response.text();
        logResponse(n, response, body);
        const Json answer = Json::parse(body.toStdString());
        if (!answer.is_object())
            throw JsonTypeError(std::string("the answer is ") + answer.type_name() + ", not an object");
        const std::optional<QString> error = JsonRead::text(answer, "error");
        // An absent "error" is an empty optional, which equals neither text.
        if (error == "invalid_token" || error == "invalid_grant") {
            QString line = QString("Failed to execute request [%1] due to invalid token").arg(n);
            const Json* description = JsonRead::member(answer, "error_description");
            if (description && description->is_string() && !description->get<std::string>().empty())
                line += ": " + QString::fromStdString(description->get<std::string>());
            m_ctx.log.error(line);
            onInvalidToken(e, n);
            return;
        }
        const int64_t retcode = JsonRead::integer(answer, "retcode", 0);
        if (retcode == 0) {
            e->out->complete(answer);
            return;
        }
        m_ctx.log.error(QString("Failed to execute request [%1]: Server error code: %2").arg(n).arg(retcode));
        e->out->fail(ServerApiServerException(retcode, answer));
    } catch (const std::exception& x) {
        m_ctx.log.error(QString("Failed to execute request [%1], %2").arg(n).arg(QString::fromUtf8(x.what())));
        e->out->fail(ServerApiParseResponseException(QString::fromUtf8(x.what())));
    }
}

// Tries the cheapest way first: a token stored meanwhile, then one refresh, then failure. If two
// requests went out with T1 and the first one's refresh has stored T2, the second finds T2
// differing from its T1 and just runs again. That rerun leaves refreshed unset, so the execution
// may still ask for a refresh if T2 is refused as well.
void ServerRequest::onInvalidToken(const std::shared_ptr<Execution>& e, int /*n*/)
{
    auto& st = state(m_ctx);
    // A renewal has stored another token since this request was sent: it runs again with that one
    // and asks for no renewal of its own (which would make the stored token invalid in turn).
    const QString sent = e->params.accessToken ? e->params.accessToken->token : QString();
    const AccessToken stored = AccessToken::fromAppConfig(m_ctx);
    if (!sent.isEmpty() && !stored.token.isEmpty() && stored.token != sent) {
        e->params._setAccessToken(stored);
        return run(e);
    }
    // A second invalid token after a refresh, or no one to ask for one, reaches the caller.
    if (e->refreshed) return e->out->fail(ServerApiInvalidTokenException());
    // A refresh already under way needs no handler. With neither, a new waiter would have nobody
    // asked to settle it, so the execution fails now.
    if (!st.waiter && !RestApi::get(m_ctx).handler.refreshRequestHandler)
        return e->out->fail(ServerApiInvalidTokenException());
    Completion<AccessToken>::Ptr waiter = _requestAccessTokenRefresh(m_ctx);
    // Set before the rerun, so that a second refusal ends in the failure above instead of a loop
    // of refreshes.
    e->refreshed = true;
    auto self = shared_from_this();
    waiter->then([self, e](const AccessToken* token, std::exception_ptr error) {
        if (!token) return e->out->fail(error);
        e->params._setAccessToken(*token);
        self->run(e);
    });
}

Completion<AccessToken>::Ptr ServerRequest::_requestAccessTokenRefresh(TKD::UiContext& ctx)
{
    auto& st = state(ctx);
    if (st.waiter) return st.waiter;
    // The waiter is in place before the handler runs, so a handler that answers at once finds it.
    Completion<AccessToken>::Ptr waiter = st.waiter = Completion<AccessToken>::make();
    if (auto& ask = RestApi::get(ctx).handler.refreshRequestHandler) ask();
    // Returns the local copy, because a handler that answered at once has already emptied
    // st.waiter.
    return waiter;
}

bool ServerRequest::onAccessTokenRefreshStarted(TKD::UiContext& ctx)
{
    auto& st = state(ctx);
    if (st.waiter) return false;
    // Only the waiter is set and no handler is asked; from now on exchange holds new requests
    // until the refresh ends.
    st.waiter = Completion<AccessToken>::make();
    return true;
}

void ServerRequest::onAccessTokenUpdated(TKD::UiContext& ctx, const AccessToken& token)
{
    // The waiter leaves the state before it completes. Its callbacks call run, which would
    // otherwise still see a refresh pending and wait on the finished waiter. Without a waiter the
    // call does nothing.
    if (auto waiter = std::move(state(ctx).waiter)) waiter->complete(token);
}

void ServerRequest::onAccessTokenRevoked(TKD::UiContext& ctx)
{
    // Cleared first here too, so a request started from a failure callback does not join the
    // refresh that has just ended.
    if (auto waiter = std::move(state(ctx).waiter)) waiter->fail(ServerApiInvalidTokenException());
}

bool ServerRequest::refreshPending(TKD::UiContext& ctx)
{
    return state(ctx).waiter != nullptr;
}

void ServerRequest::logRequest(int n, const QString& text)
{
    if (text.contains("/ivr/api/calls")) {
        // The number is remembered so that logResponse leaves out the answer as well. The match
        // covers the whole text, parameters and headers included.
        m_muted.push_back(n);
        return;
    }
    if (text.isEmpty()) {
        m_ctx.log.info(QString("Request [%1]: -=EMPTY=-").arg(n));
        return;
    }
    // 1300 characters give pieces of 512, 512 and 276. The number is filled in before the text, so
    // a "%2" inside the text is not taken for a placeholder.
    for (qsizetype at = 0; at < text.size(); at += kLogPiece)
        m_ctx.log.info(QString("Request [%1]: %2").arg(n).arg(text.mid(at, kLogPiece)));
}

void ServerRequest::logResponse(int n, const HttpResponse& response, const QString& body)
{
    if (std::find(m_muted.begin(), m_muted.end(), n) != m_muted.end()) return;
    QStringList headers;
    for (const auto& [k, v] : response.headers) {
        const QString name = QString::fromUtf8(k);
        headers << name + ": " + LogMask::header(name, QString::fromUtf8(v));
    }
    m_ctx.log.info(QString("Response headers [%1]: {%2}").arg(n).arg(headers.join(", ")));
    if (body.isEmpty()) {
        m_ctx.log.info(QString("Response body [%1]:").arg(n));
        return;
    }
    // Masked as a whole before it is cut, since a credential split between two pieces could not be
    // recognised in either. validate parses the unmasked body.
    const QString shown = LogMask::body(body);
    for (qsizetype at = 0; at < shown.size(); at += kLogPiece)
        m_ctx.log.info(QString("Response body [%1]: %2").arg(n).arg(shown.mid(at, kLogPiece)));
}

void ServerRequest::logParseFailure(TKD::UiContext& ctx, const char* what)
{
    ctx.log.error("Failed to parse response: " + QString::fromUtf8(what));
}

} // namespace TallikRest
