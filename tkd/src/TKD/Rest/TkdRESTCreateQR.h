#pragma once
// TKD::Rest::TkdRESTCreateQR: opens a QR sign-in session.
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTCreateQR : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTCreateQR> create(UiContext& ctx) { return make<TkdRESTCreateQR>(ctx); }

    void start(Failed onFailed, Completed onCompleted);

    const QString& sessionId() const { return m_sessionId; }

protected:
    void onCompleted() override;

private:
    friend class TkdRESTRequest;
    explicit TkdRESTCreateQR(UiContext& ctx);

    QString m_sessionId;
};

} // namespace TKD::Rest
