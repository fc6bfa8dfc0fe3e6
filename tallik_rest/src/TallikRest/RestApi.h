#pragma once
// TallikRest::HandlerApi and TallikRest::RestApi: the hook through which the main window asks
// for a token refresh, and the holder of a window's API families (one each, made with the
// holder on first use of RestApi::get).
#include "TallikRest/Account/AccountApi.h"
#include "TallikRest/Captcha/CaptchaApi.h"
#include "TallikRest/Contacts/ContactsApi.h"
#include "TallikRest/Group/GroupApi.h"
#include "TallikRest/Storage/StorageApi.h"
#include "TallikRest/Stripe/StripeApi.h"
#include "TallikRest/UserGeneratedContent/UserGeneratedContentApi.h"

#include <functional>

namespace TKD {
class UiContext;
}

namespace TallikRest {

class HandlerApi {
public:
    // Set by the main window: asks the communications client for a token refresh.
    std::function<void()> refreshRequestHandler;

    // Request 10: the waiting executions go on with the stored token.
    void notifyAccessTokenRestored(TKD::UiContext& ctx);
};

class RestApi {
public:
    explicit RestApi(TKD::UiContext& ctx);
    static RestApi& get(TKD::UiContext& ctx);

    Account::AccountApi account;
    Captcha::CaptchaApi captcha;
    Contacts::ContactsApi contacts;
    Group::GroupApi group;
    HandlerApi handler;
    Storage::StorageApi storage;
    Stripe::StripeApi stripe;
    UserGeneratedContent::UserGeneratedContentApi ugc;
};

} // namespace TallikRest
