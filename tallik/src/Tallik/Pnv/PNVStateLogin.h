#pragma once
// Tallik::Pnv::PNVStateLogin: the verification of a number to sign in with; the check is a
// verify-code request whose answer (sign-in result or sign-up token) the owning screen reads.
#include "Tallik/Pnv/PNVState.h"
#include "TKD/Rest/TkdRESTVerifyCodeRequest.h"

namespace Tallik::Pnv {

class PNVStateLogin : public PNVState {
public:
    explicit PNVStateLogin(TKD::UiContext& ctx);
    ~PNVStateLogin() override;

    void verifyCode(const QString& code) override;
    void disposeVerifyCodeRequest() override;

    const std::shared_ptr<TKD::Rest::TkdRESTVerifyCodeRequest>& verifyCodeRequest() const
    {
        return m_verifyCodeRequest;
    }
    const TKD::Rest::TkdRESTRequest* checkRequest() const override { return m_verifyCodeRequest.get(); }
    QString checkCode() const override;

protected:
    void onCodeRequested() override;

private:
    void startVerify(const QString& code, const QString& sessionId);

    std::shared_ptr<TKD::Rest::TkdRESTVerifyCodeRequest> m_verifyCodeRequest;
};

} // namespace Tallik::Pnv
