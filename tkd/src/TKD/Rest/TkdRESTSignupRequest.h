#pragma once
// TKD::Rest::TkdRESTSignupRequest: creates the account with the sign-up token of a verification;
// yields the sign-in result.
#include "TKD/Rest/TkdRESTLoginInfo.h"
#include "TKD/Rest/TkdRESTRequest.h"
#include "TKD/Rest/TkdRESTSignupToken.h"

namespace TKD::Rest {

class TkdRESTSignupRequest : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTSignupRequest> create(UiContext& ctx, const TkdRESTSignupToken& token)
    {
        return make<TkdRESTSignupRequest>(ctx, token);
    }
    // The system time zone's long name at present.
    static QString timeZoneName();

    void start(const QString& bio, const QString& firstName, Failed onFailed, Completed onCompleted,
               const QString& phoneNumber);

    const TkdRESTSignupToken& token() const { return m_token; }
    const std::optional<TkdRESTLoginInfo>& loginInfo() const { return m_loginInfo; }

protected:
    void onCompleted() override;

private:
    friend class TkdRESTRequest;
    TkdRESTSignupRequest(UiContext& ctx, TkdRESTSignupToken token);

    TkdRESTSignupToken m_token;
    std::optional<TkdRESTLoginInfo> m_loginInfo;
};

} // namespace TKD::Rest
