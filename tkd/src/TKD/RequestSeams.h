#pragma once
// Records and hooks the request models share with models of other parts of the UI: the contact
// model's phone-number and social-id records and the wallet's card record.
// TKD::wireModels fills the hooks once per window; unwired hooks answer null/empty.
#include "TKD/TkdCreditCardInfo.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace TKD {

class UiContext;

// The contact model's phone-number and social-id records.
using PhoneNumberData = Zaz::ZazPhoneNumberInfo;
using SocialIdData = Zaz::ZazSocialIdInfo;

// A stored payment card; an empty type means no card.
using CreditCardData = TkdCreditCardInfo;

// Per window (ctx.single<RequestHooks>()).
struct RequestHooks {
    explicit RequestHooks(UiContext&) {}

    // The network client the client API requests run on: the window's client's, else the
    // secondary window client's.
    std::function<tkd_zaz_net*()> netClient;
    // The wallet, told by the wallet requests when they succeed.
    std::function<void(uint64_t cents)> onTopUpRequestCompleted;
    std::function<void(uint64_t amount)> onSetAutoTopupRequestCompleted;
    std::function<void()> onCreaditCardDelRequestCompleted;
    // The configuration's identity device id.
    std::function<QString()> deviceId;
};

} // namespace TKD
