#pragma once
// TKD::Rest::TkdRESTPullQR: waits for a QR session to be approved on another device; yields the
// sign-in result, or the session id the reply names.
#include "TKD/Rest/TkdRESTLoginInfo.h"
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTPullQR : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTPullQR> create(UiContext& ctx) { return make<TkdRESTPullQR>(ctx); }

    void start(Failed onFailed, Completed onCompleted, const QString& sessionId);

    const std::optional<TkdRESTLoginInfo>& loginInfo() const { return m_loginInfo; }
    // Without a sign-in result: the session the reply names.
    const QString& sessionId() const { return m_sessionId; }

protected:
    void onCompleted() override;

private:
    friend class TkdRESTRequest;
    explicit TkdRESTPullQR(UiContext& ctx);

    std::optional<TkdRESTLoginInfo> m_loginInfo;
    QString m_sessionId;
};

} // namespace TKD::Rest
