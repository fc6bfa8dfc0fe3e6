#pragma once
// TKL::TallikWsServerRequest: a request to the service's web API: bearer token read anew at each
// start, the "retcode" check, and one refresh-and-retry after an invalid token. All of a window's
// web-service requests share one access-token waiter: while it is open none starts.
// Made with std::make_shared: a running or waiting request keeps itself alive.
#include "TKL/TallikServerRequest.h"
#include "TallikRest/Completion.h"

#include <functional>

namespace TKL {

class TallikWsServerRequest : public TallikServerRequest {
public:
    using TokenSource = std::function<QString()>;

    TallikWsServerRequest(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                          const QString& path, TSRType type, std::optional<QByteArray> body = std::nullopt,
                          std::optional<Headers> headers = std::nullopt);

    QString className() const override { return "TallikWsServerRequest"; }

    void start(OnSuccess onSuccess = nullptr, OnError onError = nullptr) override;
    void restart() override;
    void dispose() override;

    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
    void handleSucceed() override;
    void handleFailed(const TSRError& error) override;

    int invalidTokenRetries() const { return m_invalidTokenRetries; }

    // Request 8 (false) opens the waiter, request 10 (true) lets every waiting request go on.
    static void setAccessTokenAvailable(TKD::UiContext& ctx, bool available);
    // Request 9: the token is gone; every waiting request reports its failure.
    static void onAccessTokenRevoked(TKD::UiContext& ctx);
    static bool accessTokenPending(TKD::UiContext& ctx);

private:
    void setAuthorization();
    // True when the request will run again after a refresh.
    bool onInvalidToken(const TSRError& failure);
    void report(const TSRError& error) { TallikServerRequest::handleFailed(error); }

    TokenSource m_tokenSource;
    QString m_sentToken; // the access token of the last start or restart
    int m_invalidTokenRetries = 0;
    uint64_t m_generation = 0; // start and dispose end what waited before them
};

} // namespace TKL
