#pragma once
// Tallik::Utils::ProfileEditModel: the editable profile that the profile editor collects and a
// page saves: texts, the avatar URL, whether the profile appears in search, phone numbers and
// social ids. A new model has empty texts and lists and appears in search. saveToSubscriptionRequest
// writes it into a subscription create or update request.
#include "TKD/Rest/TkdRESTName.h"
#include "TKD/Rest/TkdRESTSubscriptionRequest.h"
#include "TKD/TkdSubscription.h"
#include "TKD/Zaz/ZazContactInfo.h"

#include <QString>

#include <optional>
#include <vector>

namespace Tallik::Utils {

struct ProfileEditModel {
    QString name;
    QString bio;
    QString email;
    QString avatarUrl;
    bool appearInSearch = true;
    std::vector<TKD::Zaz::ZazPhoneNumberInfo> phoneNumbers;
    std::vector<TKD::Zaz::ZazSocialIdInfo> socialIds;

    // The subscription's name, bio, avatar URL, e-mail and search flag; its social ids appended.
    // Phone numbers are not loaded.
    void loadFromSubscription(const TKD::TkdSubscription& s)
    {
        name = s.fullName;
        bio = s.bio;
        avatarUrl = s.avatar.url;
        email = s.email;
        appearInSearch = !s.denySearch;
        socialIds.insert(socialIds.end(), s.socialIds.begin(), s.socialIds.end());
    }

    // The info's display name, bio and avatar URL; its phone numbers and social ids appended.
    // E-mail and the search flag keep their values.
    void loadFromContactInfo(const TKD::Zaz::ZazContactInfo& info)
    {
        name = info.displayName();
        bio = info.bio;
        avatarUrl = info.avatarUrl;
        phoneNumbers.insert(phoneNumbers.end(), info.phoneNumbers.begin(), info.phoneNumbers.end());
        socialIds.insert(socialIds.end(), info.socialIds.begin(), info.socialIds.end());
    }

    // A new contact info: base's three ids when given, the name split at its first white space,
    // the bio, the avatar URL, the phone numbers and social ids. E-mail and the search flag are not
    // carried.
    TKD::Zaz::ZazContactInfo makeContactInfo(const std::optional<TKD::Zaz::ZazContactInfo>& base = std::nullopt) const
    {
        TKD::Zaz::ZazContactInfo info;
        if (base) {
            info.userId = base->userId;
            info.groupId = base->groupId;
            info.value = base->value;
        }
        const auto split = TKD::Rest::TkdRESTName::split(name);
        info.firstName = split.firstName;
        info.lastName = split.lastName;
        info.bio = bio;
        info.avatarUrl = avatarUrl;
        info.phoneNumbers.insert(info.phoneNumbers.end(), phoneNumbers.begin(), phoneNumbers.end());
        info.socialIds.insert(info.socialIds.end(), socialIds.begin(), socialIds.end());
        return info;
    }

    void saveToSubscriptionRequest(TKD::Rest::TkdRESTSubscriptionRequest& request) const
    {
        request.setProfile(avatarUrl, bio, !appearInSearch, email, name);
        for (const auto& s : socialIds) request.addSocialId(s.protocol, s.label, s.value);
    }

    bool operator==(const ProfileEditModel&) const = default;
};

} // namespace Tallik::Utils
