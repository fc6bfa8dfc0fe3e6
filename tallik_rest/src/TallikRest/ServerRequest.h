#pragma once
// TallikRest::ServerRequest: the base of the web-API requests that fail by exception. An execution
// is numbered and logged (credentials masked), waits while a token refresh is under way, checks
// the JSON answer ("retcode", token errors), and after an invalid token waits for one refresh and
// runs once more with the new token. Thread: its UI thread; every wait is asynchronous.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Completion.h"
#include "TallikRest/HttpClient.h"
#include "TallikRest/Json.h"
#include "TallikRest/ServerApiException.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TallikRest {

class ServerRequest : public std::enable_shared_from_this<ServerRequest> {
public:
    static constexpr int kTimeoutMs = 30000;
    static constexpr int kLogPiece = 512;

    ServerRequest(TKD::UiContext& ctx, std::shared_ptr<Interruptable> interruptable, QString baseUrl,
                  const QString& path);
    virtual ~ServerRequest() = default;

    // The decoded answer, or one of the framework's exceptions, or the HTTP client's own error of a
    // connection that failed.
    Completion<Json>::Ptr execute(const QString& url, ServerRequestParams params, Perform perform,
                                  int timeoutMs = kTimeoutMs);

    // parser's result for map; any failure of the parser as ServerApiParseResponseException.
    template <class Parser>
    static auto parseResponse(TKD::UiContext& ctx, const Json& map, Parser parser) -> decltype(parser(map))
    {
        try {
            return parser(map);
        } catch (const ServerApiParseResponseException& e) {
            logParseFailure(ctx, e.what());
            throw;
        } catch (const std::exception& e) {
            logParseFailure(ctx, e.what());
            throw ServerApiParseResponseException(QString::fromUtf8(e.what()));
        } catch (...) {
            logParseFailure(ctx, "unknown error");
            throw ServerApiParseResponseException("unknown error");
        }
    }

    // The refresh waiter: the one under way, else a new one after asking the main window's handler
    // (when set) for a refresh. At most one refresh is asked for at a time.
    static Completion<AccessToken>::Ptr _requestAccessTokenRefresh(TKD::UiContext& ctx);
    // A refresh started elsewhere (request 8): false when one is already awaited.
    static bool onAccessTokenRefreshStarted(TKD::UiContext& ctx);
    // The refresh ended with token (request 10): the waiting executions go on with it.
    static void onAccessTokenUpdated(TKD::UiContext& ctx, const AccessToken& token);
    // The token was revoked (request 9): the waiting executions fail with an invalid token.
    static void onAccessTokenRevoked(TKD::UiContext& ctx);
    static bool refreshPending(TKD::UiContext& ctx);

    const QString& baseUrl() const { return m_baseUrl; }
    const QString& url() const { return m_url; }
    Interruptable& interruptable() { return *m_interruptable; }
    const std::vector<int>& mutedRequests() const { return m_muted; }

protected:
    TKD::UiContext& m_ctx;

private:
    struct Execution;

    void run(const std::shared_ptr<Execution>& e);
    // Steps of one execution inside its interruptable: log, base check, token wait, the exchange
    // within the time limit. No response gives none.
    Completion<std::optional<HttpResponse>>::Ptr exchange(const std::shared_ptr<Execution>& e, int n);
    void send(const std::shared_ptr<Execution>& e, const Completion<std::optional<HttpResponse>>::Ptr& out);
    void validate(const std::shared_ptr<Execution>& e, int n, const HttpResponse& response);
    void onInvalidToken(const std::shared_ptr<Execution>& e, int n);
    void failed(const std::shared_ptr<Execution>& e, int n, std::exception_ptr error);
    void logRequest(int n, const QString& text);
    void logResponse(int n, const HttpResponse& response, const QString& body);
    static void logParseFailure(TKD::UiContext& ctx, const char* what);

    std::shared_ptr<Interruptable> m_interruptable;
    QString m_baseUrl;
    QString m_url;
    std::vector<int> m_muted;
};

} // namespace TallikRest
