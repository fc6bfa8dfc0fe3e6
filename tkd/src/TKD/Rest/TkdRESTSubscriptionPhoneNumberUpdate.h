#pragma once
// TKD::Rest::TkdRESTSubscriptionPhoneNumberUpdate: changes the account's cell-phone number, signed with the sign-up token a verification of the new number gave.
#include "TKD/Rest/TkdRESTLoginInfo.h"
#include "TKD/Rest/TkdRESTSubscriptionRequest.h"

namespace TKD::Rest {

class TkdRESTSubscriptionPhoneNumberUpdate : public TkdRESTSubscriptionRequest {
public:
    static std::shared_ptr<TkdRESTSubscriptionPhoneNumberUpdate> create(UiContext& ctx, const QString& phoneNumber,
                                                                        const QString& signature, uint64_t timestamp)
    {
        return make<TkdRESTSubscriptionPhoneNumberUpdate>(ctx, phoneNumber, signature, timestamp);
    }

    // The sign-in result of the reply: only inside the callback, while the native request exists.
    TkdRESTLoginInfo loginInfo() const;
protected:
    void startNative() override;

private:
    friend class TkdRESTRequest;
    TkdRESTSubscriptionPhoneNumberUpdate(UiContext& ctx, const QString& phoneNumber, const QString& signature,
                                         uint64_t timestamp);
};

} // namespace TKD::Rest
