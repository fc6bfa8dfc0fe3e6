#pragma once
// The web-API requests that change the account's subscription data: country, profile, phone
// number, and the creation, configuration and removal of widgets (personas and call flows). Each
// is a bearer client request without retries; after success it updates the attached subscription
// list on the main UI queue (unless that list's session stopped) and then tells its delegate.
// Thread: create, fill and start on the UI thread; replies are read on the engine thread.
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/ClientRequest.h"
#include "TKE/REST/SubscriptionInfo.h"
#include "TKE/UI/SubscriptionList.h"

#include <cstdint>
#include <string>

namespace TKE::REST {

class SubscriptionListRequest : public ClientRequest {
public:
    SubscriptionListRequest(const char* name, UIDelegate::Ptr delegate);
    ~SubscriptionListRequest() override;

    // Takes a reference to the list to update on success (null: none) and drops the old one.
    void setSubscriptionList(UI::SubscriptionList* list);
    // The common part of the reply; then the list update and the success report.
    void onResponse(Utils::StrSlice body) override;
    // On the main UI queue after a successful reply, while the list's session runs.
    virtual void applyToList() = 0;

    UI::SubscriptionList::Ptr list;

protected:
    // Posts the list update (when a list is attached), then reportSuccess().
    void applyAndReport();
};

class SubscriptionRequest : public SubscriptionListRequest {
public:
    using SubscriptionListRequest::SubscriptionListRequest;

    // The JSON body of a subscription (widgetMode false) or widget change.
    static std::string writeBody(const SubscriptionInfo& info, bool widgetMode)
    {
        return writeSubscriptionBody(info, widgetMode);
    }

    SubscriptionInfo data;
};

// PATCH "/tallik/subscriptions/<id>" with the country id.
class SubscriptionUpdateRequest : public SubscriptionRequest {
public:
    SubscriptionUpdateRequest(UIDelegate::Ptr delegate, uint64_t subscriptionId);
    void start();
    void applyToList() override;
    // {"country_id": ...} or {} without a country.
    std::string body() const;
};

// PATCH "/tallik/subscriptions/<id>" with the profile.
class ProfileUpdateRequest : public SubscriptionRequest {
public:
    ProfileUpdateRequest(UIDelegate::Ptr delegate, uint64_t subscriptionId);
    void start();
    void applyToList() override;

    const uint64_t subscriptionId;
};

// POST "/tallik/subscription/phone_number": a verified number becomes the account's; the reply
// carries a new sign-in result and the subscription.
class SubscriptionPhoneNumberUpdateRequest : public SubscriptionRequest {
public:
    SubscriptionPhoneNumberUpdateRequest(UIDelegate::Ptr delegate, std::string phoneNumber, std::string signature,
                                         uint64_t timestamp);
    void start();
    void onResponse(Utils::StrSlice body) override;
    void applyToList() override;
    std::string body() const;

    const std::string phoneNumber;
    const std::string signature;
    const uint64_t timestamp;
    // The sign-in result of the reply, read by the UI after success.
    LoginInfo loginInfo;
};

// POST "/tallik/subscription/widgets": a new persona or flow from a configuration template.
class WidgetCreateRequest : public SubscriptionRequest {
public:
    WidgetCreateRequest(UIDelegate::Ptr delegate, int32_t templateId);
    void start();
    void onResponse(Utils::StrSlice body) override;
    void applyToList() override;
    std::string body() const;
};

// PUT "/tallik/subscription/widgets/<id>" with the widget's configuration object.
class WidgetUpdateConfigurationRequest : public SubscriptionListRequest {
public:
    WidgetUpdateConfigurationRequest(UIDelegate::Ptr delegate, uint64_t subscriptionId);
    // Refuses (type 2) a configuration that is not one JSON object.
    void start();
    void applyToList() override;
    std::string body() const;

    const uint64_t subscriptionId;
    std::string configuration;
};

// DELETE "/tallik/subscription/widgets/<id>".
class SubscriptionRemoveRequest : public SubscriptionListRequest {
public:
    SubscriptionRemoveRequest(UIDelegate::Ptr delegate, uint64_t subscriptionId);
    void start();
    void applyToList() override;

    const uint64_t subscriptionId;
};

// Whether text is exactly one JSON object (blanks around it allowed).
bool isJsonObjectText(Utils::StrSlice text);

} // namespace TKE::REST
