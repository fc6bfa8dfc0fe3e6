#pragma once
// Tallik::Utils::ProfileEditModel: the editable profile that the profile editor collects and a
// page saves: texts, the avatar URL, whether the profile appears in search, phone numbers and
// social ids. A new model has empty texts and lists and appears in search. saveToSubscriptionRequest
// writes it into a subscription create or update request.
#include "TKD/Rest/TkdRESTSubscriptionRequest.h"
#include "TKD/Zaz/ZazContactInfo.h"

#include <QString>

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

    void saveToSubscriptionRequest(TKD::Rest::TkdRESTSubscriptionRequest& request) const
    {
        request.setProfile(avatarUrl, bio, !appearInSearch, email, name);
        for (const auto& s : socialIds) request.addSocialId(s.protocol, s.label, s.value);
    }

    bool operator==(const ProfileEditModel&) const = default;
};

} // namespace Tallik::Utils
