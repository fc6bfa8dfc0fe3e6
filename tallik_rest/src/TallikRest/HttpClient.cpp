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
        case Body::None:
            break;
        case Body::Json:
            r.body = QByteArray::fromStdString(p.body.dump());
            setType("application/json");
            break;
        case Body::Form:
            r.body = HttpUtils::urlPramsToString(p.body).toUtf8();
            setType("application/x-www-form-urlencoded");
            break;
        case Body::Encoded:
            r.body = encoder ? encoder(p.body) : QByteArray();
            break;
        }
        return ctx.single<HttpClient>().transport().send(std::move(r));
    };
}

} // namespace

Perform get(TKD::UiContext& ctx) { return make(ctx, "GET", false, Body::None); }
Perform getWithQuery(TKD::UiContext& ctx) { return make(ctx, "GET", true, Body::None); }
Perform postWithoutBody(TKD::UiContext& ctx) { return make(ctx, "POST", false, Body::None); }
Perform postWithQuery(TKD::UiContext& ctx) { return make(ctx, "POST", true, Body::None); }
Perform postJson(TKD::UiContext& ctx) { return make(ctx, "POST", false, Body::Json); }
Perform postForm(TKD::UiContext& ctx) { return make(ctx, "POST", false, Body::Form); }
Perform patchJson(TKD::UiContext& ctx) { return make(ctx, "PATCH", false, Body::Json); }
Perform putEncoded(TKD::UiContext& ctx, std::function<QByteArray(const Json& body)> encoder)
{
    return make(ctx, "PUT", false, Body::Encoded, std::move(encoder));
}
Perform putForm(TKD::UiContext& ctx) { return make(ctx, "PUT", false, Body::Form); }
Perform del(TKD::UiContext& ctx) { return make(ctx, "DELETE", false, Body::None); }
Perform delWithQuery(TKD::UiContext& ctx) { return make(ctx, "DELETE", true, Body::None); }

Perform multipartPost(TKD::UiContext& ctx, std::function<std::shared_ptr<QHttpMultiPart>()> parts)
{
    return [&ctx, parts](const QString& url, const ServerRequestParams& p, Interruptable&) {
        HttpRequest r;
        r.method = "POST";
        r.url = HttpUtils::appendParamsToUrl(url, p.params);
        for (const auto& [k, v] : p.headers) r.headers.emplace_back(k.toUtf8(), v.toUtf8());
        r.multipart = parts ? parts() : nullptr;
        return ctx.single<HttpClient>().transport().send(std::move(r));
    };
}

} // namespace Performs

} // namespace TallikRest
