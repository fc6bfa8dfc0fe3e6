#pragma once
// TKL::TallikServerRequest: one HTTP exchange whose state screens read (running, failed, result)
// and which reports through two callbacks; failures are TSRError records, never exceptions.
// Thread: its UI thread.
#include "TKL/BaseServerRequest.h"
#include "TKL/TSRType.h"
#include "TallikRest/HttpTransport.h"
#include "TallikRest/Json.h"

#include <QByteArray>
#include <QString>

#include <any>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKL {

class TallikServerRequest : public BaseServerRequest, public std::enable_shared_from_this<TallikServerRequest> {
public:
    using Headers = std::vector<std::pair<QString, QString>>;
    static constexpr int kTimeoutMs = 30000;

    TallikServerRequest(TKD::UiContext& ctx, QString url, TSRType type, std::optional<Headers> headers = std::nullopt,
                        std::optional<QByteArray> body = std::nullopt);

    // The request's own class name, as log lines show it.
    virtual QString className() const { return "TallikServerRequest"; }

    void start(OnSuccess onSuccess = nullptr, OnError onError = nullptr) override;
    // Starts a request that nothing else keeps: it lives until it has answered, and once the
    // callback has returned it is disposed of and released.
    static void startOnce(std::shared_ptr<TallikServerRequest> request, OnSuccess onSuccess, OnError onError);
    virtual void restart();
    // Reports to nobody from now on; an exchange under way still updates the state.
    void dispose() override;

    // Nothing for a success (after keeping the parsed answer in result), else the failure.
    virtual std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes);
    virtual void handleSucceed();
    virtual void handleFailed(const TSRError& error);

    const QString& url() const { return m_url; }
    TSRType type() const { return m_type; }
    const std::optional<Headers>& headers() const { return m_headers; }
    void setHeader(const QString& name, const QString& value);
    const std::optional<QByteArray>& body() const { return m_body; }
    bool isRunning() const { return m_running; }
    bool isFailed() const { return m_failed; }
    const std::any& result() const { return m_result; }
    const TallikRest::HeaderList& responseHeaders() const { return m_responseHeaders; }
    const QString& responseBody() const { return m_responseBody; }
    bool isLoggingEnabled() const { return m_logging; }
    void setLoggingEnabled(bool on) { m_logging = on; }
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // With an inactivity limit (ms, 0: none) the exchange ends once no byte moved for that long,
    // in place of the total time limit.
    int inactivityMs() const { return m_inactivityMs; }
    void setInactivityMs(int ms) { m_inactivityMs = ms; }

protected:
    void beginExchange();
    // Fills in what the request sends beyond url, headers and body (a streamed body), before each
    // exchange; a failure ends the request at once and sends nothing.
    virtual std::optional<TSRError> prepareExchange(TallikRest::HttpRequest& request);
    void setResult(std::any value) { m_result = std::move(value); }
    TKD::UiContext& m_ctx;

private:
    void onResponse(uint64_t exchange, const TallikRest::HttpResponse& response);
    void fail(TSRError error);
    QString headersText(const TallikRest::HeaderList& headers) const;

    QString m_url;
    TSRType m_type;
    std::optional<Headers> m_headers;
    std::optional<QByteArray> m_body;
    int m_timeoutMs = kTimeoutMs;
    int m_inactivityMs = 0;
    bool m_running = false;
    bool m_failed = false;
    bool m_logging = true;
    std::any m_result;
    TallikRest::HeaderList m_responseHeaders;
    QString m_responseBody;
    uint64_t m_exchangeId = 0; // the exchange whose answer counts
    std::shared_ptr<TallikRest::HttpExchange> m_exchange;
    uint64_t m_timer = 0;
};

} // namespace TKL
