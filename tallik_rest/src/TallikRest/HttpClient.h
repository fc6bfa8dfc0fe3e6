#pragma once
// TallikRest::HttpClient: a window's HTTP transport (one per context), and the perform functions
// through which requests send: each turns a URL and params into one exchange.
#include "TallikRest/HttpTransport.h"
#include "TallikRest/Interruptable.h"
#include "TallikRest/ServerRequestParams.h"

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TallikRest {

class HttpClient {
public:
    // The setting naming a PEM file of further trusted authorities.
    static constexpr const char* kExtraCaSetting = "TK_EXTRA_CA_FILE";

    explicit HttpClient(TKD::UiContext& ctx) : m_ctx(ctx) {}

    // The context's transport; a QtHttpTransport unless one was set.
    HttpTransport& transport();
    // One exchange over the transport; with an inactivity limit it is watched on the context's
    // scheduler and ends with HttpInactivityError (the transport's exchange aborted) once no byte
    // moved for that long.
    std::shared_ptr<HttpExchange> send(HttpRequest request);
    void setTransport(std::unique_ptr<HttpTransport> transport) { m_transport = std::move(transport); }
    // Where the default transport reads its extra authorities from (the executable's setting).
    void setExtraCaFile(QString path) { m_extraCaFile = std::move(path); }

private:
    TKD::UiContext& m_ctx;
    QString m_extraCaFile;
    std::unique_ptr<HttpTransport> m_transport;
};

using Perform =
    std::function<std::shared_ptr<HttpExchange>(const QString& url, const ServerRequestParams&, Interruptable&)>;

// The shapes of exchange the request classes use.
namespace Performs {

Perform get(TKD::UiContext& ctx);
Perform getWithQuery(TKD::UiContext& ctx);
Perform postWithoutBody(TKD::UiContext& ctx);
Perform postWithQuery(TKD::UiContext& ctx);
Perform postJson(TKD::UiContext& ctx);
Perform postForm(TKD::UiContext& ctx);
Perform patchJson(TKD::UiContext& ctx);
Perform putEncoded(TKD::UiContext& ctx, std::function<QByteArray(const Json& body)> encoder);
Perform putForm(TKD::UiContext& ctx);
Perform del(TKD::UiContext& ctx);
Perform delWithQuery(TKD::UiContext& ctx);
// A multipart upload to the URL with the query of params; parts made by the caller.
Perform multipartPost(TKD::UiContext& ctx, std::function<std::shared_ptr<QHttpMultiPart>()> parts);

} // namespace Performs

} // namespace TallikRest
