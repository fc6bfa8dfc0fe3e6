/*
 * Sends a request with the access token current at that moment and carries it over a token
 * renewal. A start goes out at once, or waits on the window's shared signal while a renewal is
 * open. A failure whose body names an invalid token joins that signal or opens it, and the static
 * methods settle it for everyone waiting. Each continuation compares the generation it captured
 * with m_generation, so a start or dispose in between turns it into a no-op.
 */
#include "TKL/TallikWsServerRequest.h"

#include "TKD/UiContext.h"
#include "TKL/TKLLogger.h"
#include "TKL/TklEnvironment.h"
#include "TallikRest/HttpUtils.h"

namespace TKL {

using TallikRest::Json;
using TallikRest::Signal;

namespace {

// The window's access-token waiter.
struct TokenWaiter {
    explicit TokenWaiter(TKD::UiContext&) {}
    Signal::Ptr waiter;
};

// A reference to the window's slot, so callers can fill or empty it for all requests; null means
// no renewal is pending.
Signal::Ptr& waiterOf(TKD::UiContext& ctx)
{
    return ctx.single<TokenWaiter>().waiter;
}

const TSRError& revokedAtStart()
{
    static const TSRError e = [] {
        TSRError r(3, 401, QString("Unauthorized"), QString("Server request failed"));
        return r;
    }();
    return e;
}

} // namespace

TallikWsServerRequest::TallikWsServerRequest(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                             const QString& path, TSRType type, std::optional<QByteArray> body,
                                             std::optional<Headers> headers)
    : TallikServerRequest(ctx, TallikRest::HttpUtils::appendPathToUrl(baseUrl, path), type, std::move(headers),
                          std::move(body)),
      m_tokenSource(std::move(accessTokenSource))
{}

void TallikWsServerRequest::setAuthorization()
{
    // Kept beside the header so that onInvalidToken can tell whether the stored token has changed
    // since this send.
    m_sentToken = m_tokenSource ? m_tokenSource() : QString();
    setHeader("Authorization", "Bearer " + m_sentToken);
}

void TallikWsServerRequest::start(OnSuccess onSuccess, OnError onError)
{
    // The invalid-token count runs from the last success, across starts: a token that one refresh
    // did not mend is not refreshed again for this request until it has succeeded once.
    const uint64_t generation = ++m_generation;
    setAuthorization();
    Signal::Ptr waiter = waiterOf(m_ctx);
    if (!waiter) return TallikServerRequest::start(std::move(onSuccess), std::move(onError));
    std::shared_ptr<TallikServerRequest> self = shared_from_this(); // held while it runs or waits
    waiter->then([this, self, generation, onSuccess, onError](const std::monostate* ok, std::exception_ptr) {
        if (generation != m_generation) return; // disposed or started anew while waiting
        if (!ok) {
            // This path bypasses TallikServerRequest::start; the callbacks, held by this closure
            // until now, are handed over before the failure is reported.
            BaseServerRequest::start(onSuccess, onError);
            m_error = revokedAtStart();
            return report(revokedAtStart());
        }
        // The token read before the wait may have been replaced by the renewal.
        setAuthorization();
        TallikServerRequest::start(onSuccess, onError);
    });
}

void TallikWsServerRequest::restart()
{
    setAuthorization();
    TallikServerRequest::restart();
}

void TallikWsServerRequest::dispose()
{
    // Continuations still waiting see another generation and return without restarting or
    // reporting.
    ++m_generation;
    TallikServerRequest::dispose();
}

std::optional<TSRError> TallikWsServerRequest::parseResponse(const QString& text, const QByteArray&)
{
    const Json answer = Json::parse(text.toStdString());
    if (!answer.is_object()) throw TallikRest::JsonTypeError(std::string("the answer is ") + answer.type_name());
    // An answer without "retcode" counts as success. {"retcode":11,"error":"forbidden"} becomes
    // type 4, code 11, "forbidden", "Unexpected error".
    const int64_t retcode = TallikRest::JsonRead::integer(answer, "retcode", 0);
    if (retcode == 0) return std::nullopt;
    const std::optional<QString> error = TallikRest::JsonRead::text(answer, "error");
    const std::optional<QString> description = TallikRest::JsonRead::text(answer, "error_description");
    return TSRError(4, retcode, error.value_or(QString::number(retcode)), description.value_or("Unexpected error"));
}

void TallikWsServerRequest::handleSucceed()
{
    m_invalidTokenRetries = 0;
    TallikServerRequest::handleSucceed();
}

void TallikWsServerRequest::handleFailed(const TSRError& error)
{
    if (error.responseBody) {
        try {
            const Json body = Json::parse(error.responseBody->toStdString());
            const std::optional<QString> code =
                body.is_object() ? TallikRest::JsonRead::text(body, "error") : std::optional<QString>();
            // Thrown to the catch below, so an unexpected body is logged and the original failure
            // is still reported.
            if (!body.is_object() || !code) throw TallikRest::JsonTypeError("no \"error\" text in the body");
            if ((*code == "invalid_token" || *code == "invalid_grant") && onInvalidToken(error)) return;
        } catch (const std::exception& e) {
            TKLLogger::errorLog(m_ctx, "[TSR] Error body parsing failed: " + QString::fromUtf8(e.what()));
        }
    }
    report(error);
}

bool TallikWsServerRequest::onInvalidToken(const TSRError& failure)
{
    // A renewal has stored another token since this request was sent: it runs again with that one
    // and asks for no renewal of its own (which would make the stored token invalid in turn).
    const QString stored = m_tokenSource ? m_tokenSource() : QString();
    // Sent "A", stored "B": the request runs again with "B", and the retry count stays as it is.
    if (!m_sentToken.isEmpty() && !stored.isEmpty() && stored != m_sentToken) {
        restart();
        return true;
    }
    // The first invalid token makes the count 1 and goes on; a second without a success between
    // makes it 2, and the failure is reported.
    if (++m_invalidTokenRetries > 1) return false;
    TKLLogger::errorLog(m_ctx, "[TSR] " + className() + ": AccessToken invalid");
    Signal::Ptr& shared = waiterOf(m_ctx);
    Signal::Ptr waiter = shared;
    if (!waiter) {
        auto& env = m_ctx.single<TklEnvironment>();
        // Nobody to refresh the token: the failure is reported now.
        if (!env.requestAccessTokenRefresh) return false;
        // The slot is filled before the refresh is requested, so other requests that fail
        // meanwhile join this signal instead of asking again. The local copy keeps the signal
        // should the slot be emptied during the call.
        waiter = shared = Signal::make();
        TKLLogger::errorLog(m_ctx, "[TSR] " + className() + ": AccessToken refresh requested");
        env.requestAccessTokenRefresh();
    }
    const uint64_t generation = m_generation;
    std::shared_ptr<TallikServerRequest> self = shared_from_this(); // held while it runs or waits
    waiter->then([this, self, generation, failure](const std::monostate* ok, std::exception_ptr) {
        if (generation != m_generation) return;
        if (!ok) return report(failure);
        restart();
    });
    return true;
}

void TallikWsServerRequest::setAccessTokenAvailable(TKD::UiContext& ctx, bool available)
{
    Signal::Ptr& waiter = waiterOf(ctx);
    if (available) {
        // Moved out first, so that a request started from a continuation finds no open waiter.
        if (auto w = std::move(waiter)) w->complete({});
    } else if (!waiter) {
        waiter = Signal::make();
    }
}

void TallikWsServerRequest::onAccessTokenRevoked(TKD::UiContext& ctx)
{
    if (auto w = std::move(waiterOf(ctx))) w->fail(std::runtime_error("access token revoked"));
}

bool TallikWsServerRequest::accessTokenPending(TKD::UiContext& ctx)
{
    return waiterOf(ctx) != nullptr;
}

} // namespace TKL
