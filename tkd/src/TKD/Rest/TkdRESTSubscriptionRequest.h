#pragma once
// TKD::Rest::TkdRESTSubscriptionRequest: the base of the requests that change or create a
// subscription. The native request updates the session's subscription list when it succeeds.
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTSubscriptionRequest : public TkdRESTRequest {
public:
    // Calls done with the error, or with nothing on success.
    void start(Done done);

    // Splits the full name into first and last name.
    void setProfile(const QString& avatarUrl, const QString& bio, bool denySearch, const QString& email,
                    const QString& fullName);
    void setCountryId(int64_t countryId);
    void addSocialId(const QString& protocol, const QString& label, const QString& value);

protected:
    using TkdRESTRequest::TkdRESTRequest;
    void registered() override;
    // The native start.
    virtual void startNative() = 0;
};

} // namespace TKD::Rest
