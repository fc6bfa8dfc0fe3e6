#pragma once
// Tallik::Profile::ProfileEditModel: the editable profile that the profile editor collects and a
// page saves: texts, the avatar URL, whether the profile appears in search, phone numbers and
// social ids. A new model has empty texts and lists and appears in search.
#include "TKD/Zaz/ZazContactInfo.h"

#include <QString>

#include <vector>

namespace Tallik::Profile {

struct ProfileEditModel {
    QString name;
    QString bio;
    QString email;
    QString avatarUrl;
    bool appearInSearch = true;
    std::vector<TKD::Zaz::ZazPhoneNumberInfo> phoneNumbers;
    std::vector<TKD::Zaz::ZazSocialIdInfo> socialIds;

    bool operator==(const ProfileEditModel&) const = default;
};

} // namespace Tallik::Profile
