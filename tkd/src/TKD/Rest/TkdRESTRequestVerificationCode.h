#pragma once
// TKD::Rest::TkdRESTRequestVerificationCode: asks the service to send a sign-in code (or a call
// challenge) to a phone number over a channel (1 text message, 2 voice call, 3 call challenge).
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTRequestVerificationCode : public TkdRESTRequest {
public:
    // The phone-number errors of a failed request.
    enum PhoneNumberError : int32_t { None = 0, ServiceNumber = 2, NotMobile = 3 };

    static std::shared_ptr<TkdRESTRequestVerificationCode> create(UiContext& ctx, int32_t channelType, bool resend)
    {
        return make<TkdRESTRequestVerificationCode>(ctx, channelType, resend);
    }

    void start(const QString& captchaToken, const QString& countryCode, const QString& phoneNumber, Failed onFailed,
               Completed onCompleted);

    int32_t channelType() const { return m_channelType; }
    bool resend() const { return m_resend; }
    int32_t phoneNumberError() const { return m_phoneNumberError; }
    const QString& challengeCode() const { return m_challengeCode; }
    const QString& challengeSessionId() const { return m_challengeSessionId; }
    // The id of the challenge call (channel 3 only).
    const QString& callSid() const { return m_callSid; }
    // The code the reply carries for QA builds; empty in other builds.
    const QString& code() const { return m_code; }

protected:
    void onCompleted() override;
    void onFailed(const TkdRESTError& error) override;

private:
    friend class TkdRESTRequest;
    TkdRESTRequestVerificationCode(UiContext& ctx, int32_t channelType, bool resend);

    int32_t m_channelType;
    bool m_resend;
    int32_t m_phoneNumberError = None;
    QString m_challengeCode;
    QString m_challengeSessionId;
    QString m_callSid;
    QString m_code;
};

} // namespace TKD::Rest
