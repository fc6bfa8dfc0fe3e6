#pragma once
// Tallik::Pnv::PNVStateConvert: the verification of a number that is added to the account; the
// check is a convert-number request that the add-number page reads.
#include "Tallik/Pnv/PNVState.h"
#include "TKD/Rest/TkdRESTConvertNumber.h"

namespace Tallik::Pnv {

class PNVStateConvert : public PNVState {
public:
    explicit PNVStateConvert(TKD::UiContext& ctx);
    ~PNVStateConvert() override;

    void verifyCode(const QString& code) override;
    void disposeVerifyCodeRequest() override;

    const std::shared_ptr<TKD::Rest::TkdRESTConvertNumber>& verifyCodeRequest() const { return m_verifyCodeRequest; }
    const TKD::Rest::TkdRESTRequest* checkRequest() const override { return m_verifyCodeRequest.get(); }
    QString checkCode() const override;

protected:
    void onCodeRequested() override;

private:
    void _startConvertRequest(const QString& code, const QString& sessionId);

    std::shared_ptr<TKD::Rest::TkdRESTConvertNumber> m_verifyCodeRequest;
};

} // namespace Tallik::Pnv
