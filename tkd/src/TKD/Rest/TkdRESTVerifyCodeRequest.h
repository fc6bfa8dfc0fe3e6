#pragma once
// TKD::Rest::TkdRESTVerifyCodeRequest: verifies a sign-in code; yields the sign-in result, or a
// sign-up token for a new account.
#include "TKD/Rest/TkdRESTLoginInfo.h"
#include "TKD/Rest/TkdRESTRequest.h"
#include "TKD/Rest/TkdRESTSignupToken.h"

namespace TKD::Rest {

class TkdRESTVerifyCodeRequest : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTVerifyCodeRequest> create(UiContext& ctx)
    {
        return make<TkdRESTVerifyCodeRequest>(ctx);
    }

    // sessionId: the call challenge's session, empty for a typed code.
    void start(const QString& code, Failed onFailed, Completed onCompleted, const QString& phoneNumber,
               const QString& sessionId);

    const QString& code() const { return m_code; }
    const std::optional<TkdRESTLoginInfo>& loginInfo() const { return m_loginInfo; }
    const std::optional<TkdRESTSignupToken>& signupToken() const { return m_signupToken; }

protected:
    void onCompleted() override;

private:
    friend class TkdRESTRequest;
    explicit TkdRESTVerifyCodeRequest(UiContext& ctx);

    QString m_code;
    std::optional<TkdRESTLoginInfo> m_loginInfo;
    std::optional<TkdRESTSignupToken> m_signupToken;
};

} // namespace TKD::Rest
