#include "TallikRest/HttpClient.h"

#include "TKD/UiContext.h"
#include "TallikRest/HttpUtils.h"
#include "TallikRest/QtHttpTransport.h"

namespace TallikRest {

HttpTransport& HttpClient::transport()
{
    if (!m_transport) m_transport = std::make_unique<QtHttpTransport>(m_extraCaFile);
    return *m_transport;
}

namespace {

// An exchange whose inactivity limit restarts with every byte that moves.
class WatchedExchange final : public HttpExchange, public std::enable_shared_from_this<WatchedExchange> {
public:
    WatchedExchange(TKD::Scheduler& scheduler, std::shared_ptr<HttpExchange> inner, int limitMs)
        : m_scheduler(scheduler),
          m_inner(std::move(inner)),
          m_limitMs(limitMs),
          m_result(Completion<HttpResponse>::make())
    {}
    ~WatchedExchange() override { disarm(); }

    void begin()
    {
        std::weak_ptr<WatchedExchange> weak = weak_from_this();
        m_inner->onProgress([weak] {
            if (auto self = weak.lock()) self->moved();
        });
        arm();
        m_inner->result()->then([weak, result = m_result](const HttpResponse* response, std::exception_ptr error) {
            if (auto self = weak.lock()) self->disarm();
            if (response)
                result->complete(*response);
            else
                result->fail(error);
        });
    }

    Completion<HttpResponse>::Ptr result() override { return m_result; }
    void abort() override
    {
        disarm();
        m_inner->abort();
    }
    void onProgress(std::function<void()> listener) override { m_listener = std::move(listener); }

private:
    void moved()
    {
        if (!m_timer) return; // ended
        arm();
        if (m_listener) m_listener();
    }
    void arm()
    {
        disarm();
        std::weak_ptr<WatchedExchange> weak = weak_from_this();
        m_timer = m_scheduler.after(m_limitMs, [weak] {
            if (auto self = weak.lock()) self->expired();
        });
    }
    void disarm()
    {
        if (m_timer) m_scheduler.cancel(m_timer);
        m_timer = 0;
    }
    void expired()
    {
        m_timer = 0;
        m_inner->abort();
        m_result->fail(HttpInactivityError(QString("No data moved for %1 ms").arg(m_limitMs).toStdString()));
    }

    TKD::Scheduler& m_scheduler;
    std::shared_ptr<HttpExchange> m_inner;
    int m_limitMs;
    Completion<HttpResponse>::Ptr m_result;
    std::function<void()> m_listener;
    TKD::Scheduler::Id m_timer = 0;
};

} // namespace

std::shared_ptr<HttpExchange> HttpClient::send(HttpRequest request)
{
    const int limit = request.inactivityMs;
    auto exchange = transport().send(std::move(request));
    if (limit <= 0 || !exchange) return exchange;
    auto watched = std::make_shared<WatchedExchange>(m_ctx.scheduler(), std::move(exchange), limit);
    watched->begin();
    return watched;
}

namespace Performs {

namespace {

enum class Body { None, Json, Form, Encoded };

Perform make(TKD::UiContext& ctx, QByteArray method, bool query, Body body,
             std::function<QByteArray(const Json&)> encoder = {})
{
    return [&ctx, method, query, body, encoder](const QString& url, const ServerRequestParams& p, Interruptable&) {
        HttpRequest r;
        r.method = method;
        r.url = query ? HttpUtils::appendParamsToUrl(url, p.params) : url;
        for (const auto& [k, v] : p.headers) r.headers.emplace_back(k.toUtf8(), v.toUtf8());
        auto setType = [&r, &p](const char* type) {
            if (!p.header("Content-Type")) r.headers.emplace_back("Content-Type", type);
        };
        switch (body) {
        case Body::None: break;
        case Body::Json:
            r.body = QByteArray::fromStdString(p.body.dump());
            setType("application/json");
            break;
        case Body::Form:
            r.body = HttpUtils::urlPramsToString(p.body).toUtf8();
            setType("application/x-www-form-urlencoded; charset=utf-8");
            break;
        case Body::Encoded: r.body = encoder ? encoder(p.body) : QByteArray(); break;
        }
        return ctx.single<HttpClient>().send(std::move(r));
    };
}

} // namespace

Perform get(TKD::UiContext& ctx)
{
    return make(ctx, "GET", false, Body::None);
}
Perform getWithQuery(TKD::UiContext& ctx)
{
    return make(ctx, "GET", true, Body::None);
}
Perform postWithoutBody(TKD::UiContext& ctx)
{
    return make(ctx, "POST", false, Body::None);
}
Perform postWithQuery(TKD::UiContext& ctx)
{
    return make(ctx, "POST", true, Body::None);
}
Perform postJson(TKD::UiContext& ctx)
{
    return make(ctx, "POST", false, Body::Json);
}
Perform postForm(TKD::UiContext& ctx)
{
    return make(ctx, "POST", false, Body::Form);
}
Perform patchJson(TKD::UiContext& ctx)
{
    return make(ctx, "PATCH", false, Body::Json);
}
Perform putEncoded(TKD::UiContext& ctx, std::function<QByteArray(const Json& body)> encoder)
{
    return make(ctx, "PUT", false, Body::Encoded, std::move(encoder));
}
Perform putForm(TKD::UiContext& ctx)
{
    return make(ctx, "PUT", false, Body::Form);
}
Perform del(TKD::UiContext& ctx)
{
    return make(ctx, "DELETE", false, Body::None);
}
Perform delWithQuery(TKD::UiContext& ctx)
{
    return make(ctx, "DELETE", true, Body::None);
}

Perform multipartPost(TKD::UiContext& ctx, std::function<std::shared_ptr<QHttpMultiPart>()> parts)
{
    return [&ctx, parts](const QString& url, const ServerRequestParams& p, Interruptable&) {
        HttpRequest r;
        r.method = "POST";
        r.url = HttpUtils::appendParamsToUrl(url, p.params);
        for (const auto& [k, v] : p.headers) r.headers.emplace_back(k.toUtf8(), v.toUtf8());
        r.multipart = parts ? parts() : nullptr;
        return ctx.single<HttpClient>().send(std::move(r));
    };
}

} // namespace Performs

} // namespace TallikRest
