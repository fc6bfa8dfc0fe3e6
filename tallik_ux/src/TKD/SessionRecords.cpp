#include "TKD/SessionRecords.h"

#include "TKD/Text.h"

namespace TKD {

tkd_PhoneNumberInfo numberRecord(const TKE::REST::NumberInfo& number) noexcept
{
    tkd_PhoneNumberInfo r{};
    r.id = number.id;
    r.internationalFormat = view(number.internationalFormat);
    r.inCountryFormat = view(number.inCountryFormat);
    r.countryCode = view(number.countryCode);
    r.name = view(number.name);
    return r;
}

tkd_SocialIdInfo socialIdRecord(const TKE::REST::SocialId& id) noexcept
{
    tkd_SocialIdInfo r{};
    r.protocol = view(id.protocol);
    r.label = view(id.label);
    r.value = view(id.identifier);
    return r;
}

tkd_SubscriptionInfo subscriptionRecord(const TKE::REST::SubscriptionInfo& info, bool ready, bool main) noexcept
{
    using Info = TKE::REST::SubscriptionInfo;
    tkd_SubscriptionInfo r{};
    r.id = info.id;
    r.userId = info.userId;
    const bool widget = info.category == Info::Persona || info.category == Info::Flow;
    r.category = !main && widget ? static_cast<uint32_t>(info.category) : 0u;
    r.denySearchByName = info.denySearchByName ? 1u : 0u;
    r.numbersCount = static_cast<uint32_t>(info.softphoneNumbers.size());
    r.socialIdsCount = static_cast<uint32_t>(info.messengers.size());
    r.firstName = view(info.firstName);
    r.lastName = view(info.lastName);
    r.bio = view(info.bio);
    r.avatarUrl = view(info.avatarUrl);
    r.email = view(info.email);
    r.meetingUrl = view(info.meetingUrl);
    r.countryId = view(info.countryId);
    r.cellPhone = numberRecord(info.cellPhone);
    r.svs = view(info.stripeVerificationStatus);
    r.stripeVerified = info.stripeVerified ? 1u : 0u;
    r.isReady = ready ? 1u : 0u;
    return r;
}

tkd_DeviceSession deviceSessionRecord(const TKE::REST::DeviceSession& session) noexcept
{
    tkd_DeviceSession r{};
    r.id = session.id;
    r.city = view(session.city);
    r.country = view(session.country);
    r.deviceId = view(session.deviceId);
    r.deviceName = view(session.deviceName);
    r.ip = view(session.ip);
    r.lastAccess = session.lastAccess;
    r.state = view(session.state);
    return r;
}

} // namespace TKD
