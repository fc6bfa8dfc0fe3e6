/*
 * Runs an HTTP exchange from start() or restart() to one report. beginExchange() resets the state,
 * sends the request and arms a timer; the answer goes through onResponse() and parseResponse() to
 * handleSucceed(), while failures go through fail() to handleFailed(). An exchange number decides
 * which answer still counts, so a restart or a timeout makes earlier ones void. The object must be
 * owned by a shared_ptr, as it holds itself while it waits.
 */
#include "TKL/TallikServerRequest.h"

#include "TKD/UiContext.h"
#include "TKL/TKLLogger.h"
#include "TallikRest/HttpClient.h"
#include "TallikRest/LogMask.h"

#include <QStringList>

namespace TKL {

using TallikRest::LogMask;

TallikServerRequest::TallikServerRequest(TKD::UiContext& ctx, QString url, TSRType type, std::optional<Headers> headers,
                                         std::optional<QByteArray> body)
    : m_ctx(ctx), m_url(std::move(url)), m_type(type), m_headers(std::move(headers)), m_body(std::move(body))
{}

void TallikServerRequest::setHeader(const QString& name, const QString& value)
{
    if (!m_headers) m_headers.emplace();
    // Names match whatever their case: setting "content-type" replaces the value of "Content-Type"
    // and keeps the old spelling, so no second entry is added.
    for (auto& [k, v] : *m_headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    m_headers->emplace_back(name, value);
}

void TallikServerRequest::start(OnSuccess onSuccess, OnError onError)
{
    // The callbacks are handed over first because prepareExchange() can fail at once and report
    // before beginExchange() returns.
    BaseServerRequest::start(std::move(onSuccess), std::move(onError));
    beginExchange();
}

void TallikServerRequest::startOnce(std::shared_ptr<TallikServerRequest> request, OnSuccess onSuccess, OnError onError)
{
    if (!request) return;
    TKD::UiContext& ctx = request->m_ctx;
    // The callbacks hold the request through held; dispose() would free the callback that runs,
    // so the end waits for the next turn.
    auto held = std::make_shared<std::shared_ptr<TallikServerRequest>>(request);
    auto end = [&ctx, held] {
        ctx.scheduler().after(0, [held] {
            if (!*held) return;
            (*held)->dispose();
            // Breaks the ring in which the request owns its callbacks and they own the request
            // through held; without this it would never be freed.
            held->reset();
        });
    };
    request->start(
        [onSuccess = std::move(onSuccess), end](TallikServerRequest& r) {
            if (onSuccess) onSuccess(r);
            end();
        },
        [onError = std::move(onError), end](TallikServerRequest& r, const TSRError& e) {
            if (onError) onError(r, e);
            end();
        });
}

// Keeps the callbacks given to start() and replaces an exchange still under way.
void TallikServerRequest::restart()
{
    TKLLogger::infoLog(m_ctx, "[TSR] " + className() + ": RESTART");
    beginExchange();
}

void TallikServerRequest::dispose()
{
    BaseServerRequest::dispose();
    TKLLogger::infoLog(m_ctx, "[TSR] " + className() + ": DISPOSED");
}

QString TallikServerRequest::headersText(const TallikRest::HeaderList& headers) const
{
    QStringList parts;
    for (const auto& [k, v] : headers) {
        const QString name = QString::fromUtf8(k);
        parts << name + ": " + LogMask::header(name, QString::fromUtf8(v));
    }
    return '{' + parts.join(", ") + '}';
}

void TallikServerRequest::beginExchange()
{
    m_error.reset();
    TallikRest::HttpRequest request;
    request.method = methodOf(m_type);
    request.url = m_url;
    if (m_headers)
        for (const auto& [k, v] : *m_headers) request.headers.emplace_back(k.toUtf8(), v.toUtf8());
    // A GET goes out without its body, even when one was given.
    if (m_type != TSRType::get && m_body) request.body = *m_body;
    if (m_logging) {
        TKLLogger::infoLog(m_ctx, "[TSR] " + className() + ": START");
        TKLLogger::debugLog(m_ctx, "[TSR] DEBUG DETAILS: request url: " + LogMask::url(m_url) +
                                       " - headers: " + (m_headers ? headersText(request.headers) : QString("null")) +
                                       " - request body: " +
                                       (m_body ? LogMask::body(QString::fromUtf8(*m_body)) : QString("null")));
    }
    // Cleared before sending, so no reader takes the previous answer for the new one.
    m_result.reset();
    m_running = true;
    m_failed = false;

    if (m_exchange) m_exchange->abort();
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
    // The timer and the answer both compare their copy with m_exchangeId and do nothing once a
    // newer exchange has begun.
    const uint64_t id = ++m_exchangeId;
    std::shared_ptr<TallikServerRequest> self = shared_from_this(); // held while it runs or waits
    if (auto failure = prepareExchange(request)) {
        m_exchange.reset();
        return fail(*failure);
    }
    request.inactivityMs = m_inactivityMs;
    m_exchange = m_ctx.single<TallikRest::HttpClient>().send(std::move(request));
    // The total limit applies only without an inactivity limit, so a long transfer that keeps
    // moving isn't cut off.
    if (m_inactivityMs <= 0) {
        m_timer = m_ctx.scheduler().after(m_timeoutMs, [this, self, id] {
            if (id != m_exchangeId) return;
            m_timer = 0;
            if (auto ex = std::move(m_exchange)) ex->abort();
            // Makes the number stale, so a late result of the aborted exchange can't report a
            // second time.
            ++m_exchangeId;
            fail(TSRError(1, 101, QString("Request timed out after %1 ms").arg(m_timeoutMs),
                          "Request takes too long to succeed"));
        });
    }
    m_exchange->result()->then([this, self, id](const TallikRest::HttpResponse* response, std::exception_ptr error) {
        if (id != m_exchangeId) return;
        m_exchange.reset();
        if (m_timer) m_ctx.scheduler().cancel(m_timer);
        m_timer = 0;
        if (response) return onResponse(id, *response);
        // Rethrown to sort the error by its type. Handlers are tried in order, so the specific
        // ones must stay ahead of std::exception.
        try {
            std::rethrow_exception(error);
        } catch (const TallikRest::HttpInactivityError& e) {
            fail(TSRError(1, 101, QString::fromUtf8(e.what()), "Request takes too long to succeed"));
        } catch (const TallikRest::HttpConnectionError& e) {
            fail(TSRError(1, 101, QString::fromUtf8(e.what()), "No internet connection"));
        } catch (const std::exception& e) {
            fail(TSRError(2, 101, QString::fromUtf8(e.what()), "Application exception"));
        } catch (...) {
            fail(TSRError(2, 101, "Exception", "Application exception"));
        }
    });
}

void TallikServerRequest::onResponse(uint64_t, const TallikRest::HttpResponse& response)
{
    m_responseHeaders = response.headers;
    try {
        m_responseBody = response.text();
    } catch (const std::exception& e) {
        // Drops the body of an earlier exchange, which would otherwise be logged and read as this
        // one's.
        m_responseBody.clear();
        return fail(TSRError(2, 101, QString::fromUtf8(e.what()), "Application exception"));
    }
    const QString reason = QString::fromUtf8(response.reason);
    // Other statuses fail even within the 2xx range: a 204 ends below as "Server request failed".
    if (response.status == 200 || response.status == 201) {
        try {
            std::optional<TSRError> failure = parseResponse(m_responseBody, response.body);
            if (failure) return fail(*failure);
            handleSucceed();
        } catch (const std::exception& e) {
            fail(TSRError(4, 100, QString::fromUtf8(e.what()), "Unexpected server response"));
        } catch (...) {
            fail(TSRError(4, 100, "Exception", "Unexpected server response"));
        }
        return;
    }
    // The status becomes the error's code: 503 gives "Server error", 404 "Server request failed".
    // Only this path fills in responseBody.
    TSRError e(3, response.status, reason,
               response.status >= 500 && response.status <= 600 ? "Server error" : "Server request failed");
    e.responseBody = m_responseBody;
    fail(std::move(e));
}

void TallikServerRequest::fail(TSRError error)
{
    // Stored before reporting, so the error is in place when the callback runs.
    m_error = error;
    handleFailed(error);
}

// Accepts any body and leaves the result empty; a subclass that wants the answer overrides this.
std::optional<TSRError> TallikServerRequest::parseResponse(const QString&, const QByteArray&)
{
    return std::nullopt;
}

std::optional<TSRError> TallikServerRequest::prepareExchange(TallikRest::HttpRequest&)
{
    return std::nullopt;
}

void TallikServerRequest::handleSucceed()
{
    if (m_logging) {
        TKLLogger::infoLog(m_ctx,
                           "[TSR] " + className() + ": SUCCESS - response headers: " + headersText(m_responseHeaders));
        TKLLogger::debugLog(m_ctx, "[TSR] DEBUG DETAILS: response body: " + LogMask::body(m_responseBody));
    }
    // Set before the callback, which may read the state or restart the request; set afterwards,
    // these would overwrite the state of the new run.
    m_running = false;
    m_failed = false;
    if (m_onSuccess) {
        // The callback may dispose of the request or release its last outside owner, so both the
        // object and the function are held until it returns.
        auto keep = shared_from_this();
        auto cb = m_onSuccess;
        cb(*this);
    }
}

void TallikServerRequest::handleFailed(const TSRError& error)
{
    if (m_logging) {
        TKLLogger::errorLog(m_ctx, "[TSR] " + className() + ": FAILED: " + error.toString() +
                                       " - response headers: " + headersText(m_responseHeaders));
        TKLLogger::debugLog(m_ctx, "[TSR] DEBUG DETAILS: response body: " + LogMask::body(m_responseBody));
    }
    m_running = false;
    m_failed = true;
    if (m_onError) {
        // Held for the same reason as in handleSucceed().
        auto keep = shared_from_this();
        auto cb = m_onError;
        cb(*this, error);
    }
}

} // namespace TKL
