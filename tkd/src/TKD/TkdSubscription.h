#pragma once
// TKD::TkdSubscription: a copy of one subscription of the account (a persona or a call flow) as
// the subscription list held it when it was read.
#include "TKD/RequestSeams.h"
#include "TKD/TkdAvatarInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {

class UiContext;
namespace Zaz {
class ZazContact;
}

struct TkdSubscription {
    enum Category : uint32_t { Persona = 1, CallFlow = 2 };
    static constexpr const char* kNotVerified = "not_verified";

    uint64_t subscriptionId = 0;
    uint64_t userId = 0;
    uint32_t category = 0;
    // Hidden from search by name.
    bool denySearch = false;
    QString fullName;
    QString bio;
    QString email;
    TkdAvatarInfo avatar;
    std::vector<PhoneNumberData> phoneNumbers;
    std::vector<SocialIdData> socialIds;
    QString countryId;
    PhoneNumberData cellPhone = PhoneNumberData::createNew();
    QString stripeStatus = kNotVerified;
    bool stripeVerified = false;
    // The native list holds the subscription's details.
    bool detailsLoaded = false;

    // The empty record.
    static TkdSubscription dummy() { return {}; }
    // The record's own fields; numbers and social ids are read by the list.
    static TkdSubscription fromNative(const tkd_SubscriptionInfo& record);
    static PhoneNumberData createPhoneNumberInfo(const tkd_PhoneNumberInfo& record);

    // The subscription is the session's main one (false without a current list).
    bool isMain(UiContext& ctx) const;
    // A contact info of the subscription: its id as user id, full name, avatar, bio, numbers and
    // social ids.
    Zaz::ZazContactInfo makeContactInfo() const;
    // A contact without a native object over that info.
    std::shared_ptr<Zaz::ZazContact> makeContact(UiContext& ctx) const;
};

} // namespace TKD
